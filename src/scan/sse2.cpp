// The scans in SSE2, which every x86-64 processor has (and 32-bit x86 ones since 2001): 16 bytes
// a compare, four of them for each 64-byte stretch of the skip (two for a 32-byte one on 32-bit
// x86). A block of 256 bytes is checked in vectors and tested once; a stretch makes its masks
// only when one mask says it holds something; lines that end in CR LF against LF go half a
// vector of the LF side at a time where each half holds one LF at most, and where the pieces go
// uncounted, 16 bytes of the CR LF side at a time with its CR dropped.
// The intrinsics' headers bring in the C library's stdlib.h for an aligned allocator that
// nothing here uses; their guards keep it out (GCC's, then Clang's).
#define _MM_MALLOC_H_INCLUDED
#define __MM_MALLOC_H
#include <emmintrin.h>

#include "scan/forms.h"
#include "scan/skip.h"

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

// All ones where x holds a letter, a-z or A-Z.
inline __m128i letters16(__m128i x) {
  // x | 0x20 moved by 128 - 'a': a-z, and so A-Z, fall on -128 to -103.
  __m128i moved = _mm_add_epi8(_mm_or_si128(x, _mm_set1_epi8(0x20)),
                               _mm_set1_epi8(static_cast<char>(128 - 'a')));
  return _mm_cmpgt_epi8(_mm_set1_epi8(-128 + 26), moved);
}

// 0x20 where x holds a letter, a-z or A-Z; zero elsewhere. Or-ed into both sides, it makes the
// two cases of a letter the same and leaves every other byte as it is.
inline __m128i letterBits16(__m128i x) {
  return _mm_and_si128(letters16(x), _mm_set1_epi8(0x20));
}

// All ones where x and y are the same: equal, or with foldCase the same letter in either case
// (0x20 or-ed into both where x holds a letter, a-z or A-Z).
inline __m128i equal16(__m128i x, __m128i y, bool foldCase) {
  if (!foldCase) return _mm_cmpeq_epi8(x, y);
  __m128i m = letterBits16(x);
  return _mm_cmpeq_epi8(_mm_or_si128(x, m), _mm_or_si128(y, m));
}

// A stretch is a register's width of bytes, a bit of a size_t for each: 64 bytes on x86-64, 32
// on 32-bit x86, where 64-bit masks would take two registers and a few steps for every bit
// operation. It takes kParts compares of 16 bytes.
constexpr size_t kParts = sizeof(size_t) / 2;

// The 16-byte masks of a stretch, bit 16 k + i for byte i of compare k.
[[maybe_unused]] inline uint64_t stretchBits(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
  return b0 | uint64_t{b1} << 16 | uint64_t{b2} << 32 | uint64_t{b3} << 48;
}
[[maybe_unused]] inline uint32_t stretchBits(uint32_t b0, uint32_t b1) {
  return b0 | b1 << 16;
}
template <size_t kCompares>
size_t stretchBits(const uint32_t (&b)[kCompares]) {
  if constexpr (kCompares == 4)
    return stretchBits(b[0], b[1], b[2], b[3]);
  else
    return stretchBits(b[0], b[1]);
}

// Nonzero where x and y are not the same.
inline __m128i differ16(__m128i x, __m128i y, bool foldCase) {
  __m128i d = _mm_xor_si128(x, y);
  return foldCase ? _mm_andnot_si128(letterBits16(x), d) : d;
}

// x less CR: below kCrToCtrlZ only where x holds a byte from CR to Ctrl-Z, a filter for the two
// that has one byte range to test.
constexpr char kCrToCtrlZ = 0x1a - '\r' + 1;
inline __m128i fromCr16(__m128i x) {
  return _mm_sub_epi8(x, _mm_set1_epi8('\r'));
}

// A bit for each byte of m that is not zero: zero when all of them are.
inline uint32_t anyBits16(__m128i m) {
  return bits16(_mm_cmpeq_epi8(m, _mm_setzero_si128())) ^ 0xffff;
}

// A branchless popcount: a stretch holds LFs at random places, which a loop over them
// mispredicts, and POPCNT is not in every x86-64 processor. A stretch's mask is 32 bits on
// 32-bit x86 and 64 on x86-64.
[[maybe_unused]] inline int countBits(uint32_t m) {
  m -= (m >> 1) & 0x55555555u;
  m = (m & 0x33333333u) + ((m >> 2) & 0x33333333u);
  m = (m + (m >> 4)) & 0x0f0f0f0fu;
  return static_cast<int>((m * 0x01010101u) >> 24);
}
inline int countBits(uint64_t m) {
  m -= (m >> 1) & 0x5555555555555555u;
  m = (m & 0x3333333333333333u) + ((m >> 2) & 0x3333333333333333u);
  m = (m + (m >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<int>((m * 0x0101010101010101u) >> 56);
}

// The count in the low 64 bits of v, which a count below 2^32 takes: one move from a register.
inline size_t lowCount(__m128i v) {
#if defined(__x86_64__)
  return static_cast<size_t>(_mm_cvtsi128_si64(v));
#else
  return static_cast<size_t>(_mm_cvtsi128_si32(v));
#endif
}

// 16 zero bytes, then 16 of all ones: windows, the 16 bytes at kFromByte + 16 - p all ones from
// byte p on, for p from 0 to 16.
alignas(32) constexpr char kFromByte[32] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                            0,  0,  0,  0,  0,  -1, -1, -1, -1, -1, -1,
                                            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// The window from byte p on, loaded as it is: the compiler, which knows the table, would make
// a compare of it. Its address is the table's plus 16 less p, the negation of p kept from the
// compiler too, which would take it in two more steps.
inline __m128i bytesFrom(size_t p) {
  ptrdiff_t back = -static_cast<ptrdiff_t>(p);
  __asm__("" : "+r"(back));
  __m128i x = load16(kFromByte + 16 + back);
  __asm__("" : "+x"(x));
  return x;
}

// Nonzero where the 16 bytes at c, with their CR left out (crs, one at most), differ from those
// at l, without a branch. The bytes kept are those of c below the CR and those of c + 1 from it
// on; the last of them is then the next quarter's first, which is left out of the compare.
// Moves l past the bytes kept. Where the CR is comes from tzcnt, 16 without one; the bytes kept
// and the last byte's window, from its fifth bit, since a branch on it would go on a byte that
// lines put at random.
inline __m128i keptOfOneDiffer(const char* c, const char*& l, uint32_t crs, bool foldCase) {
  // 15 zero bytes, one of all ones, 16 zero bytes: at kLast + (p & 16), the last byte where a CR
  // is dropped (p below 16), none without one.
  alignas(32) static constexpr char kLast[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1};
  size_t p = static_cast<size_t>(lowestSetBit(size_t{crs} | 0x10000));  // a register's width
  size_t none = p & 16;
  __m128i x = load16(c);
  __m128i bytes = _mm_xor_si128(x, _mm_and_si128(_mm_xor_si128(x, load16(c + 1)), bytesFrom(p)));
  __m128i last = load16(kLast + none);
  __asm__("" : "+x"(last));
  __m128i differ = _mm_andnot_si128(last, differ16(bytes, load16(l), foldCase));
  l += 15 + (none >> 4);
  return differ;
}

// The same for two CRs or more (lines of some 14 characters or fewer), in registers, so that it
// reads nothing past c: the last CR is left out first, each byte above it moved down by one, so
// that the places of the CRs below it hold. The bytes moved in at the top are left out of the
// compare, as many as the CRs. Moves l past the bytes kept.
__attribute__((noinline)) __m128i keptOfAnyDiffer(const char* c, const char*& l, uint32_t crs,
                                                  bool foldCase) {
  __m128i x = load16(c);
  size_t kept = 16;
  for (; crs != 0; crs &= ~(uint32_t{1} << highestSetBit(crs)), --kept)
    x = _mm_xor_si128(x, _mm_and_si128(_mm_xor_si128(x, _mm_srli_si128(x, 1)),
                                       bytesFrom(static_cast<size_t>(highestSetBit(crs)))));
  __m128i differ = _mm_andnot_si128(bytesFrom(kept), differ16(x, load16(l), foldCase));
  l += kept;
  return differ;
}

struct Sse2Scan {
  static constexpr CrLf kCrLf = CrLf::shiftedVectors;
  static constexpr bool kDropsAllCrs = true;
  static constexpr bool kSameBlockBytes = true;
  static constexpr size_t kLongBlock = 0;
  static constexpr bool kEveryScan = true;
  static constexpr bool kTriesFirstStretch = true;
  using Mask = size_t;
  static constexpr size_t kStretch = 16 * kParts;
  static constexpr size_t kBlock = 256;  // four stretches, eight on 32-bit x86
  // Each byte lane counts the LFs of its column of the block.
  static_assert(kBlock / 16 <= 255, "the LF count of a lane fits in its byte");

  // A stretch that holds no difference, LF, CR or Ctrl-Z, the common one in a long line, is told
  // apart by one mask; the others have their masks made as well.
  static StretchMasks<Mask> compare(const char* one, const char* two, bool foldCase) {
    __m128i x[kParts], any = _mm_setzero_si128(), low = _mm_set1_epi8(-1);
    for (size_t k = 0; k < kParts; ++k) {
      x[k] = load16(one + 16 * k);
      any = _mm_or_si128(any, differ16(x[k], load16(two + 16 * k), foldCase));
      any = _mm_or_si128(any, _mm_cmpeq_epi8(x[k], _mm_set1_epi8('\n')));
      low = _mm_min_epu8(low, fromCr16(x[k]));
    }
    any = _mm_or_si128(any, _mm_cmpeq_epi8(_mm_min_epu8(low, _mm_set1_epi8(kCrToCtrlZ - 1)), low));
    if (!anyBits16(any)) return StretchMasks<Mask>{0, 0, 0};
    uint32_t same[kParts], lf[kParts], cr[kParts], ctrlZ[kParts];
    for (size_t k = 0; k < kParts; ++k) {
      same[k] = bits16(equal16(x[k], load16(two + 16 * k), foldCase));
      lf[k] = bits16(_mm_cmpeq_epi8(x[k], _mm_set1_epi8('\n')));
      cr[k] = bits16(_mm_cmpeq_epi8(x[k], _mm_set1_epi8('\r')));
      ctrlZ[k] = bits16(_mm_cmpeq_epi8(x[k], _mm_set1_epi8(0x1a)));
    }
    StretchMasks<Mask> m;
    m.stop = ~stretchBits(same) | stretchBits(ctrlZ);
    m.lf = stretchBits(lf);
    m.cr = stretchBits(cr);
    return m;
  }
  static Mask lineFeeds(const char* text) {
    uint32_t lf[kParts];
    for (size_t k = 0; k < kParts; ++k)
      lf[k] = bits16(_mm_cmpeq_epi8(load16(text + 16 * k), _mm_set1_epi8('\n')));
    return stretchBits(lf);
  }
  // The block's checks are made in vectors and tested once at its end: its differences or-ed
  // together, its LFs counted in byte lanes, and a filter for CR and Ctrl-Z that only a block
  // holding one of the bytes from CR to Ctrl-Z passes, which is then looked at again. The LFs
  // and the filter are taken from two, which holds the same LFs, CRs and Ctrl-Zs as one where the
  // block is the same: x is then free for the difference, and no vector needs a copy.
  static bool sameBlock(const char* one, const char* two, bool foldCase, BlockPieces& block) {
    __m128i differ = _mm_setzero_si128(), lfs = _mm_setzero_si128();
    __m128i low = _mm_set1_epi8(-1);  // the least byte less CR
    for (size_t k = 0; k < kBlock; k += 16) {
      __m128i x = load16(one + k), y = load16(two + k);
      differ = _mm_or_si128(differ, differ16(x, y, foldCase));
      lfs = _mm_sub_epi8(lfs, _mm_cmpeq_epi8(y, _mm_set1_epi8('\n')));
      low = _mm_min_epu8(low, fromCr16(y));
    }
    // Counted before the tests, so that the compiler keeps the count in the loop instead of
    // moving it behind them with the block's vectors kept for it.
    __m128i sums = _mm_sad_epu8(lfs, _mm_setzero_si128());
    block.lfs = lowCount(sums) + lowCount(_mm_unpackhi_epi64(sums, sums));
    block.cr = false;
    __m128i crToCtrlZ = _mm_cmpeq_epi8(_mm_min_epu8(low, _mm_set1_epi8(kCrToCtrlZ - 1)), low);
    if (anyBits16(_mm_or_si128(differ, crToCtrlZ)))
      return !anyBits16(differ) && crsWithoutCtrlZ(one, block.cr);
    return true;
  }
  // The block of the skip that leaves its pieces uncounted: the same and no Ctrl-Z, its
  // differences and Ctrl-Zs or-ed together and tested once. With foldCase, bytes that differ in
  // 0x20 alone are the same where x holds a letter (y then holds it in the other case): the other
  // bits of the differences go into one vector (differ), the 0x20 of those where x holds no
  // letter into a second (apart), which spares the letter test a mask of its own.
  static bool sameBlockBytes(const char* one, const char* two, bool foldCase) {
    __m128i differ = _mm_setzero_si128(), apart = _mm_setzero_si128();
    // Four compares to a turn of the loop: all sixteen at once kept more vectors than there are
    // registers, and those went to the stack.
#pragma GCC unroll 4
    for (size_t k = 0; k < kBlock; k += 16) {
      // The Ctrl-Z is looked for in x alone: a byte that differs stops the run anyway.
      __m128i x = load16(one + k);
      __m128i d = _mm_xor_si128(load16(two + k), x);
      if (foldCase) {  // differ keeps all but 0x20, d that where x holds no letter
        differ = _mm_or_si128(differ, d);
        d = _mm_andnot_si128(letters16(load16(one + k)), d);
      }
      apart = _mm_or_si128(apart, _mm_or_si128(d, _mm_cmpeq_epi8(x, _mm_set1_epi8(0x1a))));
    }
    if (foldCase) differ = _mm_andnot_si128(_mm_set1_epi8(0x20), differ);
    return !anyBits16(_mm_or_si128(differ, apart));
  }
  // For a block that holds a byte from CR to Ctrl-Z: false where it holds a Ctrl-Z, else
  // whether it holds a CR in cr. Out of line, so that the block's loop keeps no vector for it.
  __attribute__((noinline)) static bool crsWithoutCtrlZ(const char* block, bool& cr) {
    __m128i crs = _mm_setzero_si128(), ctrlZs = _mm_setzero_si128();
    for (size_t k = 0; k < kBlock; k += 16) {
      __m128i x = load16(block + k);
      crs = _mm_or_si128(crs, _mm_cmpeq_epi8(x, _mm_set1_epi8('\r')));
      ctrlZs = _mm_or_si128(ctrlZs, _mm_cmpeq_epi8(x, _mm_set1_epi8(0x1a)));
    }
    cr = anyBits16(crs) != 0;
    return !anyBits16(ctrlZs);
  }
  // A vector at a time from the block's end: in a long line the LF that a block holds is
  // often far from it.
  static size_t lastIn(const char* block, char c) {
    size_t k = kBlock;
    uint32_t m;
    do {
      k -= 16;
      m = bits16(_mm_cmpeq_epi8(load16(block + k), _mm_set1_epi8(c)));
    } while (m == 0);
    return k + static_cast<size_t>(highestSetBit(m)) + 1;
  }
  static int count(Mask m) {
    return countBits(m);
  }
  static_assert(kWideVector == 64, "four quarters of 16 bytes for a vector of crLfDroppedLines");
  // For the skip that leaves its pieces uncounted: whether the 64 bytes at c with every CR left
  // out are the same as the bytes at l, which hold no Ctrl-Z. A quarter with one CR at most
  // keeps its bytes by one blend; two CRs or more in a quarter (lines of some 14 characters or
  // fewer) take a blend for each, out of line.
  __attribute__((always_inline)) static KeptBytes dropAllCrs(const char* c, const char* l,
                                                             bool foldCase) {
    const char* const from = l;
    __m128i bad = _mm_setzero_si128();
    uint32_t crs[4];
#pragma GCC unroll 4
    for (size_t q = 0; q < 4; ++q) {
      __m128i x = load16(c + 16 * q);
      crs[q] = bits16(_mm_cmpeq_epi8(x, _mm_set1_epi8('\r')));
      bad = _mm_or_si128(bad, _mm_cmpeq_epi8(x, _mm_set1_epi8(0x1a)));
    }
#pragma GCC unroll 4
    for (size_t q = 0; q < 4; ++q) {
      bad = _mm_or_si128(bad, __builtin_expect((crs[q] & (crs[q] - 1)) == 0, 1)
                                  ? keptOfOneDiffer(c + 16 * q, l, crs[q], foldCase)
                                  : keptOfAnyDiffer(c + 16 * q, l, crs[q], foldCase));
    }
    return KeptBytes{static_cast<size_t>(l - from), !anyBits16(bad)};
  }
  static_assert(kVector == 32, "two compares for the masks of a vector");
  static uint32_t sameBytes(const char* a, const char* b, bool foldCase) {
    return same16(a, b, foldCase) | same16(a + 16, b + 16, foldCase) << 16;
  }
  static uint32_t bytesOf(const char* a, char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    return bits16(_mm_cmpeq_epi8(load16(a), wanted)) |
           bits16(_mm_cmpeq_epi8(load16(a + 16), wanted)) << 16;
  }
  // Each half of the vector with one LF at most, the common case, is looked at in vectors: the
  // bytes from its LF on are matched one byte further on in crText, the bytes before it in
  // place, and its LF needs a CR in place. Others take the masks of all three shifts, out of
  // line, so that the common case keeps no vector for them.
  __attribute__((always_inline)) static VectorLines crLfVector(const char* c, const char* l,
                                                               bool foldCase) {
    __m128i y0 = load16(l), y1 = load16(l + 16);
    // Kept from the compiler, which would otherwise hold them for the loop's own loads of the
    // same bytes where a vector has more LFs, and store them on every vector to do so.
    __asm__("" : "+x"(y0), "+x"(y1));
    __m128i lf0 = _mm_cmpeq_epi8(y0, _mm_set1_epi8('\n'));
    __m128i lf1 = _mm_cmpeq_epi8(y1, _mm_set1_epi8('\n'));
    uint32_t m0 = bits16(lf0), m1 = bits16(lf1);
    if (((m0 & (m0 - 1)) | (m1 & (m1 - 1))) != 0) return crLfByMasksOutOfLine(c, l, foldCase);
    size_t n0 = m0 != 0;
    __m128i good = _mm_and_si128(oneLfHalf(c, y0, lf0, m0, foldCase),
                                 oneLfHalf(c + 16 + n0, y1, lf1, m1, foldCase));
    __m128i ctrlZs = _mm_or_si128(_mm_cmpeq_epi8(y0, _mm_set1_epi8(0x1a)),
                                  _mm_cmpeq_epi8(y1, _mm_set1_epi8(0x1a)));
    // All ones when each byte is good: the loop asks no more of a vector with two LFs at most.
    uint32_t all = bits16(_mm_andnot_si128(ctrlZs, good)) | 0xffff0000u;
    return VectorLines{m0 | m1 << 16, all, n0 + (m1 != 0)};
  }
  __attribute__((noinline)) static VectorLines crLfByMasksOutOfLine(const char* c, const char* l,
                                                                    bool foldCase) {
    return crLfByMasks<Sse2Scan>(c, l, foldCase);
  }
  // All ones where the 16 bytes at y, with one LF at most (lfs, m), match those at c: in place
  // before the LF, one byte further on from it, with a CR in place of the LF.
  __attribute__((always_inline)) static __m128i oneLfHalf(const char* c, __m128i y, __m128i lfs,
                                                          uint32_t m, bool foldCase) {
    // All ones from the LF on (none without one): a window into a table, not made from its place.
    static const char kFromLf[32] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                     0,  0,  0,  0,  0,  -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    __m128i fromLf = load16(kFromLf + 16 - lowestSetBit(m | 0x10000));
    __m128i z0 = load16(c);
    __m128i match = _mm_xor_si128(_mm_and_si128(_mm_xor_si128(load16(c + 1), z0), fromLf), z0);
    __m128i lfWithoutCr = _mm_andnot_si128(_mm_cmpeq_epi8(z0, _mm_set1_epi8('\r')), lfs);
    return _mm_andnot_si128(lfWithoutCr, equal16(match, y, foldCase));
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
  static const char* findSpecial(const char* p, const char* limit) {
    for (; limit - p >= 16; p += 16) {
      __m128i x = load16(p);
      __m128i hit = _mm_or_si128(breaks16(x), _mm_cmpeq_epi8(x, _mm_setzero_si128()));
      if (uint32_t m = bits16(hit)) return p + lowestSetBit(m);
    }
    while (p < limit && *p != '\n' && *p != '\r' && *p != 0x1a && *p != '\0') ++p;
    return p;
  }
  static const char* findBreak(const char* p, const char* limit) {
    for (; limit - p >= 16; p += 16) {
      if (uint32_t m = bits16(breaks16(load16(p)))) return p + lowestSetBit(m);
    }
    while (p < limit && *p != '\n' && *p != '\r' && *p != 0x1a) ++p;
    return p;
  }
  static uint32_t differingBytes(const unsigned char* a, const unsigned char* b) {
    static_assert(kDiffBytes == 32, "two compares of 16 bytes");
    uint32_t same = bits16(_mm_cmpeq_epi8(load16(a), load16(b))) |
                    bits16(_mm_cmpeq_epi8(load16(a + 16), load16(b + 16))) << 16;
    return ~same;
  }
};

}  // namespace

DUET_SCAN_ENTRY_POINTS(sse2, Sse2Scan)
DUET_SCAN_EVERY_SCAN(sse2, Sse2Scan)
