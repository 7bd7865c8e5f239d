// The scans in SSE2, which every x86-64 processor has: 16 bytes a compare, four of them for each
// 64-byte stretch of the skip.
// The intrinsics' headers bring in the C library's stdlib.h for an aligned allocator that
// nothing here uses; their guards keep it out (GCC's, then Clang's).
#define _MM_MALLOC_H_INCLUDED
#define __MM_MALLOC_H
#include <emmintrin.h>

#include "scan_forms.h"
#include "skip_loop.h"

namespace {

inline __m128i load16(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
inline uint32_t bits16(__m128i v) {
  return static_cast<uint16_t>(_mm_movemask_epi8(v));
}

// All ones where x holds an LF, a CR or a Ctrl-Z.
inline __m128i breaks16(__m128i x) {
  __m128i lfOrCr =
      _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\r')));
  return _mm_or_si128(lfOrCr, _mm_cmpeq_epi8(x, _mm_set1_epi8(0x1a)));
}

// All ones where x and y are the same: equal, or with foldCase the same letter in either case
// (0x20 or-ed into both where x holds a letter, a-z or A-Z).
inline __m128i equal16(__m128i x, __m128i y, bool foldCase) {
  if (!foldCase) return _mm_cmpeq_epi8(x, y);
  // x | 0x20 moved by 128 - 'a': a-z, and so A-Z, fall on -128 to -103.
  __m128i moved = _mm_add_epi8(_mm_or_si128(x, _mm_set1_epi8(0x20)),
                               _mm_set1_epi8(static_cast<char>(128 - 'a')));
  __m128i m = _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(-128 + 26), moved), _mm_set1_epi8(0x20));
  return _mm_cmpeq_epi8(_mm_or_si128(x, m), _mm_or_si128(y, m));
}

// The 16-byte masks of a stretch, bit 16 k + i for byte i of compare k.
inline uint64_t stretchBits(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
  return b0 | uint64_t{b1} << 16 | uint64_t{b2} << 32 | uint64_t{b3} << 48;
}

struct Sse2Scan {
  using Mask = uint64_t;
  static constexpr size_t kStretch = 64;
  static constexpr size_t kBlock = 4 * kStretch;

  static StretchMasks<Mask> compare(const char* one, const char* two, bool foldCase) {
    uint32_t same[4], lf[4], cr[4], ctrlZ[4];
    for (size_t k = 0; k < 4; ++k) {
      __m128i x = load16(one + 16 * k);
      __m128i y = load16(two + 16 * k);
      same[k] = bits16(equal16(x, y, foldCase));
      lf[k] = bits16(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n')));
      cr[k] = bits16(_mm_cmpeq_epi8(x, _mm_set1_epi8('\r')));
      ctrlZ[k] = bits16(_mm_cmpeq_epi8(x, _mm_set1_epi8(0x1a)));
    }
    StretchMasks<Mask> m;
    m.stop = ~stretchBits(same[0], same[1], same[2], same[3]) |
             stretchBits(ctrlZ[0], ctrlZ[1], ctrlZ[2], ctrlZ[3]);
    m.lf = stretchBits(lf[0], lf[1], lf[2], lf[3]);
    m.cr = stretchBits(cr[0], cr[1], cr[2], cr[3]);
    return m;
  }
  static Mask lineFeeds(const char* text) {
    uint32_t lf[4];
    for (size_t k = 0; k < 4; ++k)
      lf[k] = bits16(_mm_cmpeq_epi8(load16(text + 16 * k), _mm_set1_epi8('\n')));
    return stretchBits(lf[0], lf[1], lf[2], lf[3]);
  }
  static bool sameBlock(const char* one, const char* two, bool foldCase, BlockPieces& block) {
    block = BlockPieces{0, false};
    for (size_t k = 0; k < kBlock; k += kStretch) {
      StretchMasks<Mask> m = compare(one + k, two + k, foldCase);
      if (m.stop) return false;
      block.lfs += static_cast<size_t>(count(m.lf));
      block.cr |= m.cr != 0;
    }
    return true;
  }
  static size_t lastIn(const char* block, char c) { return lastByte(block, kBlock, c); }
  static int count(Mask m) { return countSparseBits(m); }
  static_assert(kVector == 32, "two compares for the masks of a vector");
  static uint32_t sameBytes(const char* a, const char* b, bool foldCase) {
    return same16(a, b, foldCase) | same16(a + 16, b + 16, foldCase) << 16;
  }
  static uint32_t bytesOf(const char* a, char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    return bits16(_mm_cmpeq_epi8(load16(a), wanted)) |
           bits16(_mm_cmpeq_epi8(load16(a + 16), wanted)) << 16;
  }
  static VectorLines crLfVector(const char* c, const char* l, bool foldCase) {
    return crLfByMasks<Sse2Scan>(c, l, foldCase);
  }
  static uint32_t sameBehindCr(const char* a, const char* b, bool foldCase) {
    return behindCr16(a, b, foldCase) | behindCr16(a + 16, b + 16, foldCase) << 16;
  }
  static uint32_t behindCr16(const char* a, const char* b, bool foldCase) {
    __m128i x = load16(a + 1), y = load16(b);
    __m128i lfWithoutCr = _mm_andnot_si128(_mm_cmpeq_epi8(load16(a), _mm_set1_epi8('\r')),
                                           _mm_cmpeq_epi8(y, _mm_set1_epi8('\n')));
    return bits16(_mm_andnot_si128(lfWithoutCr, equal16(x, y, foldCase)));
  }
  static uint32_t same16(const char* a, const char* b, bool foldCase) {
    __m128i x = load16(a), y = load16(b);
    return bits16(equal16(x, y, foldCase));
  }
};

}  // namespace

namespace sse2 {

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  return samePiecesBy<Sse2Scan>(one, sizeOne, two, sizeTwo, foldCase);
}

const char* findSpecial(const char* p, const char* limit) {
  for (; limit - p >= 16; p += 16) {
    __m128i x = load16(p);
    __m128i hit = _mm_or_si128(breaks16(x), _mm_cmpeq_epi8(x, _mm_setzero_si128()));
    if (uint32_t m = bits16(hit)) return p + lowestSetBit(m);
  }
  while (p < limit && *p != '\n' && *p != '\r' && *p != 0x1a && *p != '\0') ++p;
  return p;
}

const char* findBreak(const char* p, const char* limit) {
  for (; limit - p >= 16; p += 16) {
    if (uint32_t m = bits16(breaks16(load16(p)))) return p + lowestSetBit(m);
  }
  while (p < limit && *p != '\n' && *p != '\r' && *p != 0x1a) ++p;
  return p;
}

uint32_t differingBytes(const unsigned char* a, const unsigned char* b) {
  static_assert(kDiffBytes == 32, "two compares of 16 bytes");
  uint32_t same = bits16(_mm_cmpeq_epi8(load16(a), load16(b))) |
                  bits16(_mm_cmpeq_epi8(load16(a + 16), load16(b + 16))) << 16;
  return ~same;
}

}  // namespace sse2
