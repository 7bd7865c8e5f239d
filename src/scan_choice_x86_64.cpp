// On x86-64 the SSE2 form does the scans, and the AVX2 form the skip where the processor has it.
#include <cpuid.h>

#include "scan_forms.h"

// AVX2 and POPCNT, with the system saving the YMM registers. Asked of cpuid directly, and here,
// not in the AVX2 source, which the compiler may fill with AVX2 instructions: the compiler's
// run-time survey of the processor runs at every start, before main, and under a hypervisor
// each cpuid is a trap.
bool avx2::available() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_POPCNT)) return false;
  unsigned low, high;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 6) != 6) return false;  // XMM and YMM state
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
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
