#pragma once

// The forms of the scans on 32-bit x86 but DOS (i686 Linux, 32-bit Windows), in order of
// preference, the best last; each line as in scan/forms_x86_64.h. A processor without SSE2
// takes the string instructions (strings, whose line has no Scan of its own: its source writes
// its entry points). DOS's 386 code keeps a choice of its own, scan/choice_dos.cpp, with the
// list of scan/forms_words.h.

#include "scan/x86_processor.h"

#define DUET_SCAN_FORMS(FORM)                                                        \
  FORM(words, words, 32, 0, 0, "", "")                                               \
  FORM(strings, words, 32, 0, 0, "", "")                                             \
  FORM(sse2, sse2, 32, 32, kSse2, "-msse2", "sse2")                                  \
  FORM(avx2, sse2, 64, 32, kAvx2 | kBmi1 | kPopcnt | kSse2, "-mavx2 -mbmi -mpopcnt", \
       "avx2 bmi1 popcnt")

// What the processor has, asked by the sources beside the forms'.
inline uint32_t processorFeatures() {
  return x86Features(askCpuid());
}
#define DUET_SCAN_SOURCES "x86_processor.cpp"
