// The AVX-512 form of the skip: one 64-byte compare for each stretch, its masks straight from
// the compare, and lines that end in CR LF against LF taken 64 bytes at a time, their CRs
// dropped by a compress. This file alone is compiled with AVX-512 BW and VBMI2, and is called
// only where the processor has them.
// The intrinsics' headers bring in the C library's stdlib.h for an aligned allocator that
// nothing here uses; their guards keep it out (GCC's, then Clang's).
#define _MM_MALLOC_H_INCLUDED
#define __MM_MALLOC_H
#include <immintrin.h>

#include "scan/cr_or_ctrl_z.h"
#include "scan/forms.h"
#include "scan/skip.h"

namespace {

inline __m512i load64(const void* p) {
  return _mm512_loadu_si512(p);
}
inline __m512i all(char c) {
  return _mm512_set1_epi8(c);
}
inline uint64_t bytesOf(__m512i x, char c) {
  return _mm512_cmpeq_epi8_mask(x, all(c));
}

// Where x and y are not the same: with foldCase, bytes that differ only in 0x20 are the same
// where x holds a letter, a-z or A-Z (y then holds the same letter in the other case).
inline uint64_t differ64(__m512i x, __m512i y, bool foldCase) {
  if (!foldCase) return _mm512_cmpneq_epi8_mask(x, y);
  // x | 0x20 less 'a': a-z, and so A-Z, fall on 0 to 25.
  __m512i moved = _mm512_sub_epi8(_mm512_or_si512(x, all(0x20)), all('a'));
  __mmask64 letters = _mm512_cmplt_epu8_mask(moved, all(26));
  // The bits that count: all of them, or all but 0x20 where x holds a letter.
  __m512i counted = _mm512_mask_blend_epi8(letters, all(-1), all(~0x20));
  return _mm512_test_epi8_mask(_mm512_xor_si512(x, y), counted);
}

// The differences of a block, or-ed in a vector at a time and tested once at its end: with
// foldCase, bytes that differ in 0x20 alone are the same where x holds a letter.
struct BlockDifferences {
  __m512i differ = _mm512_setzero_si512();    // a bit set: a difference
  __m512i differ20 = _mm512_setzero_si512();  // with foldCase, 0x20 set: one where no letter is
  // The differences d of x against the other side.
  void add(__m512i x, __m512i d, bool foldCase) {
    if (!foldCase) {
      differ = _mm512_or_si512(differ, d);
      return;
    }
    // x | 0x20 less 'a' is 0 to 25 for a letter; plus 0x66 with saturation, below 0x80 only
    // then. That top bit, moved to 0x20, lets 0x20 differ only where no letter is.
    __m512i moved = _mm512_sub_epi8(_mm512_or_si512(x, all(0x20)), all('a'));
    __m512i noLetter = _mm512_srli_epi16(_mm512_adds_epu8(moved, all(0x66)), 2);
    differ = _mm512_ternarylogic_epi64(differ, d, all(~0x20), 0xf8);  // a | (b & c)
    differ20 = _mm512_ternarylogic_epi64(differ20, d, noLetter, 0xf8);
  }
  // A bit for each byte that differs.
  uint64_t bytes(bool foldCase) const {
    __m512i all20 =
        foldCase ? _mm512_ternarylogic_epi64(differ, differ20, all(0x20), 0xf8) : differ;
    return _mm512_test_epi8_mask(all20, all20);
  }
};

struct Avx512Scan {
  static constexpr CrLf kCrLf = CrLf::dropCrs;
  static constexpr bool kDropsAllCrs = false;
  static constexpr bool kSameBlockBytes = true;
  static constexpr size_t kLongBlock = 0;
  static constexpr bool kEveryScan = false;  // SSE2's serve
  static constexpr bool kTriesFirstStretch = true;
  using Mask = uint64_t;
  static constexpr size_t kStretch = 64;
  static constexpr size_t kBlock = 4 * kStretch;

  // The block's checks are made on the bytes, in vectors, and turned into masks once at the
  // end: masks cost more here than the arithmetic.
  static bool sameBlock(const char* one, const char* two, bool foldCase, BlockPieces& block) {
    // The CR or Ctrl-Z by a byte's low four bits (cr_or_ctrl_z.h).
    const __m512i crOrCtrlZ = _mm512_set4_epi64(
        static_cast<int64_t>(kCrOrCtrlZHigh), static_cast<int64_t>(kCrOrCtrlZLow),
        static_cast<int64_t>(kCrOrCtrlZHigh), static_cast<int64_t>(kCrOrCtrlZLow));
    BlockDifferences differences;
    __m512i special = all(-1);  // a zero byte: a CR or a Ctrl-Z
    size_t lfs = 0;
    for (size_t k = 0; k < kBlock; k += 64) {
      __m512i x = load64(one + k);
      differences.add(x, _mm512_xor_si512(x, load64(two + k)), foldCase);
      special = _mm512_min_epu8(special, _mm512_xor_si512(_mm512_shuffle_epi8(crOrCtrlZ, x), x));
      lfs += static_cast<size_t>(_mm_popcnt_u64(bytesOf(x, '\n')));
    }
    if (differences.bytes(foldCase) != 0) return false;
    block.cr = _mm512_testn_epi8_mask(special, special) != 0;
    if (block.cr) {  // a CR, or a Ctrl-Z, which ends the run
      uint64_t ctrlZs = 0;
      for (size_t k = 0; k < kBlock; k += 64) ctrlZs |= bytesOf(load64(one + k), '\x1a');
      if (ctrlZs != 0) return false;
    }
    block.lfs = lfs;
    return true;
  }
  // The block of the skip that leaves its pieces uncounted: the same and no Ctrl-Z, checked in
  // vectors as sameBlock's differences are.
  static bool sameBlockBytes(const char* one, const char* two, bool foldCase) {
    BlockDifferences differences;
    __m512i ctrlZ = all(-1);  // a zero byte: a Ctrl-Z
    for (size_t k = 0; k < kBlock; k += 64) {
      __m512i x = load64(one + k);
      differences.add(x, _mm512_xor_si512(x, load64(two + k)), foldCase);
      ctrlZ = _mm512_min_epu8(ctrlZ, _mm512_xor_si512(x, all('\x1a')));
    }
    return (differences.bytes(foldCase) | _mm512_testn_epi8_mask(ctrlZ, ctrlZ)) == 0;
  }
  static size_t lastIn(const char* block, char c) {
    size_t k = kBlock;
    uint64_t m;
    do {
      k -= 64;
      m = bytesOf(load64(block + k), c);
    } while (m == 0);
    return k + static_cast<size_t>(highestSetBit(m)) + 1;
  }
  static StretchMasks<Mask> compare(const char* one, const char* two, bool foldCase) {
    __m512i x = load64(one);
    StretchMasks<Mask> m;
    m.stop = differ64(x, load64(two), foldCase) | bytesOf(x, '\x1a');
    m.lf = bytesOf(x, '\n');
    m.cr = bytesOf(x, '\r');
    return m;
  }
  static Mask lineFeeds(const char* text) { return bytesOf(load64(text), '\n'); }
  static int count(Mask m) { return static_cast<int>(_mm_popcnt_u64(m)); }

  static_assert(kWideVector == 64, "one compare for a vector of crLfDropped");
  // Whether the 64 bytes at c hold no Ctrl-Z, an LF after each CR and a CR before each LF but
  // one in their first byte, and with their CRs left out are the same as the bytes at l.
  static DroppedCrs dropCrs(const char* c, const char* l, bool foldCase) {
    __m512i x = load64(c), y = load64(l);
    uint64_t crs = bytesOf(x, '\r');
    uint64_t lfsAfter = bytesOf(load64(c + 1), '\n');
    // The bytes behind those kept are y's own, so that only those kept can differ.
    __m512i kept = _mm512_mask_compress_epi8(y, ~crs, x);
    uint64_t bad = (crs ^ lfsAfter) | bytesOf(x, '\x1a') | differ64(kept, y, foldCase);
    return DroppedCrs{crs, bad == 0};
  }
  // kDropBlock vectors in a row, each as dropCrs would take it without folding case, with the
  // masks' checks made on the bytes and tested once at the end.
  static bool dropCrsBlock(const char* c, const char* l, uint64_t (&crs)[kDropBlock]) {
    __m512i nonzero = _mm512_setzero_si512();  // a byte not zero: a difference, or a CR without LF
    __m512i low = all(-1);                     // a zero byte: an LF without CR, or a Ctrl-Z
    for (size_t k = 0; k < kDropBlock; ++k) {
      __m512i x = load64(c), y = load64(l);
      uint64_t m = bytesOf(x, '\r');
      crs[k] = m;
      // The bytes behind those kept are y's own, so that only those kept can differ (and a
      // compress that fills them so is quicker here than one that zeroes them).
      __m512i kept = _mm512_mask_compress_epi8(y, ~m, x);
      __m512i beforeLf = _mm512_xor_si512(load64(c + 1), all('\n'));  // zero before an LF
      __m512i notCr = _mm512_mask_mov_epi8(beforeLf, m, all(-1));
      low = _mm512_min_epu8(low, _mm512_min_epu8(notCr, _mm512_xor_si512(x, all('\x1a'))));
      nonzero = _mm512_ternarylogic_epi64(nonzero, _mm512_maskz_mov_epi8(m, beforeLf),
                                          _mm512_xor_si512(kept, y), 0xfe);  // a | b | c
      c += 64;
      l += 64 - _mm_popcnt_u64(m);
    }
    return (_mm512_test_epi8_mask(nonzero, nonzero) | _mm512_testn_epi8_mask(low, low)) == 0;
  }
};

}  // namespace

DUET_SCAN_ENTRY_POINTS(avx512, Avx512Scan)
