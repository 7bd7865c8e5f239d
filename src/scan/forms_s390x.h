#pragma once

// The forms of the scans on IBM Z (s390x), in order of preference, the best last; each line as
// in scan/forms_x86_64.h. Debian's baseline, the z196, has no vector unit: the vector form
// (z13 and later) is asked of the processor, and the words serve elsewhere.

#include "scan/s390x_processor.h"

#define DUET_SCAN_FORMS(FORM)           \
  FORM(words, words, 64, 64, 0, "", "") \
  FORM(zvector, words, 64, 64, kVectorFacility, "-march=z13 -mzvector", "vx")

// What the processor has, asked by the sources beside the forms'.
inline uint32_t processorFeatures() {
  return s390xFeatures(askHwcap());
}
#define DUET_SCAN_SOURCES "s390x_processor.cpp"
