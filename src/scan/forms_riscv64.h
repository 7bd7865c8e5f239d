#pragma once

// The forms of the scans on 64-bit RISC-V, in order of preference, the best last; each line as
// in scan/forms_x86_64.h. Debian's riscv64 is RV64GC, which the program is built for; the
// vector extension's form is asked for at run time, and takes the other scans of the words (its
// last field: the extension's letter in the isa line of /proc/cpuinfo, which RISC-V has in place
// of flags).

#include "scan/riscv_processor.h"

#define DUET_SCAN_FORMS(FORM)           \
  FORM(words, words, 64, 64, 0, "", "") \
  FORM(rvv, words, 64, 64, kRvv, "", "v")

// What the processor has, asked by the sources beside the forms'.
inline uint32_t processorFeatures() {
  return askRiscvFeatures();
}
#define DUET_SCAN_SOURCES "riscv_processor.cpp"
