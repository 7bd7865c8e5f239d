// The AVX2 form of the skip: 32 bytes a compare, two for each 64-byte stretch. This file alone
// is compiled with -mavx2, and is called only where the processor has AVX2 (on x86-64 and on
// 32-bit x86 alike).
// The intrinsics' headers bring in the C library's stdlib.h for an aligned allocator that
// nothing here uses; their guards keep it out (GCC's, then Clang's).
#define _MM_MALLOC_H_INCLUDED
#define __MM_MALLOC_H
#include <immintrin.h>

#include "scan/cr_or_ctrl_z.h"
#include "scan/forms.h"
#include "scan/skip.h"

namespace {

// The bit operations on the 64-bit masks of a stretch: one instruction each on x86-64, and on
// 32-bit x86 a few on the two halves.
#if defined(__x86_64__)
inline uint64_t clearLowest(uint64_t m) {
  return _blsr_u64(m);
}
inline uint64_t trailingZeros(uint64_t m) {  // 64 where none is set
  return _tzcnt_u64(m);
}
inline size_t bitCount(uint64_t m) {
  return static_cast<size_t>(_mm_popcnt_u64(m));
}
inline size_t laneSum(__m128i v) {  // the sum of its two 64-bit lanes
  return static_cast<size_t>(_mm_cvtsi128_si64(v) + _mm_extract_epi64(v, 1));
}
#else
inline uint64_t clearLowest(uint64_t m) {
  return m & (m - 1);
}
inline uint64_t trailingZeros(uint64_t m) {
  uint32_t low = static_cast<uint32_t>(m);
  return low != 0 ? _tzcnt_u32(low) : 32 + _tzcnt_u32(static_cast<uint32_t>(m >> 32));
}
inline size_t bitCount(uint64_t m) {
  return static_cast<size_t>(_mm_popcnt_u32(static_cast<uint32_t>(m)) +
                             _mm_popcnt_u32(static_cast<uint32_t>(m >> 32)));
}
inline size_t laneSum(__m128i v) {  // the sums of a block's LFs are below 2^32
  return static_cast<size_t>(_mm_cvtsi128_si32(v) + _mm_extract_epi32(v, 2));
}
#endif

inline __m256i load32(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
inline uint64_t bits32(__m256i v) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(v));
}

// All ones where x holds a letter, a-z or A-Z.
inline __m256i letters32(__m256i x) {
  // x | 0x20 moved by 128 - 'a': a-z, and so A-Z, fall on -128 to -103.
  __m256i moved = _mm256_add_epi8(_mm256_or_si256(x, _mm256_set1_epi8(0x20)),
                                  _mm256_set1_epi8(static_cast<char>(128 - 'a')));
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(-128 + 26), moved);
}

// 0x20 where x holds a letter, a-z or A-Z; zero elsewhere. Or-ed into both sides, it makes the
// two cases of a letter the same and leaves every other byte as it is.
inline __m256i letterBits32(__m256i x) {
  return _mm256_and_si256(letters32(x), _mm256_set1_epi8(0x20));
}

// All ones where x and y are the same: equal, or with foldCase the same letter in either case.
inline __m256i equal32(__m256i x, __m256i y, bool foldCase) {
  if (!foldCase) return _mm256_cmpeq_epi8(x, y);
  __m256i m = letterBits32(x);
  return _mm256_cmpeq_epi8(_mm256_or_si256(x, m), _mm256_or_si256(y, m));
}

// Nonzero where x and y are not the same.
inline __m256i differ32(__m256i x, __m256i y, bool foldCase) {
  __m256i d = _mm256_xor_si256(x, y);
  return foldCase ? _mm256_andnot_si256(letterBits32(x), d) : d;
}

// All ones where x holds a CR or a Ctrl-Z (cr_or_ctrl_z.h).
inline __m256i crOrCtrlZ32(__m256i x) {
  const __m256i table =
      _mm256_set_epi64x(static_cast<int64_t>(kCrOrCtrlZHigh), static_cast<int64_t>(kCrOrCtrlZLow),
                        static_cast<int64_t>(kCrOrCtrlZHigh), static_cast<int64_t>(kCrOrCtrlZLow));
  return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, x), x);
}

// 64 zero bytes, then 64 of all ones: windows, the 32 bytes at kFromByte + 64 - p all ones
// from byte p on, for p from 0 to 64.
alignas(64) constexpr char kFromByte[128] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// The windows from byte p on of a 64-byte vector: its low 32 bytes at windowAt(p), the high
// 32 bytes behind them.
inline const char* windowAt(uint64_t p) {
  // The table's address plus 64 less p: kept from the compiler, which would otherwise take
  // 64 - p and the address in two more steps than the negation and the load.
  ptrdiff_t back = -static_cast<ptrdiff_t>(p);
  __asm__("" : "+r"(back));
  return kFromByte + 64 + back;
}
// A window loaded as it is: the compiler, which knows the table, would make a compare of each.
inline __m256i window(const char* w) {
  __m256i x = load32(w);
  __asm__("" : "+x"(x));
  return x;
}
inline __m256i bytesFrom(uint64_t p) {
  return window(windowAt(p));
}

// Nonzero where the 64 bytes at c, with CRs crs, kCrs at most, left out, differ from those at
// l, without a branch. Where the CR k (from 0) is at p (64 where there is none), byte j of what
// is kept is byte j of c + k + 1 from p - k on, and below the first CR byte j of c: kCrs blends
// for each half of it, their windows at p - k (64 where there is no such CR: tzcnt of the CRs
// from k on, moved down by k, is then 64 too). The last bytes kept, as many as the CRs, are
// those of the next vector with their own CRs: they are left out of the compare, and the next
// vector compares those bytes of l itself. Compared here, they could make no wrong "same": up to
// the first CR among them they are the bytes that the next vector keeps too, and a CR there is
// one that it drops, which then compares the LF behind it with the byte of l that this one
// compares with the CR. But a valid vector would fail wherever the next begins with a CR.
template <int kCrs>
inline __m256i keptOfFewDiffer(const char* c, const char* l, uint64_t crs, bool foldCase) {
  __m256i low = load32(c), high = load32(c + 32);
  uint64_t left = crs;  // the CRs from k on
  for (int k = 0; k < kCrs; ++k, left = clearLowest(left)) {
    // tzcnt gives 64 where no bit is set, without a branch.
    const char* w = windowAt(trailingZeros(left >> k));
    low = _mm256_blendv_epi8(low, load32(c + k + 1), window(w));
    high = _mm256_blendv_epi8(high, load32(c + 32 + k + 1), window(w + 32));
  }
  __m256i past = load32(kFromByte + 32 + bitCount(crs));  // from byte 32 less the CRs on
  return _mm256_or_si256(differ32(low, load32(l), foldCase),
                         _mm256_andnot_si256(past, differ32(high, load32(l + 32), foldCase)));
}
// The 32 bytes at h with their CRs left out, any number of them, for lines of a few
// characters: the last CR is left out first, each byte above it moved down by one, so that the
// places of the CRs below it hold. The bytes moved in at the top are zero. In registers, so
// that it reads nothing past h.
__attribute__((noinline)) __m256i keptOfAny(const char* h, uint32_t crs) {
  __m256i x = load32(h);
  for (; crs != 0; crs &= ~(uint32_t{1} << highestSetBit(crs))) {
    // x moved down by one byte, across the two lanes: byte j is x's byte j + 1.
    __m256i down = _mm256_alignr_epi8(_mm256_permute2x128_si256(x, x, 0x81), x, 1);
    x = _mm256_blendv_epi8(x, down, bytesFrom(static_cast<uint64_t>(highestSetBit(crs))));
  }
  return x;
}
// The same as keptOfFewDiffer for any number of CRs, half by half; the bytes kept of each are
// compared in the first 32 less its CRs alone, as there.
__attribute__((noinline)) __m256i keptOfAnyDiffer(const char* c, const char* l, uint64_t crs,
                                                  bool foldCase) {
  uint32_t low = static_cast<uint32_t>(crs), high = static_cast<uint32_t>(crs >> 32);
  size_t lowCount = static_cast<size_t>(_mm_popcnt_u32(low));
  __m256i bad = _mm256_andnot_si256(load32(kFromByte + 32 + lowCount),
                                    differ32(keptOfAny(c, low), load32(l), foldCase));
  __m256i pastHigh = load32(kFromByte + 32 + _mm_popcnt_u32(high));
  return _mm256_or_si256(
      bad, _mm256_andnot_si256(
               pastHigh, differ32(keptOfAny(c + 32, high), load32(l + 32 - lowCount), foldCase)));
}

// For three CRs or more: the blends for three, or the way for any number, out of line, so that
// the common case of two at most keeps no vector for them.
__attribute__((noinline)) __m256i keptOfMoreDiffer(const char* c, const char* l, uint64_t crs,
                                                   bool foldCase) {
  return clearLowest(clearLowest(clearLowest(crs))) == 0 ? keptOfFewDiffer<3>(c, l, crs, foldCase)
                                                         : keptOfAnyDiffer(c, l, crs, foldCase);
}

struct Avx2Scan {
  static constexpr CrLf kCrLf = CrLf::shiftedVectors;
  static constexpr bool kDropsAllCrs = true;
  static constexpr bool kSameBlockBytes = true;
  static constexpr size_t kLongBlock = 0;
  static constexpr bool kEveryScan = false;  // SSE2's serve
  static constexpr bool kTriesFirstStretch = true;
  using Mask = uint64_t;
  static constexpr size_t kStretch = 64;
  static constexpr size_t kBlock = 4 * kStretch;
  // Each byte lane counts the LFs of its column of the block.
  static_assert(kBlock / 32 <= 255, "the LF count of a lane fits in its byte");

  static bool sameBlock(const char* one, const char* two, bool foldCase, BlockPieces& block) {
    const __m256i lf = _mm256_set1_epi8('\n');
    __m256i differ = _mm256_setzero_si256(), specials = _mm256_setzero_si256();
    __m256i lfs = _mm256_setzero_si256();
    for (size_t k = 0; k < kBlock; k += 32) {
      __m256i x = load32(one + k);
      differ = _mm256_or_si256(differ, differ32(x, load32(two + k), foldCase));
      specials = _mm256_or_si256(specials, crOrCtrlZ32(x));
      lfs = _mm256_sub_epi8(lfs, _mm256_cmpeq_epi8(x, lf));
    }
    if (!_mm256_testz_si256(differ, differ)) return false;
    block.cr = !_mm256_testz_si256(specials, specials);
    if (block.cr) {  // a CR, or a Ctrl-Z, which ends the run
      __m256i ctrlZs = _mm256_setzero_si256();
      for (size_t k = 0; k < kBlock; k += 32)
        ctrlZs =
            _mm256_or_si256(ctrlZs, _mm256_cmpeq_epi8(load32(one + k), _mm256_set1_epi8(0x1a)));
      if (!_mm256_testz_si256(ctrlZs, ctrlZs)) return false;
    }
    __m256i sums = _mm256_sad_epu8(lfs, _mm256_setzero_si256());
    __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    block.lfs = laneSum(half);
    return true;
  }
  // The block of the skip that leaves its pieces uncounted: the same and no Ctrl-Z, its
  // differences and Ctrl-Zs or-ed together and tested once. With foldCase, bytes that differ in
  // 0x20 alone are the same where x holds a letter (y then holds it in the other case): the other
  // bits of the differences go into one vector, the 0x20 of those where x holds no letter into a
  // second, which spares the letter test a mask of its own.
  static bool sameBlockBytes(const char* one, const char* two, bool foldCase) {
    __m256i differ = _mm256_setzero_si256(), apart = _mm256_setzero_si256();
    for (size_t k = 0; k < kBlock; k += 32) {
      __m256i x = load32(one + k), y = load32(two + k);
      __m256i d = _mm256_xor_si256(x, y);
      __m256i ctrlZ = _mm256_cmpeq_epi8(y, _mm256_set1_epi8(0x1a));
      if (!foldCase) {
        differ = _mm256_or_si256(differ, _mm256_or_si256(d, ctrlZ));
      } else {
        differ = _mm256_or_si256(differ, d);
        apart =
            _mm256_or_si256(apart, _mm256_or_si256(_mm256_andnot_si256(letters32(x), d), ctrlZ));
      }
    }
    if (foldCase)
      differ = _mm256_or_si256(_mm256_andnot_si256(_mm256_set1_epi8(0x20), differ), apart);
    return _mm256_testz_si256(differ, differ);
  }
  static size_t lastIn(const char* block, char c) {
    const __m256i wanted = _mm256_set1_epi8(c);
    size_t k = kBlock;
    uint64_t m;
    do {
      k -= 32;
      m = bits32(_mm256_cmpeq_epi8(load32(block + k), wanted));
    } while (m == 0);
    return k + static_cast<size_t>(highestSetBit(m)) + 1;
  }
  static StretchMasks<Mask> compare(const char* one, const char* two, bool foldCase) {
    __m256i x0 = load32(one), x1 = load32(one + 32);
    __m256i eq0 = equal32(x0, load32(two), foldCase);
    __m256i eq1 = equal32(x1, load32(two + 32), foldCase);
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r');
    const __m256i ctrlZ = _mm256_set1_epi8(0x1a);
    // A Ctrl-Z stops the run like a difference: it clears its byte's bit in the equal mask.
    __m256i keep0 = _mm256_andnot_si256(_mm256_cmpeq_epi8(x0, ctrlZ), eq0);
    __m256i keep1 = _mm256_andnot_si256(_mm256_cmpeq_epi8(x1, ctrlZ), eq1);
    StretchMasks<Mask> m;
    m.stop = ~(bits32(keep0) | bits32(keep1) << 32);
    m.lf = bits32(_mm256_cmpeq_epi8(x0, lf)) | bits32(_mm256_cmpeq_epi8(x1, lf)) << 32;
    m.cr = bits32(_mm256_cmpeq_epi8(x0, cr)) | bits32(_mm256_cmpeq_epi8(x1, cr)) << 32;
    return m;
  }
  static Mask lineFeeds(const char* text) {
    const __m256i lf = _mm256_set1_epi8('\n');
    uint64_t low = bits32(_mm256_cmpeq_epi8(load32(text), lf));
    uint64_t high = bits32(_mm256_cmpeq_epi8(load32(text + 32), lf));
    return low | high << 32;
  }
  static int count(Mask m) { return static_cast<int>(bitCount(m)); }
  static_assert(kWideVector == 64, "two halves of 32 bytes for a vector of crLfDroppedLines");
  // For the skip that leaves its pieces uncounted: whether the 64 bytes at c with every CR left
  // out are the same as the bytes at l, which hold no Ctrl-Z. Two CRs at most, nearly every
  // vector of lines of some 30 characters or more, take two blends for each half; three or more
  // the ways out of line.
  static KeptBytes dropAllCrs(const char* c, const char* l, bool foldCase) {
    const __m256i cr = _mm256_set1_epi8('\r'), ctrlZ = _mm256_set1_epi8(0x1a);
    uint64_t crs = bits32(_mm256_cmpeq_epi8(load32(c), cr)) |
                   bits32(_mm256_cmpeq_epi8(load32(c + 32), cr)) << 32;
    __m256i bad = __builtin_expect(clearLowest(clearLowest(crs)) == 0, 1)
                      ? keptOfFewDiffer<2>(c, l, crs, foldCase)
                      : keptOfMoreDiffer(c, l, crs, foldCase);
    bad = _mm256_or_si256(bad, _mm256_or_si256(_mm256_cmpeq_epi8(load32(l), ctrlZ),
                                               _mm256_cmpeq_epi8(load32(l + 32), ctrlZ)));
    return KeptBytes{64 - static_cast<size_t>(bitCount(crs)), _mm256_testz_si256(bad, bad) != 0};
  }
  static_assert(kVector == 32, "one compare for the masks of a vector");
  static uint32_t sameBytes(const char* a, const char* b, bool foldCase) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(equal32(load32(a), load32(b), foldCase)));
  }
  // With two LFs at most, where they are says which shift of crText each byte of the vector
  // at l is compared with, and which shift must hold a CR where the vector holds an LF.
  static VectorLines crLfVector(const char* c, const char* l, bool foldCase) {
    __m256i y = load32(l);
    __m256i lfs = _mm256_cmpeq_epi8(y, _mm256_set1_epi8('\n'));
    uint32_t lfBits = static_cast<uint32_t>(_mm256_movemask_epi8(lfs));
    uint32_t rest = lfBits & (lfBits - 1);
    // Where the first and the second LF are, 32 for none.
    int first = lowestSetBit(uint64_t{lfBits} | uint64_t{1} << 32);
    int second = lowestSetBit(uint64_t{rest} | uint64_t{1} << 32);
    const __m256i offsets = _mm256_setr_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                             17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                             31, 32);  // one more than each byte's offset
    __m256i pastOne = _mm256_cmpgt_epi8(offsets, _mm256_set1_epi8(static_cast<char>(first)));
    __m256i pastTwo = _mm256_cmpgt_epi8(offsets, _mm256_set1_epi8(static_cast<char>(second)));
    __m256i z0 = load32(c), z1 = load32(c + 1), z2 = load32(c + 2);
    __m256i match = _mm256_blendv_epi8(_mm256_blendv_epi8(z0, z1, pastOne), z2, pastTwo);
    __m256i before = _mm256_blendv_epi8(z0, z1, pastTwo);
    __m256i lfWithoutCr =
        _mm256_andnot_si256(_mm256_cmpeq_epi8(before, _mm256_set1_epi8('\r')), lfs);
    __m256i bad = _mm256_or_si256(lfWithoutCr, _mm256_cmpeq_epi8(y, _mm256_set1_epi8(0x1a)));
    __m256i good = _mm256_andnot_si256(bad, equal32(match, y, foldCase));
    size_t count = static_cast<size_t>(_mm_popcnt_u32(lfBits));
    return VectorLines{lfBits, static_cast<uint32_t>(_mm256_movemask_epi8(good)), count};
  }
  static uint32_t sameBehindCr(const char* a, const char* b, bool foldCase) {
    __m256i y = load32(b);
    __m256i lfWithoutCr = _mm256_andnot_si256(_mm256_cmpeq_epi8(load32(a), _mm256_set1_epi8('\r')),
                                              _mm256_cmpeq_epi8(y, _mm256_set1_epi8('\n')));
    return static_cast<uint32_t>(_mm256_movemask_epi8(
        _mm256_andnot_si256(lfWithoutCr, equal32(load32(a + 1), y, foldCase))));
  }
  static uint32_t bytesOf(const char* a, char c) {
    return static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(load32(a), _mm256_set1_epi8(c))));
  }
};

}  // namespace

DUET_SCAN_ENTRY_POINTS(avx2, Avx2Scan)
