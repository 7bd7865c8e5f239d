// A build for a benchmark that pins the form of the skip (cmake -DDUET_SCAN_FORM=NAME), so that
// each form the processor runs can be timed: the pinned form does the skip on texts of every
// length, whatever the processor has, and the registry's kScansForm the other scans (the pinned
// form where it has them, SSE2's otherwise). On a processor without the pinned form's
// instructions the program stops at the first of them.
#include "scan/registry.h"

static_assert(kPinnedForm < kScanFormCount, "the pinned form is one of the registry's");

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  return kScanForms[kPinnedForm].samePieces(one, sizeOne, two, sizeTwo, foldCase);
}

SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  return kScanForms[kPinnedForm].samePiecesUncounted(one, sizeOne, two, sizeTwo, foldCase);
}
