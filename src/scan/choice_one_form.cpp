// Where one form does every scan: the words where the processor has no vector unit that a form
// is written for, NEON on aarch64, which always has Advanced SIMD.
#include "scan/registry.h"

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  return kScanForms[kScansForm].samePieces(one, sizeOne, two, sizeTwo, foldCase);
}

SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  return kScanForms[kScansForm].samePiecesUncounted(one, sizeOne, two, sizeTwo, foldCase);
}
