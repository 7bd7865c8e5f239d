// On x86-64 the SSE2 form does the scans, and the widest form the processor has the skip.
#include "scan/registry.h"

namespace {

using SkipFunction = SameRun (*)(const char*, size_t, const char*, size_t, bool);

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);
SameRun chooseSkipUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase);

// The first call on long texts asks the processor what it has and puts the best form here for
// the rest.
SkipFunction skipForm = chooseSkip;
SkipFunction skipFormUncounted = chooseSkipUncounted;

// The form of the skip for long texts on this processor.
const ScanForm& widestForm() {
  return kScanForms[skipFormFor(widestVectors())];
}

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  if (!asksProcessor(sizeOne, sizeTwo))
    return kScanForms[kScansForm].samePieces(one, sizeOne, two, sizeTwo, foldCase);
  skipForm = widestForm().samePieces;
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}

SameRun chooseSkipUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  if (!asksProcessor(sizeOne, sizeTwo))
    return kScanForms[kScansForm].samePiecesUncounted(one, sizeOne, two, sizeTwo, foldCase);
  skipFormUncounted = widestForm().samePiecesUncounted;
  return skipFormUncounted(one, sizeOne, two, sizeTwo, foldCase);
}

}  // namespace

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}

SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  return skipFormUncounted(one, sizeOne, two, sizeTwo, foldCase);
}
