// On x86-64 the SSE2 form does the scans, and the widest form the processor has the skip.
#include <cpuid.h>

#include "scan_forms.h"

// Asked of cpuid directly, and here, not in the vector sources, which the compiler may fill with
// their instructions. Each cpuid counts: under a hypervisor it is a trap, some 10 µs on a machine
// where a whole small run takes 250, so this asks three times, not the four of __get_cpuid's
// checks, and not before main as the compiler's own survey of the processor would.
Vectors widestVectors() {
  unsigned a, b, c, d;
  __cpuid(0, a, b, c, d);
  if (a < 7) return Vectors::sse2;
  __cpuid(1, a, b, c, d);
  if (!(c & bit_OSXSAVE) || !(c & bit_POPCNT)) return Vectors::sse2;
  // The registers the system saves: XMM and YMM; for AVX-512 the mask registers and all of ZMM.
  unsigned low, high;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 0x06) != 0x06) return Vectors::sse2;
  __cpuid_count(7, 0, a, b, c, d);
  if (!(b & bit_AVX2)) return Vectors::sse2;
  bool wide =
      (low & 0xe0) == 0xe0 && (b & bit_AVX512F) && (b & bit_AVX512BW) && (c & bit_AVX512VBMI2);
  return wide ? Vectors::avx512 : Vectors::avx2;
}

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
