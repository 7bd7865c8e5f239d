/*
 * Compares runs of bytes and finds line ends in them, mostly through masks that hold one bit per
 * byte. A scan struct picked at compile time, SSE2 or plain bytes, supplies the masks to the loop
 * templates of skip_loop.h. Calls to skipSameLines go through a function pointer that the first
 * call sets: to the AVX2 form where it is built in and the processor has it, otherwise to the
 * baseline. The find functions and differingBytes bypass that pointer, as their form is fixed at
 * compile time.
 */
#include "byte_scan.h"

#include "ascii_case.h"
#include "skip_loop.h"

#if defined(__SSE2__)
// The intrinsics' headers bring in the C library's stdlib.h for an aligned allocator that
// nothing here uses; their guards keep it out (GCC's, then Clang's).
#define _MM_MALLOC_H_INCLUDED
#define __MM_MALLOC_H
#include <emmintrin.h>
#endif

#if defined(DUET_AVX2)
#include <cpuid.h>

SameRun skipSameLinesAvx2(const char* a, size_t sizeA, const char* b, size_t sizeB, bool foldCase,
                          size_t maxPiece);

namespace {

// AVX2 and POPCNT, with the system saving the YMM registers. Asked of cpuid directly: the
// compiler's run-time survey of the processor runs at every start, before main, and under a
// hypervisor each cpuid is a trap.
bool processorHasAvx2() {
  unsigned a, b, c, d;
  // OSXSAVE has to be seen before xgetbv runs, because that instruction faults where the system
  // has not enabled it; the early return keeps this order.
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_POPCNT)) return false;
  unsigned low, high;
  // With ECX zero this reads the mask of register states the system saves, bit 1 for XMM and bit 2
  // for YMM: 7 passes the test below, 3 does not.
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 6) != 6) return false;  // XMM and YMM state
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
}

}  // namespace
#endif

namespace {

inline bool isBreak(unsigned char c) {
  return c == '\n' || c == '\r' || c == 0x1a;
}
inline bool isSpecialText(unsigned char c) {
  return isBreak(c) || c == '\0';
}

#if defined(__SSE2__)

inline __m128i load16(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
// Widened to 64 bits so that callers can shift a group by up to 48 and join four into one mask.
inline uint64_t bits16(__m128i v) {
  return static_cast<uint16_t>(_mm_movemask_epi8(v));
}

// All ones where x holds an LF, a CR or a Ctrl-Z.
inline __m128i breaks16(__m128i x) {
  __m128i lfOrCr =
      _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\r')));
  return _mm_or_si128(lfOrCr, _mm_cmpeq_epi8(x, _mm_set1_epi8(0x1a)));
}

// a-z become A-Z; every other byte stays.
inline __m128i foldCase16(__m128i x) {
  // The subtraction wraps, so a to z land on 0 to 25 and all else above: 'z' gives 25, 'A' gives
  // 224. SSE2 has no unsigned byte comparison, so a byte that equals its minimum with 25 stands in
  // for "at most 25".
  __m128i shifted = _mm_sub_epi8(x, _mm_set1_epi8('a'));
  __m128i lower = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(25)), shifted);
  return _mm_sub_epi8(x, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
}

struct Sse2Scan {
  static bool sameBlock(const char* a, const char* b, bool foldCase, BlockLines& block) {
    return sameBlockByStretches<Sse2Scan>(a, b, foldCase, block);
  }
  static size_t lastIn(const char* a, char c) { return lastInBlock(a, c); }
  // Line ends and Ctrl-Z are looked up in a alone: where b has one and a does not, the bytes
  // differ and the stop bit is set anyway. Folding touches only letters, so it cannot hide one.
  static StretchMasks compare(const char* a, const char* b, bool foldCase) {
    StretchMasks m{0, 0, 0};
    uint64_t same = 0, ctrlZ = 0;
    for (size_t k = 0; k < 4; ++k) {
      __m128i x = load16(a + 16 * k);
      __m128i y = load16(b + 16 * k);
      __m128i eq = foldCase ? _mm_cmpeq_epi8(foldCase16(x), foldCase16(y)) : _mm_cmpeq_epi8(x, y);
      same |= bits16(eq) << (16 * k);
      m.lf |= bits16(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n'))) << (16 * k);
      m.cr |= bits16(_mm_cmpeq_epi8(x, _mm_set1_epi8('\r'))) << (16 * k);
      ctrlZ |= bits16(_mm_cmpeq_epi8(x, _mm_set1_epi8(0x1a))) << (16 * k);
    }
    m.stop = ~same | ctrlZ;
    return m;
  }
  static uint64_t lineFeeds(const char* a) {
    uint64_t lf = 0;
    for (size_t k = 0; k < 4; ++k)
      lf |= bits16(_mm_cmpeq_epi8(load16(a + 16 * k), _mm_set1_epi8('\n'))) << (16 * k);
    return lf;
  }
  static int count(uint64_t m) { return countSparseBits(m); }
};
using BaselineScan = Sse2Scan;

#else  // one byte at a time

struct PortableScan {
  static bool sameBlock(const char* a, const char* b, bool foldCase, BlockLines& block) {
    return sameBlockByStretches<PortableScan>(a, b, foldCase, block);
  }
  static size_t lastIn(const char* a, char c) { return lastInBlock(a, c); }
  static StretchMasks compare(const char* a, const char* b, bool foldCase) {
    auto fold = [foldCase](char c) { return foldCase ? upperAscii(c) : c; };
    StretchMasks m{0, 0, 0};
    for (size_t i = 0; i < kStretchSize; ++i) {
      char x = a[i], y = b[i];
      uint64_t bit = uint64_t{1} << i;
      if (fold(x) != fold(y) || x == 0x1a) m.stop |= bit;
      if (x == '\n') m.lf |= bit;
      if (x == '\r') m.cr |= bit;
    }
    return m;
  }
  static uint64_t lineFeeds(const char* a) {
    uint64_t lf = 0;
    for (size_t i = 0; i < kStretchSize; ++i)
      if (a[i] == '\n') lf |= uint64_t{1} << i;
    return lf;
  }
  static int count(uint64_t m) { return countSparseBits(m); }
};
using BaselineScan = PortableScan;

#endif

using SkipFunction = SameRun (*)(const char*, size_t, const char*, size_t, bool, size_t);

// Declared ahead because the pointer starts out at this function, whose body in turn assigns the
// pointer.
SameRun chooseSkip(const char* a, size_t sizeA, const char* b, size_t sizeB, bool foldCase,
                   size_t maxPiece);

// The first call asks the processor what it has and puts the best form here for the rest.
SkipFunction skipForm = chooseSkip;

// Passes its own arguments on to the chosen form, so the first call gets a full answer too.
SameRun chooseSkip(const char* a, size_t sizeA, const char* b, size_t sizeB, bool foldCase,
                   size_t maxPiece) {
  skipForm = skipLines<BaselineScan>;
#if defined(DUET_AVX2)
  if (processorHasAvx2()) skipForm = skipSameLinesAvx2;
#endif
  return skipForm(a, sizeA, b, sizeB, foldCase, maxPiece);
}

}  // namespace

SameRun skipSameLines(const char* a, size_t sizeA, const char* b, size_t sizeB, bool foldCase,
                      size_t maxPiece) {
  return skipForm(a, sizeA, b, sizeB, foldCase, maxPiece);
}

SameRun skipSameLinesBaseline(const char* a, size_t sizeA, const char* b, size_t sizeB,
                              bool foldCase, size_t maxPiece) {
  return skipLines<BaselineScan>(a, sizeA, b, sizeB, foldCase, maxPiece);
}

const char* findSpecial(const char* p, const char* limit) {
#if defined(__SSE2__)
  // A vector is loaded only while 16 bytes remain, so nothing at or past limit is read; of 40
  // bytes, two loads take 32 and the byte loop the last 8.
  for (; limit - p >= 16; p += 16) {
    __m128i x = load16(p);
    __m128i hit = _mm_or_si128(breaks16(x), _mm_cmpeq_epi8(x, _mm_setzero_si128()));
    if (uint64_t m = bits16(hit)) return p + lowestSetBit(m);
  }
#endif
  while (p < limit && !isSpecialText(static_cast<unsigned char>(*p))) ++p;
  return p;
}

const char* findBreak(const char* p, const char* limit) {
#if defined(__SSE2__)
  for (; limit - p >= 16; p += 16) {
    if (uint64_t m = bits16(breaks16(load16(p)))) return p + lowestSetBit(m);
  }
#endif
  while (p < limit && !isBreak(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// Collects the equal bytes and inverts at the end: if only byte 17 differs, group 1 lacks its bit
// 1 and the result has just bit 17 set.
uint64_t differingBytes(const unsigned char* a, const unsigned char* b) {
  uint64_t same = 0;
#if defined(__SSE2__)
  for (size_t k = 0; k < 4; ++k)
    same |= bits16(_mm_cmpeq_epi8(load16(a + 16 * k), load16(b + 16 * k))) << (16 * k);
#else
  for (size_t i = 0; i < kStretchSize; ++i) same |= static_cast<uint64_t>(a[i] == b[i]) << i;
#endif
  return ~same;
}
