// The form of 32-bit x86 processors without SSE2 (i686 Linux, 32-bit Windows): the skip of the
// string instructions (scan/string_skip_x86_32.h) where it answers, the word form's elsewhere,
// and the word form's other scans. It is DOS's choice as a form of the list; it has no Scan of
// its own, so its entry points, tallied too, are written here.
#include "scan/string_skip_x86_32.h"
#include "scan/tally.h"

namespace strings {

#if DUET_SCAN_TALLY
// What the string instructions take is a run in step.
SameRun samePiecesTallied(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                          bool foldCase) {
  SameRun run;
  if (!foldCase && quickSamePieces(one, sizeOne, two, sizeTwo, run)) {
    CountingTally::took(SkipWay::inStep, run.one);
    return run;
  }
  return words::samePiecesTallied(one, sizeOne, two, sizeTwo, foldCase);
}

SameRun samePiecesUncountedTallied(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                                   bool foldCase) {
  SameRun run;
  if (!foldCase && quickSameLines(one, sizeOne, two, sizeTwo, run)) {
    CountingTally::took(SkipWay::inStep, run.one);
    return run;
  }
  return words::samePiecesUncountedTallied(one, sizeOne, two, sizeTwo, foldCase);
}

// A CR where the texts part leaves them to the words, which walk CR LF lines.
const SkipWay kCrLfWay = SkipWay::lineWalk;
const SkipWay kCrLfWayUncounted = SkipWay::lineWalk;
#else
SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  SameRun run;
  if (!foldCase && quickSamePieces(one, sizeOne, two, sizeTwo, run)) return run;
  return words::samePieces(one, sizeOne, two, sizeTwo, foldCase);
}

SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  SameRun run;
  if (!foldCase && quickSameLines(one, sizeOne, two, sizeTwo, run)) return run;
  return words::samePiecesUncounted(one, sizeOne, two, sizeTwo, foldCase);
}
#endif

}  // namespace strings
