// A build for a benchmark that pins the form of the skip (cmake -DDUET_SCAN_FORM=NAME), so that
// each form the processor runs can be timed: the form DUET_PINNED_SKIP does the skip on texts of
// every length, whatever the processor has, and the form DUET_PINNED_SCANS the other scans (the
// pinned form where it has them, SSE2's otherwise). Both name a namespace of scan/forms.h; the
// build defines them for this source alone. On a processor without the pinned form's
// instructions the program stops at the first of them.
#include "binary_differences.h"
#include "scan/forms.h"

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  return DUET_PINNED_SKIP::samePieces(one, sizeOne, two, sizeTwo, foldCase);
}

// Each form counts its pieces at no cost that matters.
SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  return samePieces(one, sizeOne, two, sizeTwo, foldCase);
}

const char* findSpecial(const char* p, const char* limit) {
  return DUET_PINNED_SCANS::findSpecial(p, limit);
}

const char* findBreak(const char* p, const char* limit) {
  return DUET_PINNED_SCANS::findBreak(p, limit);
}

uint32_t differingBytes(const unsigned char* a, const unsigned char* b) {
  return DUET_PINNED_SCANS::differingBytes(a, b);
}
