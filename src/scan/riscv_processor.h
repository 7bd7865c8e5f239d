#pragma once

// What a 64-bit RISC-V processor and its system offer the forms of scan/forms_riscv64.h: a set
// of features, made from the hardware capabilities that Linux hands every program (AT_HWCAP, a
// bit for each single-letter extension) and, where the processor has the vector extension, the
// bytes of its vector registers (vlenb). The answer is a value of its own, so that a test can
// hand the choice any processor's.

#include <stdint.h>

// What a form may need, a bit each.
enum RiscvFeature : uint32_t {
  kRvv = 1 << 0,  // the vector extension (RVV 1.0), with registers of kRvvRegisterBytes or more
};

constexpr unsigned long kHwcapV = 1ul << ('V' - 'A');  // the vector extension's letter

// The bytes of a vector register that the rvv form needs (scan/rvv.cpp): its vectors of 64
// bytes take four registers, its halves of a block of 128 bytes eight.
constexpr unsigned long kRvvRegisterBytes = 16;

constexpr uint32_t riscvFeatures(unsigned long hwcap, unsigned long vlenb) {
  return (hwcap & kHwcapV) != 0 && vlenb >= kRvvRegisterBytes ? uint32_t{kRvv} : 0;
}

// This processor's capabilities, as the system says them, asked each time.
unsigned long askHwcap();
// The bytes of a vector register: to be asked only where AT_HWCAP names V, since a processor
// without it faults on the register that says it.
unsigned long askVlenb();

// What this processor has.
inline uint32_t askRiscvFeatures() {
  unsigned long hwcap = askHwcap();
  return riscvFeatures(hwcap, (hwcap & kHwcapV) != 0 ? askVlenb() : 0);
}
