// DOS's choice, for a 386: the 32-bit-word form does every scan (scan/scans.cpp), but the skip of
// texts compared exactly first tries the string instructions (scan/string_skip_x86_32.h).
#include "scan/string_skip_x86_32.h"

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
  return words::samePieces(one, sizeOne, two, sizeTwo, foldCase);
}
