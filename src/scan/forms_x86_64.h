#pragma once

// The forms of the scans on x86-64, in order of preference, the best last. A form is a source
// (src/scan/NAME.cpp) and a line here; the build, the registry, the choice and the tests are
// made from these lines (scan/forms.h; CMakeLists.txt reads them too). Each line holds:
// - the form's name, which names its source and its namespace;
// - the form whose other scans (findSpecial, findBreak, differingBytes) it takes: itself, or one
//   that every processor it runs on has;
// - its stretch and the bytes its CR LF way looks at in one go (0: a line at a time), which the
//   source's static_asserts tie to its own constants;
// - what the processor must have for it (scan/x86_processor.h), asked once a text is long enough;
// - the compiler's options for its source;
// - the flags of /proc/cpuinfo that say a Linux processor runs it, for CI's check that every form
//   the processor has was tested.

#include "scan/x86_processor.h"

#define DUET_SCAN_FORMS(FORM)                                                                    \
  FORM(words, words, 64, 64, 0, "", "")                                                          \
  FORM(sse2, sse2, 64, 32, 0, "", "sse2")                                                        \
  FORM(avx2, sse2, 64, 32, kAvx2 | kBmi1 | kPopcnt, "-mavx2 -mbmi -mpopcnt", "avx2 bmi1 popcnt") \
  FORM(avx512, sse2, 64, 64, kAvx512Bytes | kPopcnt,                                             \
       "-mavx512f -mavx512bw -mavx512vbmi2 -mpopcnt", "avx512f avx512bw avx512_vbmi2 popcnt")

// What the processor has, asked by the sources beside the forms'.
inline uint32_t processorFeatures() {
  return x86Features(askCpuid());
}
#define DUET_SCAN_SOURCES "x86_processor.cpp"
