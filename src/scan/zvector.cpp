// The scans in the vector facility of IBM Z (the z13 and later, asked of the processor): 16
// bytes a register, four of them for each 64-byte stretch of the skip. A block of 256 bytes is
// checked in registers and tested once; a stretch makes its masks only when one test says it
// holds something; lines that end in CR LF against LF go 64 bytes of the CR LF side at a time,
// the CR of each register dropped by one select (a register with more, out of line, by one for
// each). The other scans are the words' (its line says so): a binary comparison, which never
// asks the processor, keeps their direct calls.
//
// What holds everywhere below:
// - A register's element 0 is the byte at the lowest address, on a big-endian processor as on
//   any: a load, a compare, a select and a permute work in memory order, and only a value moved
//   to a general register is big-endian. A mask is made in registers, bit i for byte i, and then
//   moved (bitsOf), so that its bytes' order is set once, there.
// - The facility has no instruction that gathers a bit from each byte (the z14's bit permute is
//   not asked for). bitsOf adds up weighted bytes in words instead (sum across a word), packs the
//   words' sums into bytes and pairs those by a carry-less multiply: 14 instructions for the 64
//   bytes of a stretch.
// - The string instructions of the facility find a byte of a set (find any element equal) and
//   the first of a byte (find element equal) in one instruction, and tell the letters apart by
//   two ranges (string range compare).
#include <vecintrin.h>

#include "scan/forms.h"
#include "scan/skip.h"

namespace {

using Bytes = __vector unsigned char;
using Halves = __vector unsigned short;
using Words = __vector unsigned int;
using Doubles = __vector unsigned long long;

inline Bytes load16(const char* p) {
  return vec_xl(0, reinterpret_cast<const unsigned char*>(p));
}
inline Bytes splat(char c) {
  return vec_splats(static_cast<unsigned char>(c));
}
inline Bytes zeros() {
  return vec_splats(static_cast<unsigned char>(0));
}
// A register of another type (a compare's, a sum's) as its bytes.
template <typename Vector>
inline Bytes bytes(Vector v) {
  return reinterpret_cast<Bytes>(v);
}
inline bool anySet(Bytes v) {
  return !vec_all_eq(v, zeros());
}
// The byte at element 7, where the string instructions put the index they find (16: none).
inline size_t indexOf(Bytes found) {
  return vec_extract(found, 7);
}

// v, which the compiler must then keep in a register: it would make a constant anew, or spill
// it, in every one of a loop's steps.
inline Bytes inRegister(Bytes v) {
  __asm__("" : "+v"(v));
  return v;
}

// All ones where x holds c.
inline Bytes bytesOf16(Bytes x, char c) {
  return bytes(vec_cmpeq(x, splat(c)));
}

// The set of find any element equal fills all 16 bytes.
constexpr Bytes kCrOrCtrlZ = {'\r', 0x1a, '\r', 0x1a, '\r', 0x1a, '\r', 0x1a,
                              '\r', 0x1a, '\r', 0x1a, '\r', 0x1a, '\r', 0x1a};

// The ranges A-Z and a-z, each from its first byte (equal or greater) to its last (equal or
// less), four times over.
constexpr Bytes kLetterRanges = {'A', 'Z', 'a', 'z', 'A', 'Z', 'a', 'z',
                                 'A', 'Z', 'a', 'z', 'A', 'Z', 'a', 'z'};
constexpr unsigned char kFrom = 0x80 | 0x20, kUpTo = 0x80 | 0x40;  // equal or greater; or less
constexpr Bytes kLetterBounds = {kFrom, kUpTo, kFrom, kUpTo, kFrom, kUpTo, kFrom, kUpTo,
                                 kFrom, kUpTo, kFrom, kUpTo, kFrom, kUpTo, kFrom, kUpTo};

// All ones where x holds a letter, A-Z or a-z.
inline Bytes letters16(Bytes x) {
  return bytes(vec_cmprg(x, kLetterRanges, kLetterBounds));
}

// Nonzero where x and y are not the same: not equal, or with foldCase not the same letter in
// either case. A letter's two cases differ in 0x20 alone, which is then cleared.
inline Bytes differ16(Bytes x, Bytes y, bool foldCase) {
  Bytes d = vec_xor(x, y);
  if (!foldCase) return d;
  return vec_andc(d, vec_and(letters16(x), splat(0x20)));
}

// Bits from bytes that are all ones or zero. Each byte is weighted by its place in a word (1,
// 2, 4, 8), the words summed across (each sum a nibble, bit t for the word's byte t), the sums
// packed into bytes, and the bytes paired by a carry-less multiply, which places the second's
// nibble above the first's: byte i of the result, i below 8, holds the bits of bytes 8 i to
// 8 i + 7, the first lowest. Their order is set when the result is moved (bitsOf).
constexpr Bytes kPlaceInWord = {1, 2, 4, 8, 1, 2, 4, 8, 1, 2, 4, 8, 1, 2, 4, 8};
constexpr Bytes kSecondNibble = {1, 16, 1, 16, 1, 16, 1, 16, 1, 16, 1, 16, 1, 16, 1, 16};
inline Words nibblesOfWords(Bytes m) {
  return vec_sum4(vec_and(m, kPlaceInWord), zeros());
}
// The 64 bytes of a, b, c and d: the bits of bytes 8 i to 8 i + 7 in the low byte of halfword i.
inline Halves bitBytes(Bytes a, Bytes b, Bytes c, Bytes d) {
  Halves ab = vec_pack(nibblesOfWords(a), nibblesOfWords(b));
  Halves cd = vec_pack(nibblesOfWords(c), nibblesOfWords(d));
  return vec_gfmsum(vec_pack(ab, cd), kSecondNibble);
}
// The low bytes of the halfwords of two results of bitBytes, as two big-endian doublewords,
// the bits of the first halfword lowest: the mask of the first in element 0, the second's in 1.
constexpr Bytes kMaskOrder = {15, 13, 11, 9, 7, 5, 3, 1, 31, 29, 27, 25, 23, 21, 19, 17};
inline Doubles masksOf(Halves first, Halves second) {
  return reinterpret_cast<Doubles>(vec_perm(bytes(first), bytes(second), kMaskOrder));
}

// Bit i set where byte i of the 64 bytes of m (each all ones or zero) is all ones.
inline uint64_t bitsOf(const Bytes (&m)[4]) {
  Halves b = bitBytes(m[0], m[1], m[2], m[3]);
  return vec_extract(masksOf(b, b), 0);
}
// Byte j is j + 1, to tell the bytes from a place on: those where it is above the place.
constexpr Bytes kPlacesPlusOne = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// All ones for the bytes from byte p on (p from 0 to 16), in element 7 of at.
inline Bytes bytesFromIndex(Bytes at) {
  return bytes(vec_cmpgt(kPlacesPlusOne, vec_splat(at, 7)));
}
// All ones for the bytes from byte n on.
inline Bytes bytesFrom(size_t n) {
  return bytes(vec_cmpgt(kPlacesPlusOne, vec_splats(static_cast<unsigned char>(n))));
}

struct ZScan {
  static constexpr CrLf kCrLf = CrLf::dropCrs;
  static constexpr bool kDropsAllCrs = true;
  static constexpr bool kSameBlockBytes = true;
  static constexpr size_t kLongBlock = 0;
  static constexpr bool kEveryScan = false;
  // Straight into the whole loop: the first stretch on its own, which a call seldom ends in, is
  // then compared twice (measured: 6 % more on numbered lines, one in ten changed).
  static constexpr bool kTriesFirstStretch = false;
  using Mask = uint64_t;
  static constexpr size_t kStretch = 64;
  static constexpr size_t kBlock = 4 * kStretch;
  // Each byte lane counts the LFs of its column of the block.
  static_assert(kBlock / 16 <= 255, "the LF count of a lane fits in its byte");

  // A stretch that holds no difference, LF, CR or Ctrl-Z, the common one in a long line, is
  // told apart by one test, and one that holds LFs alone, the common one in short lines, by a
  // second; only the others have all their masks made.
  static StretchMasks<Mask> compare(const char* one, const char* two, bool foldCase) {
    Bytes x[4], d[4], lf[4], lfs = zeros(), rare = zeros();
    for (size_t k = 0; k < 4; ++k) {
      x[k] = load16(one + 16 * k);
      d[k] = differ16(x[k], load16(two + 16 * k), foldCase);
      lf[k] = bytesOf16(x[k], '\n');
      lfs = vec_or(lfs, lf[k]);
      rare = vec_or(rare, vec_or(d[k], bytes(vec_find_any_eq(x[k], kCrOrCtrlZ))));
    }
    if (!anySet(vec_or(lfs, rare))) return StretchMasks<Mask>{0, 0, 0};
    Mask lfMask = bitsOf(lf);
    if (!anySet(rare)) return StretchMasks<Mask>{0, lfMask, 0};
    Bytes stop[4], cr[4];
    for (size_t k = 0; k < 4; ++k) {
      // A Ctrl-Z stops the run like a difference.
      stop[k] = vec_or(bytes(vec_cmpgt(d[k], zeros())), bytesOf16(x[k], 0x1a));
      cr[k] = bytesOf16(x[k], '\r');
    }
    return StretchMasks<Mask>{bitsOf(stop), lfMask, bitsOf(cr)};
  }
  static Mask lineFeeds(const char* text) {
    Bytes lf[4];
    for (size_t k = 0; k < 4; ++k) lf[k] = bytesOf16(load16(text + 16 * k), '\n');
    return bitsOf(lf);
  }
  // The block's checks are made in registers and tested once at its end: its differences or-ed
  // together, its LFs counted in byte lanes, its CRs and Ctrl-Zs found together, a block that
  // holds one looked at again. They are taken from two, which holds the same LFs, CRs and
  // Ctrl-Zs as one where the block is the same.
  static bool sameBlock(const char* one, const char* two, bool foldCase, BlockPieces& block) {
    Bytes differ = zeros(), lfs = zeros(), crOrCtrlZ = zeros();
    for (size_t k = 0; k < kBlock; k += 16) {
      Bytes x = load16(one + k), y = load16(two + k);
      differ = vec_or(differ, differ16(x, y, foldCase));
      lfs -= bytesOf16(y, '\n');
      crOrCtrlZ = vec_or(crOrCtrlZ, bytes(vec_find_any_eq(y, kCrOrCtrlZ)));
    }
    Words sums = vec_sum4(lfs, zeros());
    block.lfs = static_cast<size_t>(vec_extract(
        reinterpret_cast<Doubles>(vec_sum_u128(sums, reinterpret_cast<Words>(zeros()))), 1));
    block.cr = false;
    if (anySet(vec_or(differ, crOrCtrlZ))) return !anySet(differ) && crsWithoutCtrlZ(one, block.cr);
    return true;
  }
  // For a block that holds a CR or a Ctrl-Z: false where it holds a Ctrl-Z, else whether it
  // holds a CR in cr. Out of line, so that the block's loop keeps no register for it.
  __attribute__((noinline)) static bool crsWithoutCtrlZ(const char* block, bool& cr) {
    Bytes crs = zeros(), ctrlZs = zeros();
    for (size_t k = 0; k < kBlock; k += 16) {
      Bytes x = load16(block + k);
      crs = vec_or(crs, bytesOf16(x, '\r'));
      ctrlZs = vec_or(ctrlZs, bytesOf16(x, 0x1a));
    }
    cr = anySet(crs);
    return !anySet(ctrlZs);
  }
  // The block of the skip that leaves its pieces uncounted: the same and no Ctrl-Z, tested once.
  // With foldCase, bytes that differ in 0x20 alone are the same where x holds a letter: the other
  // bits of the differences go into one register (differ), those where x holds no letter into a
  // second (apart).
  static bool sameBlockBytes(const char* one, const char* two, bool foldCase) {
    Bytes differ = zeros(), apart = zeros();
    for (size_t k = 0; k < kBlock; k += 16) {
      Bytes x = load16(one + k);
      Bytes d = vec_xor(x, load16(two + k));
      if (foldCase) {
        differ = vec_or(differ, d);
        d = vec_andc(d, letters16(x));
      }
      apart = vec_or(apart, vec_or(d, bytesOf16(x, 0x1a)));
    }
    if (foldCase) differ = vec_andc(differ, splat(0x20));
    return !anySet(vec_or(differ, apart));
  }
  // A register at a time from the block's end, its bytes turned round so that the first c found
  // is the last.
  static size_t lastIn(const char* block, char c) {
    constexpr Bytes kTurned = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    size_t k = kBlock;
    size_t at;
    do {
      k -= 16;
      Bytes x = load16(block + k);
      at = indexOf(vec_cmpeq_idx(vec_perm(x, x, kTurned), splat(c)));
    } while (at == 16);
    return k + 16 - at;
  }
  static int count(Mask m) { return __builtin_popcountll(m); }

  static_assert(kWideVector == 64, "four registers of the CR LF side for a vector");
  // The kWideVector bytes at c against the bytes at l with c's CRs left out, a register of c at
  // a time, where each holds one CR at most: the bytes from the CR on are those of the load one
  // byte further on (one select). Its last byte is then the next register's first, compared
  // here too: where that is a CR, this fails. A register with two CRs or more is taken so too,
  // its second CR compared with a byte of l, which is not a CR where this says the same. Where
  // this fails, keptBytesOfAny, which drops every CR, answers. With checked, each CR must have
  // an LF behind it and each LF but one in c's first byte a CR before it. Moves l past the bytes
  // of l taken; the CRs' bits in crs, bit j for byte j.
  template <bool checked>
  __attribute__((always_inline)) static bool keptBytes(const char* c, const char*& l, bool foldCase,
                                                       uint64_t& crs) {
    const char* const from = l;
    const Bytes crBytes = inRegister(splat('\r')), lfBytes = inRegister(splat('\n'));
    const Bytes crOrCtrlZ = inRegister(kCrOrCtrlZ), places = inRegister(kPlacesPlusOne);
    Bytes bad = zeros(), cr[4];
#pragma GCC unroll 4
    for (size_t q = 0; q < 4; ++q) {
      Bytes x = load16(c + 16 * q), next = load16(c + 16 * q + 1), y = load16(l);
      Bytes at = vec_cmpeq_idx(x, crBytes);  // the first CR, 16 without one
      Bytes kept = vec_sel(x, next, bytes(vec_cmpgt(places, vec_splat(at, 7))));
      // Where kept is the same as y, a Ctrl-Z in y is one of x's, and a CR one not dropped.
      bad = vec_or(bad, differ16(kept, y, foldCase));
      bad = vec_or(bad, bytes(vec_find_any_eq(y, crOrCtrlZ)));
      if (checked) {
        cr[q] = bytes(vec_cmpeq(x, crBytes));
        bad = vec_or(bad, vec_xor(cr[q], bytes(vec_cmpeq(next, lfBytes))));
      }
      l += 15 + (indexOf(at) >> 4);  // 16 bytes of l where x holds no CR
    }
    if (checked) crs = bitsOf(cr);
    if (!anySet(bad)) return true;
    l = from;
    return keptBytesOfAny<checked>(c, l, foldCase, crs);
  }
  // As keptBytes, for registers with any number of CRs, in registers: the first CR is left out,
  // each byte above it moved down by one and a zero byte put in at the top, until none is left.
  // Answers exactly.
  template <bool checked>
  __attribute__((noinline)) static bool keptBytesOfAny(const char* c, const char*& l, bool foldCase,
                                                       uint64_t& crs) {
    Bytes bad = zeros(), cr[4];
    for (size_t q = 0; q < 4; ++q) {
      Bytes x = load16(c + 16 * q);
      Bytes kept = x;
      size_t n = 16;
      // The index is 16 where no byte is a CR, below it where one is: one bit tells.
      for (Bytes at; (indexOf(at = vec_cmpeq_idx(kept, splat('\r'))) & 16) == 0; --n)
        kept = vec_sel(kept, vec_sld(kept, zeros(), 1), bytesFromIndex(at));
      bad = vec_or(bad, vec_andc(differ16(kept, load16(l), foldCase), bytesFrom(n)));
      bad = vec_or(bad, bytesOf16(x, 0x1a));
      cr[q] = bytesOf16(x, '\r');
      if (checked) bad = vec_or(bad, vec_xor(cr[q], bytesOf16(load16(c + 16 * q + 1), '\n')));
      l += n;
    }
    crs = bitsOf(cr);
    return !anySet(bad);
  }

  static DroppedCrs dropCrs(const char* c, const char* l, bool foldCase) {
    DroppedCrs v;
    v.same = keptBytes<true>(c, l, foldCase, v.crs);
    return v;
  }
  static bool dropCrsBlock(const char* c, const char* l, uint64_t (&crs)[kDropBlock]) {
    for (size_t k = 0; k < kDropBlock; ++k)
      if (!keptBytes<true>(c + k * kWideVector, l, false, crs[k])) return false;
    return true;
  }
  static KeptBytes dropAllCrs(const char* c, const char* l, bool foldCase) {
    const char* const from = l;
    uint64_t crs;
    bool same = keptBytes<false>(c, l, foldCase, crs);
    return KeptBytes{static_cast<size_t>(l - from), same};
  }
};

}  // namespace

DUET_SCAN_ENTRY_POINTS(zvector, ZScan)
