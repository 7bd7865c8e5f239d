// The scans in Advanced SIMD (NEON), which every aarch64 processor has, and most 32-bit ARM
// ones (armhf, where the processor is asked): 16 bytes a register. Written once for both
// instruction sets, over what scan/neon_lanes.h makes of each.
//
// What holds everywhere below:
// - NEON has no instruction that gathers a bit from each byte. Where the skip needs such a mask
//   (a stretch, bit i for byte i of 64), the 64 bytes are loaded dealt over four registers
//   (ld4: register k holds bytes k, k + 4, k + 8, ...); a compare works byte by byte, so its
//   results stay dealt alike, and four shift-and-inserts and a narrowing shift put the bit of
//   byte 4 j + k at bit 4 j + k (bits64). The masks are little-endian: so is the build.
// - Blocks and lines that end in CR LF against LF are judged in registers, and only a yes or no
//   and a count leave them: masks are made only for a stretch, where the run may end, and only
//   when it holds something to mark.
// - Table lookups (tbl) classify bytes: an index past the table's end gives zero, so a table of
//   the bytes below 32 says what a byte is among LF, CR, Ctrl-Z and zero in one instruction,
//   and one of the bytes from 0x40 to 0x7f which of them are letters. They fetch bytes too: in
//   lines that end in CR LF against LF, each byte's match, 16 bytes of the LF side at a time,
//   whose matches lie in 32 bytes of the other side (crLfHalf).
#include "scan/forms.h"
#include "scan/neon_lanes.h"
#include "scan/skip.h"

namespace {

inline Bytes load16(const void* p) {
  return vld1q_u8(static_cast<const uint8_t*>(p));
}
// 64 bytes dealt over four registers: byte 4 j + k is byte j of register k.
inline uint8x16x4_t load64Dealt(const void* p) {
  return vld4q_u8(static_cast<const uint8_t*>(p));
}
inline Bytes splat(char c) {
  return vdupq_n_u8(static_cast<uint8_t>(c));
}

// Bit 4 j + k set where byte j of m.val[k] is all ones (each byte all ones or zero): with m from
// a dealt load, bit i for byte i.
inline uint64_t bits64(uint8x16x4_t m) {
  // Bit 7 from val[1], the rest from val[0]; and from val[3] and val[2].
  Bytes first = vsriq_n_u8(m.val[1], m.val[0], 1);
  Bytes second = vsriq_n_u8(m.val[3], m.val[2], 1);
  // Bits 7 to 4 from val[3] to val[0], then the same four in bits 3 to 0 too.
  Bytes four = vsriq_n_u8(second, first, 2);
  Bytes twice = vsriq_n_u8(four, four, 4);
  // Byte j: the low four bits from byte 2 j, the high four from byte 2 j + 1.
  uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(twice), 4);
  return vget_lane_u64(vreinterpret_u64_u8(nibbles), 0);
}

// Four bits for each byte that is all ones (each byte all ones or zero): bits 4 i to 4 i + 3
// for byte i.
inline uint64_t nibbles16(Bytes m) {
  return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(m), 4)), 0);
}

// Bit i set where byte i of the two registers (all ones or zero) is all ones.
inline uint32_t bits32(Bytes low, Bytes high) {
  const Bytes weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  Bytes sums = pairSums(vandq_u8(low, weights), vandq_u8(high, weights));
  sums = pairSums(sums, sums);
  sums = pairSums(sums, sums);
  return vgetq_lane_u32(vreinterpretq_u32_u8(sums), 0);
}

// What the bytes below 32 are to a block, added up in its lanes with saturation: an LF counts
// 1, a CR 16, and a Ctrl-Z fills the lane.
constexpr uint8_t kLfWeight = 1, kCrWeight = 16, kCtrlZWeight = 0xff;
inline uint8x16x2_t blockClasses() {
  uint8x16x2_t t = {{vdupq_n_u8(0), vdupq_n_u8(0)}};
  t.val[0] = vsetq_lane_u8(kLfWeight, t.val[0], '\n');
  t.val[0] = vsetq_lane_u8(kCrWeight, t.val[0], '\r');
  t.val[1] = vsetq_lane_u8(kCtrlZWeight, t.val[1], 0x1a - 16);
  return t;
}

// All ones for the bytes below 32 that end a run of ordinary characters: LF, CR, Ctrl-Z, and
// with zeroToo the zero byte.
inline uint8x16x2_t breakTable(bool zeroToo) {
  uint8x16x2_t t = {{vdupq_n_u8(0), vdupq_n_u8(0)}};
  t.val[0] = vsetq_lane_u8(0xff, t.val[0], '\n');
  t.val[0] = vsetq_lane_u8(0xff, t.val[0], '\r');
  t.val[1] = vsetq_lane_u8(0xff, t.val[1], 0x1a - 16);
  if (zeroToo) t.val[0] = vsetq_lane_u8(0xff, t.val[0], 0);
  return t;
}

// 0x20 for each letter from 0x40 to 0x7f (A-Z, a-z), zero for the other bytes there: looked up
// with the byte's 0x40 bit flipped, which puts 0x40-0x7f first and every other byte past the end.
// Loaded from memory, in one instruction on aarch64: a table made of constants is made again
// in each round of a loop that needs it, in six (the CR LF halves with /C).
inline uint8x16x4_t letterBits() {
  static const uint8_t kLetters[64] = {
      0,  32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,  // 0x40-0x4f: @ A-O
      32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 0,  0,  0,  0,  0,   // 0x50-0x5f: P-Z [ \ ] ^ _
      0,  32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,  // 0x60-0x6f: ` a-o
      32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 0,  0,  0,  0,  0};  // 0x70-0x7f: p-z { | } ~ DEL
  return load64(kLetters);
}

// Nonzero where x and y are not the same: not equal, or with foldCase not the same letter in
// either case. A letter's two cases differ in 0x20 alone, which is then cleared.
inline Bytes differ16(Bytes x, Bytes y, bool foldCase, const uint8x16x4_t& letters) {
  Bytes d = veorq_u8(x, y);
  if (!foldCase) return d;
  return vbicq_u8(d, letterBitsOf(x, letters));
}

// The LFs up to each byte, its own included, where lf is all ones at each LF and zero elsewhere:
// a multiplication adds them up in each group of 4 bytes, a multiply-add adds the sum of each
// first 4 to the next 4, and an add that of the first 8 to the last 8.
inline Bytes lfsUpTo(Bytes lf) {
  const uint32x4_t eachByte = vdupq_n_u32(0x01010101);
  uint32x4_t fours = vmulq_u32(vreinterpretq_u32_u8(vshrq_n_u8(lf, 7)), eachByte);
  uint64x2_t fourth = vreinterpretq_u64_u32(vshrq_n_u32(fours, 24));
  uint32x4_t carried = vreinterpretq_u32_u64(vshlq_n_u64(fourth, 32));
  return addEighthToLastEight(vreinterpretq_u8_u32(vmlaq_u32(fours, carried, eachByte)));
}

// The first LF, CR, Ctrl-Z (and with zeroToo zero byte) of [p, limit), or limit. Where there
// are 16 bytes or more, the last ones are looked at in a load that ends at limit, over bytes
// already passed.
template <bool zeroToo>
const char* findFirst(const char* p, const char* limit) {
  if (limit - p < 16) {
    while (p < limit && *p != '\n' && *p != '\r' && *p != 0x1a && (!zeroToo || *p != '\0')) ++p;
    return p;
  }
  const uint8x16x2_t table = breakTable(zeroToo);
  for (;; p += 16) {
    if (limit - p < 16) p = limit - 16;
    if (uint64_t m = nibbles16(lookup32(table, load16(p)))) return p + (lowestSetBit(m) >> 2);
    if (p + 16 == limit) return limit;
  }
}

// The block of the skip that leaves its pieces uncounted, for NeonScan where it has one: the same
// and no Ctrl-Z, or-ed together and tested once; no LF is counted.
template <bool has>
struct SameBlockBytesIf {};
template <>
struct SameBlockBytesIf<true> {
  static constexpr size_t kBlock = 256;
  static bool sameBlockBytes(const char* one, const char* two, bool foldCase) {
    const uint8x16x4_t letters = letterBits();
    Bytes bad = vdupq_n_u8(0);
    // 16 bytes a load, each of which moves its pointer on: the four registers of a load of 64
    // bytes pass through the stack on AArch32. A difference and a Ctrl-Z are joined by a
    // maximum, not an or: of one chain of ors the compiler gathers every Ctrl-Z test together,
    // which keeps all 16 loads of one side in registers and spills them.
    for (size_t k = 0; k < kBlock; k += 16) {
      Bytes x = loadNext16(one), y = loadNext16(two);
      bad = vorrq_u8(bad, vmaxq_u8(differ16(x, y, foldCase, letters), vceqq_u8(x, splat(0x1a))));
    }
    return !anySet(bad);
  }
};

// A block check that counts no LF, for the skip without /N: on AArch32 alone, whose counts take
// a lookup more; on aarch64 it saves 6 % of that skip and costs the skip with /N 3 % (the run in
// step, with a second caller, is no longer inlined into it).
constexpr bool kSameBlockBytesOfNeon = !kAArch64;

struct NeonScan : SameBlockBytesIf<kSameBlockBytesOfNeon> {
  static constexpr CrLf kCrLf = CrLf::anyLfs;
  static constexpr bool kDropsAllCrs = false;
  static constexpr bool kSameBlockBytes = kSameBlockBytesOfNeon;
  static constexpr size_t kLongBlock = 0;
  static constexpr bool kEveryScan = true;
  static constexpr bool kTriesFirstStretch = true;
  using Mask = uint64_t;
  static constexpr size_t kStretch = 64;
  static constexpr size_t kBlock = 4 * kStretch;
  static_assert(kBlock == SameBlockBytesIf<true>::kBlock, "the uncounted block is a block");
  // A lane of the counts of half a block adds up kLaneBytes bytes, one of each register: its
  // LFs stay below a CR's weight, and its LFs and CRs below a Ctrl-Z's.
  static constexpr size_t kLaneBytes = kBlock / 2 / 16;
  static_assert(kLaneBytes * kLfWeight < kCrWeight, "the LFs of a lane stay below a CR");
  static_assert(kLaneBytes * kCrWeight < kCtrlZWeight, "the CRs of a lane stay below a Ctrl-Z");

  // The counts of half a block in its lanes; or-s into differ where the halves at one and two
  // are not the same.
  static Bytes halfBlock(const char* one, const char* two, bool foldCase, Bytes& differ) {
    const uint8x16x2_t classes = blockClasses();
    const uint8x16x4_t letters = letterBits();
    Bytes counts = vdupq_n_u8(0);
    // 64 bytes a load; where case is folded, the letters' table takes four more registers, and
    // loads of 16 bytes leave the compiler the room it needs.
    if (foldCase) {
      for (size_t k = 0; k < kBlock / 2; k += 16) {
        Bytes x = load16(one + k);
        differ = vorrq_u8(differ, differ16(x, load16(two + k), true, letters));
        counts = vqaddq_u8(counts, lookup32(classes, x));
      }
      return counts;
    }
    for (size_t k = 0; k < kBlock / 2; k += 64) {
      uint8x16x4_t x = load64(one + k), y = load64(two + k);
      for (int i = 0; i < 4; ++i) {
        differ = vorrq_u8(differ, differ16(x.val[i], y.val[i], false, letters));
        counts = vqaddq_u8(counts, lookup32(classes, x.val[i]));
      }
    }
    return counts;
  }
  static bool sameBlock(const char* one, const char* two, bool foldCase, BlockPieces& block) {
    Bytes differ = vdupq_n_u8(0);
    Bytes counts[2] = {halfBlock(one, two, foldCase, differ),
                       halfBlock(one + kBlock / 2, two + kBlock / 2, foldCase, differ)};
    // Most blocks differ nowhere and hold no CR or Ctrl-Z: one test for both.
    Bytes most = vmaxq_u8(counts[0], counts[1]);
    if (!anySet(vorrq_u8(differ, vcgeq_u8(most, vdupq_n_u8(kCrWeight))))) {
      block.cr = false;
      block.lfs = sumOfBytes(vaddq_u8(counts[0], counts[1]));
      return true;
    }
    if (anySet(differ) || anySet(vceqq_u8(most, vdupq_n_u8(kCtrlZWeight)))) return false;
    block.cr = true;
    const Bytes lfBits = vdupq_n_u8(kCrWeight - 1);
    block.lfs = sumOfBytes(vaddq_u8(vandq_u8(counts[0], lfBits), vandq_u8(counts[1], lfBits)));
    return true;
  }
  // Out of line: seldom called, and inlined it crowds the registers of the loops around it.
  __attribute__((noinline)) static size_t lastIn(const char* block, char c) {
    size_t k = kBlock;
    uint64_t m;
    do {
      k -= 64;
      uint8x16x4_t x = load64Dealt(block + k);
      for (int i = 0; i < 4; ++i) x.val[i] = vceqq_u8(x.val[i], splat(c));
      m = bits64(x);
    } while (m == 0);
    return k + static_cast<size_t>(highestSetBit(m)) + 1;
  }
  // A stretch that is the same on both sides and holds no LF, CR or Ctrl-Z, as most stretches
  // inside a long line are, is told by one test, before any mask is made.
  static StretchMasks<Mask> compare(const char* one, const char* two, bool foldCase) {
    const uint8x16x4_t letters = letterBits();
    const uint8x16x2_t breaks = breakTable(false);
    uint8x16x4_t x = load64Dealt(one), y = load64Dealt(two), differ, stop, lf, cr;
    Bytes any = vdupq_n_u8(0);
    for (int i = 0; i < 4; ++i) {
      differ.val[i] = differ16(x.val[i], y.val[i], foldCase, letters);
      any = vorrq_u8(any, vorrq_u8(differ.val[i], lookup32(breaks, x.val[i])));
    }
    if (!anySet(any)) return StretchMasks<Mask>{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      // A Ctrl-Z stops the run like a difference.
      stop.val[i] =
          vorrq_u8(vtstq_u8(differ.val[i], differ.val[i]), vceqq_u8(x.val[i], splat(0x1a)));
      lf.val[i] = vceqq_u8(x.val[i], splat('\n'));
      cr.val[i] = vceqq_u8(x.val[i], splat('\r'));
    }
    return StretchMasks<Mask>{bits64(stop), bits64(lf), bits64(cr)};
  }
  static Mask lineFeeds(const char* text) {
    uint8x16x4_t x = load64Dealt(text);
    for (int i = 0; i < 4; ++i) x.val[i] = vceqq_u8(x.val[i], splat('\n'));
    return bits64(x);
  }
  static int count(Mask m) { return __builtin_popcountll(m); }

  static_assert(kVector == 2 * 16, "two registers of the LF side for a vector");
  // Only for a line that may reach kMaxPiece in crLfVectors.
  static uint32_t bytesOf(const char* a, char c) {
    return bits32(vceqq_u8(load16(a), splat(c)), vceqq_u8(load16(a + 16), splat(c)));
  }
  // Byte j of the vector at l stands for byte j + d of crText from c, d being the LFs of the
  // vector up to byte j, its own included: where byte j is an LF, byte j + d - 1 must be its CR.
  // The vector is taken in two halves of 16 bytes, the bytes of the second from 16 + D on from
  // c, D being the LFs of the first; each half's lie in 32 bytes, as a lookup takes them, and
  // the last of the second's is byte 63 from c at most, as crLfVectors allows.
  static_assert(16 + 16 + 32 <= 2 * kVector, "the second half's 32 bytes of crText");
  static VectorTaken crLfVectorAnyLfs(const char* c, const char* l, bool foldCase) {
    size_t first, second;
    if (!crLfHalf(c, load16(l), foldCase, first)) return VectorTaken{false, 0};
    bool same = crLfHalf(c + 16 + first, load16(l + 16), foldCase, second);
    return VectorTaken{same, first + second};
  }
  // True where the 16 bytes y of the LF side are the same as their matches from c and each LF
  // has its CR, and no byte is a Ctrl-Z; lfs gets their LFs. Byte j's match is byte j + e from
  // c, e being the LFs of y up to byte j, its own included (16 at most), and an LF's CR byte
  // j + e - 1. A half that holds no LF or Ctrl-Z and is the same as the 16 bytes at c, as most
  // are, is told by one test.
  static bool crLfHalf(const char* c, Bytes y, bool foldCase, size_t& lfs) {
    const uint8x16x4_t letters = letterBits();
    // LF and Ctrl-Z, the two bytes that are 0x0a but for bit 4.
    Bytes lfOrCtrlZ = vceqq_u8(vandq_u8(y, splat(~0x10)), splat('\n'));
    if (!anySet(vorrq_u8(lfOrCtrlZ, differ16(y, load16(c), foldCase, letters)))) {
      lfs = 0;
      return true;
    }
    const Bytes lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Bytes lf = vceqq_u8(y, splat('\n'));
    Bytes upTo = lfsUpTo(lf);
    lfs = vgetq_lane_u8(upTo, 15);
    Bytes at = vaddq_u8(lanes, upTo), match, cr;
    lookupTwiceIn32(c, at, vaddq_u8(at, lf), match, cr);
    // A Ctrl-Z counts no LF, so its CR is its own match: a Ctrl-Z where the two are the same,
    // which is no CR. It fails the half as a difference would.
    Bytes noCr = vandq_u8(lfOrCtrlZ, veorq_u8(cr, splat('\r')));
    return !anySet(vorrq_u8(differ16(y, match, foldCase, letters), noCr));
  }
  static const char* findSpecial(const char* p, const char* limit) {
    return findFirst<true>(p, limit);
  }
  static const char* findBreak(const char* p, const char* limit) {
    return findFirst<false>(p, limit);
  }
  static uint32_t differingBytes(const unsigned char* a, const unsigned char* b) {
    static_assert(kDiffBytes == 32, "two registers of 16 bytes");
    return ~bits32(vceqq_u8(load16(a), load16(b)), vceqq_u8(load16(a + 16), load16(b + 16)));
  }
};

}  // namespace

DUET_SCAN_ENTRY_POINTS(neon, NeonScan)
DUET_SCAN_EVERY_SCAN(neon, NeonScan)
