// On x86-64 the SSE2 form does the scans, and the widest form the processor has the skip.
#include "binary_differences.h"
#include "scan/forms.h"

namespace {

using SkipFunction = SameRun (*)(const char*, size_t, const char*, size_t, bool);

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);

// The first call on long texts asks the processor what it has and puts the best form here for
// the rest.
SkipFunction skipForm = chooseSkip;

// Below this, on both sides, AVX2 would gain less than asking for it costs: such texts take the
// SSE2 form, and the processor is asked only if a longer stretch comes.
constexpr size_t kAskFrom = 16 * 1024;

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  if (sizeOne < kAskFrom && sizeTwo < kAskFrom)
    return sse2::samePieces(one, sizeOne, two, sizeTwo, foldCase);
  Vectors widest = widestVectors();
  skipForm = widest == Vectors::avx512 ? avx512::samePieces
             : widest == Vectors::avx2 ? avx2::samePieces
                                       : sse2::samePieces;
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}

}  // namespace

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}

// Each form counts its pieces at no cost that matters.
SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  return samePieces(one, sizeOne, two, sizeTwo, foldCase);
}

const char* findSpecial(const char* p, const char* limit) {
  return sse2::findSpecial(p, limit);
}

const char* findBreak(const char* p, const char* limit) {
  return sse2::findBreak(p, limit);
}

uint32_t differingBytes(const unsigned char* a, const unsigned char* b) {
  return sse2::differingBytes(a, b);
}
