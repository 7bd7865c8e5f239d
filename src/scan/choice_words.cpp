// Where the processor has no vector unit that a form is written for, the 32-bit-word form does
// every scan.
#include "binary_differences.h"
#include "scan/forms.h"

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  return words::samePieces(one, sizeOne, two, sizeTwo, foldCase);
}

// Each form counts its pieces at no cost that matters.
SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  return samePieces(one, sizeOne, two, sizeTwo, foldCase);
}

const char* findSpecial(const char* p, const char* limit) {
  return words::findSpecial(p, limit);
}

const char* findBreak(const char* p, const char* limit) {
  return words::findBreak(p, limit);
}

uint32_t differingBytes(const unsigned char* a, const unsigned char* b) {
  return words::differingBytes(a, b);
}
