// What a 64-bit RISC-V processor has, for the choice of the skip's form and for the tests: its
// extensions asked of the C library, which keeps what the kernel said at the program's start,
// and the length of its vector registers read from the register that holds it.
#include "scan/riscv_processor.h"

// Declared here, as the C library does, so that the shared sources need no header of its.
extern "C" unsigned long getauxval(unsigned long type) noexcept;

namespace {
constexpr unsigned long kAtHwcap = 16;  // AT_HWCAP
}  // namespace

unsigned long askHwcap() {
  return getauxval(kAtHwcap);
}

// The build is RV64GC: the assembler takes the vector extension's register for this alone.
unsigned long askVlenb() {
  unsigned long vlenb;
  __asm__ volatile(
      ".option push\n"
      ".option arch, +v\n"
      "csrr %0, vlenb\n"
      ".option pop\n"
      : "=r"(vlenb));
  return vlenb;
}
