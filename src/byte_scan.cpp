#include "byte_scan.h"

#include "ascii_case.h"
#include "skip_loop.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(DUET_AVX2)
size_t skipSameLinesAvx2(const char* a, const char* b, size_t avail, bool foldCase, size_t maxLine,
                         uint64_t& lines);
#endif

namespace {

inline bool isSpecialText(unsigned char c) {
  return c == '\n' || c == '\r' || c == 0x1a || c == '\0';
}

#if defined(__SSE2__)

inline __m128i load16(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
inline uint64_t bits16(__m128i v) {
  return static_cast<uint16_t>(_mm_movemask_epi8(v));
}

// a-z become A-Z; every other byte stays.
inline __m128i foldCase16(__m128i x) {
  __m128i shifted = _mm_sub_epi8(x, _mm_set1_epi8('a'));
  __m128i lower = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(25)), shifted);
  return _mm_sub_epi8(x, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
}

struct Sse2Scan {
  static StretchMasks compare(const char* a, const char* b, bool foldCase) {
    StretchMasks m{0, 0, 0};
    uint64_t same = 0;
    for (size_t k = 0; k < 4; ++k) {
      __m128i x = load16(a + 16 * k);
      __m128i y = load16(b + 16 * k);
      __m128i eq = foldCase ? _mm_cmpeq_epi8(foldCase16(x), foldCase16(y)) : _mm_cmpeq_epi8(x, y);
      same |= bits16(eq) << (16 * k);
      m.lf |= bits16(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n'))) << (16 * k);
      m.ctrlZ |= bits16(_mm_cmpeq_epi8(x, _mm_set1_epi8(0x1a))) << (16 * k);
    }
    m.differ = ~same;
    return m;
  }
  static int count(uint64_t m) { return countSparseBits(m); }
};
using BaselineScan = Sse2Scan;

#else  // one byte at a time

struct PortableScan {
  static StretchMasks compare(const char* a, const char* b, bool foldCase) {
    auto fold = [foldCase](char c) { return foldCase ? upperAscii(c) : c; };
    StretchMasks m{0, 0, 0};
    for (size_t i = 0; i < kStretchSize; ++i) {
      char x = a[i], y = b[i];
      m.differ |= static_cast<uint64_t>(fold(x) != fold(y)) << i;
      m.lf |= static_cast<uint64_t>(x == '\n') << i;
      m.ctrlZ |= static_cast<uint64_t>(x == 0x1a) << i;
    }
    return m;
  }
  static int count(uint64_t m) { return countSparseBits(m); }
};
using BaselineScan = PortableScan;

#endif

using SkipFunction = size_t (*)(const char*, const char*, size_t, bool, size_t, uint64_t&);

size_t chooseSkip(const char* a, const char* b, size_t avail, bool foldCase, size_t maxLine,
                  uint64_t& lines);

// The first call asks the processor what it has and puts the best form here for the rest.
SkipFunction skipForm = chooseSkip;

size_t chooseSkip(const char* a, const char* b, size_t avail, bool foldCase, size_t maxLine,
                  uint64_t& lines) {
  skipForm = skipLines<BaselineScan>;
#if defined(DUET_AVX2)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"))
    skipForm = skipSameLinesAvx2;
#endif
  return skipForm(a, b, avail, foldCase, maxLine, lines);
}

}  // namespace

size_t skipSameLines(const char* a, const char* b, size_t avail, bool foldCase, size_t maxLine,
                     uint64_t& lines) {
  return skipForm(a, b, avail, foldCase, maxLine, lines);
}

size_t skipSameLinesBaseline(const char* a, const char* b, size_t avail, bool foldCase,
                             size_t maxLine, uint64_t& lines) {
  return skipLines<BaselineScan>(a, b, avail, foldCase, maxLine, lines);
}

const char* findSpecial(const char* p, const char* limit) {
#if defined(__SSE2__)
  const __m128i top = _mm_set1_epi8(0x1a);  // every special byte is at most 0x1A
  for (; limit - p >= 16; p += 16) {
    __m128i x = load16(p);
    uint64_t low = bits16(_mm_cmpeq_epi8(_mm_min_epu8(x, top), x));
    for (; low != 0; low &= low - 1) {
      int i = lowestSetBit(low);
      if (isSpecialText(static_cast<unsigned char>(p[i]))) return p + i;
    }
  }
#endif
  while (p < limit && !isSpecialText(static_cast<unsigned char>(*p))) ++p;
  return p;
}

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
