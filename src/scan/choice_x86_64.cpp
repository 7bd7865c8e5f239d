// On x86-64 the SSE2 form does the scans, and the widest form the processor has the skip.
#include "scan/registry.h"

namespace {

using SkipFunction = SameRun (*)(const char*, size_t, const char*, size_t, bool);

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);

// The first call on long texts asks the processor what it has and puts the best form here for
// the rest.
SkipFunction skipForm = chooseSkip;

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  if (!asksProcessor(sizeOne, sizeTwo))
    return kScanForms[kScansForm].samePieces(one, sizeOne, two, sizeTwo, foldCase);
  skipForm = kScanForms[skipFormFor(widestVectors())].samePieces;
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}

}  // namespace

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}
