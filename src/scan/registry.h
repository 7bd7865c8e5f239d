#pragma once

// Every form of the scans that the build links, in one list: the choice takes its forms from it
// (scan/choice_*.cpp), and the tests and the fuzz targets run each one that the processor runs.
// The build says what it links: DUET_SCAN_X86_64, DUET_SCAN_AARCH64, and DUET_SCAN_FORM, the
// form a benchmark's build pins ("" where the processor chooses).

#include <stddef.h>
#include <stdint.h>

#include "binary/binary_differences.h"
#include "scan/forms.h"

struct ScanForm {
  const char* name;
  size_t stretch;  // the bytes its skip looks at in one go
  // The bytes of lines that end in CR LF against LF that it looks at in one go (0: a line at a
  // time). Forms of one stretch and one such width agree exactly.
  size_t crLfWidth;
  SameRun (*samePieces)(const char*, size_t, const char*, size_t, bool);
  // Its skip for a comparison that does not number its pieces (scan.h's samePiecesUncounted):
  // its samePieces where it has no other.
  SameRun (*samePiecesUncounted)(const char*, size_t, const char*, size_t, bool);
  const char* (*findSpecial)(const char*, const char*);
  const char* (*findBreak)(const char*, const char*);
  uint32_t (*differingBytes)(const unsigned char*, const unsigned char*);
  bool (*runs)();  // whether this processor runs it
};

inline bool everyProcessor() {
  return true;
}

// Every build links the word form.
constexpr ScanForm kWordsForm = {"words",
                                 words::kStretch,
                                 words::kCrLfWidth,
                                 words::samePieces,
                                 words::samePiecesUncounted,
                                 words::findSpecial,
                                 words::findBreak,
                                 words::differingBytes,
                                 everyProcessor};

#if DUET_SCAN_X86_64
inline bool withAvx2() {
  return widestVectors() >= Vectors::avx2;
}
inline bool withAvx512() {
  return widestVectors() >= Vectors::avx512;
}
// The AVX forms have the skip alone: their other scans are SSE2's.
constexpr ScanForm kScanForms[] = {
    kWordsForm,
    {"sse2", 64, 32, sse2::samePieces, sse2::samePiecesUncounted, sse2::findSpecial,
     sse2::findBreak, sse2::differingBytes, everyProcessor},
    {"avx2", 64, 32, avx2::samePieces, avx2::samePiecesUncounted, sse2::findSpecial,
     sse2::findBreak, sse2::differingBytes, withAvx2},
    {"avx512", 64, 64, avx512::samePieces, avx512::samePiecesUncounted, sse2::findSpecial,
     sse2::findBreak, sse2::differingBytes, withAvx512},
};
#elif DUET_SCAN_AARCH64
constexpr ScanForm kScanForms[] = {
    kWordsForm,
    {"neon", 64, 32, neon::samePieces, neon::samePieces, neon::findSpecial, neon::findBreak,
     neon::differingBytes, everyProcessor},
};
#else
constexpr ScanForm kScanForms[] = {
    kWordsForm,
};
#endif
constexpr size_t kScanFormCount = sizeof kScanForms / sizeof kScanForms[0];

constexpr bool sameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

// The form of that name, or kScanFormCount where none is.
constexpr size_t formNamed(const char* name) {
  size_t i = 0;
  while (i < kScanFormCount && !sameName(kScanForms[i].name, name)) ++i;
  return i;
}

// The form a benchmark's build pins, or kScanFormCount.
constexpr size_t kPinnedForm = formNamed(DUET_SCAN_FORM);

// The form that does every scan but the skip, and the skip where the processor is not asked:
// the last one that every processor of the build runs (a pinned form where it has them).
constexpr size_t kScansForm = kPinnedForm < kScanFormCount && kPinnedForm <= formNamed("sse2")
                                  ? kPinnedForm
                                  : (kScanFormCount > 1 ? 1 : 0);
static_assert(kScansForm < kScanFormCount, "a form does the scans");

#if DUET_SCAN_X86_64
// Below this, on both sides, AVX2 would gain less than asking for it costs: such texts take the
// SSE2 form, and the processor is asked only when a longer text comes.
constexpr size_t kAskFrom = 16 * 1024;
constexpr bool asksProcessor(size_t sizeOne, size_t sizeTwo) {
  return sizeOne >= kAskFrom || sizeTwo >= kAskFrom;
}

// The form of the skip for a processor whose widest vectors are those.
constexpr size_t skipFormFor(Vectors widest) {
  return widest == Vectors::avx512 ? formNamed("avx512")
         : widest == Vectors::avx2 ? formNamed("avx2")
                                   : formNamed("sse2");
}
static_assert(kPinnedForm < kScanFormCount || skipFormFor(Vectors::sse2) == kScansForm,
              "short texts take the form of the scans");
#endif
