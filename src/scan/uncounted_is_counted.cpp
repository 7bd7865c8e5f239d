// Where no form of the build has a cheaper skip for a comparison that shows no numbers, the
// uncounted skip is the counted one: each form counts its pieces at no cost that matters. (The
// x86 choices have their own, which leave the LFs uncounted.)
#include "scan/scan.h"

SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  return samePieces(one, sizeOne, two, sizeTwo, foldCase);
}
