#pragma once

// The forms of the scans where the processor has no vector unit that a form is written for
// (DOS, s390x, and every other): the 32-bit words alone; its line as in
// scan/forms_x86_64.h.

#define DUET_SCAN_FORMS(FORM) FORM(words, words, 32, 0, 0, "", "")

// Nothing is asked of the processor: every form runs on every one.
inline uint32_t processorFeatures() {
  return 0;
}
#define DUET_SCAN_SOURCES ""
