// On x86-64 the SSE2 form does the scans, and the AVX2 form the skip where the processor has it.
#include "scan_forms.h"

// Here, not in the AVX2 source, which the compiler may fill with AVX2 instructions.
bool avx2::available() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}

namespace {

using SkipFunction = SameRun (*)(const char*, size_t, const char*, size_t, bool);

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);

// The first call asks the processor what it has and puts the best form here for the rest.
SkipFunction skipForm = chooseSkip;

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  skipForm = avx2::available() ? avx2::samePieces : sse2::samePieces;
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}

}  // namespace

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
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
