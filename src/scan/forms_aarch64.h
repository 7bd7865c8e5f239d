#pragma once

// The forms of the scans on aarch64, in order of preference, the best last; each line as in
// scan/forms_x86_64.h. Every aarch64 processor has Advanced SIMD (the form's masks are
// little-endian, as aarch64 is but for aarch64_be, which takes scan/forms_words.h).

#define DUET_SCAN_FORMS(FORM)           \
  FORM(words, words, 64, 64, 0, "", "") \
  FORM(neon, neon, 64, 32, 0, "", "")

// Nothing is asked of the processor: every form runs on every one.
inline uint32_t processorFeatures() {
  return 0;
}
#define DUET_SCAN_SOURCES ""
