// The choice of the skip's form, walking the registry (scan/registry.h): where the build fixes
// the form (one that every processor of the build runs, or a benchmark's pinned one), a direct
// call; elsewhere the first call on a long text asks the processor and keeps the form it
// prefers for the rest. The other scans are scan/scans.cpp's.
#include "scan/registry.h"

namespace {

using SkipFunction = SameRun (*)(const char*, size_t, const char*, size_t, bool);

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);
SameRun chooseSkipUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase);

SkipFunction skipForm = chooseSkip;
SkipFunction skipFormUncounted = chooseSkipUncounted;

// The form of the skip for long texts on this processor.
const ScanForm& preferredForm() {
  return kScanForms[formFor(processorFeatures())];
}

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  if (!asksProcessor(sizeOne, sizeTwo))
    return kScanForms[kFixedForm].samePieces(one, sizeOne, two, sizeTwo, foldCase);
  skipForm = preferredForm().samePieces;
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}

SameRun chooseSkipUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  if (!asksProcessor(sizeOne, sizeTwo))
    return kScanForms[kFixedForm].samePiecesUncounted(one, sizeOne, two, sizeTwo, foldCase);
  skipFormUncounted = preferredForm().samePiecesUncounted;
  return skipFormUncounted(one, sizeOne, two, sizeTwo, foldCase);
}

}  // namespace

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  if constexpr (!kAsksProcessor)
    return kScanForms[kFixedForm].samePieces(one, sizeOne, two, sizeTwo, foldCase);
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}

SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  if constexpr (!kAsksProcessor)
    return kScanForms[kFixedForm].samePiecesUncounted(one, sizeOne, two, sizeTwo, foldCase);
  return skipFormUncounted(one, sizeOne, two, sizeTwo, foldCase);
}
