// On aarch64, which always has Advanced SIMD, the NEON form does every scan.
#include "binary_differences.h"
#include "scan/forms.h"

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  return neon::samePieces(one, sizeOne, two, sizeTwo, foldCase);
}

// Each form counts its pieces at no cost that matters.
SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  return samePieces(one, sizeOne, two, sizeTwo, foldCase);
}

const char* findSpecial(const char* p, const char* limit) {
  return neon::findSpecial(p, limit);
}

const char* findBreak(const char* p, const char* limit) {
  return neon::findBreak(p, limit);
}

uint32_t differingBytes(const unsigned char* a, const unsigned char* b) {
  return neon::differingBytes(a, b);
}
