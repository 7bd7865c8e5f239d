#pragma once

// The forms of the scans that the build links and this processor can run, and the one the build
// chose: for the scan tests and the skip's fuzz target. Build with DUET_SCAN_X86_64 and
// DUET_SCAN_FORM and DUET_SCAN_AARCH64 set as the build sets them.

#include <string>
#include <vector>

#include "scan/forms.h"

struct ScanForm {
  const char* name;
  size_t stretch;  // the bytes its skip looks at in one go
  // The bytes of lines that end in CR LF against LF that it looks at in one go (0: a line at a
  // time; kWidthVaries: by the texts' lengths). Forms of one stretch and one such width agree
  // exactly.
  size_t crLfWidth;
  SameRun (*samePieces)(const char*, size_t, const char*, size_t, bool);
  const char* (*findSpecial)(const char*, const char*);
  const char* (*findBreak)(const char*, const char*);
  uint32_t (*differingBytes)(const unsigned char*, const unsigned char*);
};

constexpr size_t kWidthVaries = ~size_t{0};

inline std::vector<ScanForm> linkedScanForms() {
  std::vector<ScanForm> all = {{"words", 32, 0, words::samePieces, words::findSpecial,
                                words::findBreak, words::differingBytes}};
#if DUET_SCAN_X86_64
  all.push_back(
      {"sse2", 64, 32, sse2::samePieces, sse2::findSpecial, sse2::findBreak, sse2::differingBytes});
  Vectors widest = widestVectors();
  if (widest >= Vectors::avx2)
    all.push_back({"avx2", 64, 32, avx2::samePieces, sse2::findSpecial, sse2::findBreak,
                   sse2::differingBytes});
  if (widest >= Vectors::avx512)
    all.push_back({"avx512", 64, 64, avx512::samePieces, sse2::findSpecial, sse2::findBreak,
                   sse2::differingBytes});
  // The chosen form runs SSE2 on texts shorter than 16 KiB, where the processor is not asked:
  // with AVX-512 its CR LF loop is SSE2's on those and AVX-512's on longer ones. A build pinned
  // to one form (DUET_SCAN_FORM, for a benchmark) runs that one on texts of every length.
  ScanForm chosen = {"chosen", 64, 32, samePieces, findSpecial, findBreak, differingBytes};
  if (widest == Vectors::avx512) chosen.crLfWidth = kWidthVaries;
  for (const ScanForm& form : all) {
    if (std::string(form.name) == DUET_SCAN_FORM) {
      chosen.stretch = form.stretch;
      chosen.crLfWidth = form.crLfWidth;
    }
  }
  all.push_back(chosen);
#elif DUET_SCAN_AARCH64
  all.push_back(
      {"neon", 64, 32, neon::samePieces, neon::findSpecial, neon::findBreak, neon::differingBytes});
  all.push_back({"chosen", 64, 32, samePieces, findSpecial, findBreak, differingBytes});
#else
  all.push_back({"chosen", 32, 0, samePieces, findSpecial, findBreak, differingBytes});
#endif
  return all;
}
