#pragma once

// The forms of the scans on 32-bit ARM with hard float (armhf: ARMv7, where Advanced SIMD is
// not in every processor), in order of preference, the best last; each line as in
// scan/forms_x86_64.h. The NEON form is the aarch64 one, built for AArch32.

#include "scan/arm_processor.h"

#define DUET_SCAN_FORMS(FORM)           \
  FORM(words, words, 32, 64, 0, "", "") \
  FORM(neon, neon, 64, 32, kNeon, "-mfpu=neon", "neon")

// What the processor has, asked by the sources beside the forms'.
inline uint32_t processorFeatures() {
  return armFeatures(askHwcap());
}
#define DUET_SCAN_SOURCES "arm_processor.cpp"
