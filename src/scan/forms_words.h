#pragma once

// The forms of the scans where the processor has no vector unit that a form is written for
// (POWER, RISC-V, 32-bit ARM, and every other): the words alone, as wide as the registers;
// its line as in scan/forms_x86_64.h.

#define DUET_SCAN_FORMS(FORM) FORM(words, words, sizeof(void*) >= 8 ? 64 : 32, 64, 0, "", "")

// Nothing is asked of the processor: every form runs on every one.
inline uint32_t processorFeatures() {
  return 0;
}
#define DUET_SCAN_SOURCES ""
