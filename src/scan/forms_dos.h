#pragma once

// The forms of the scans on DOS: the 386's 32-bit words alone (scan/words_386.cpp, the form named
// words), with a choice of its own (scan/choice_dos.cpp); its line as in scan/forms_x86_64.h.

#define DUET_SCAN_FORMS(FORM) FORM(words, words, 32, 0, 0, "", "")

// Nothing is asked of the processor: every form runs on every one.
inline uint32_t processorFeatures() {
  return 0;
}
#define DUET_SCAN_SOURCES ""
