// The scans in 32-bit words on a 32-bit x86 (DOS, i686 Linux): what a 386 does well. A word
// is loaded whole and tested at once for what matters (a difference, a byte below 0x1B); only a
// word that holds one is looked at byte by byte, in memory order, so that the masks are the
// same on either byte order. Nothing here needs 64-bit arithmetic. Equal blocks go to memcmp
// (the compiler's call of it for __builtin_memcmp), which a DOS run-time does with repe cmpsd.
#include "scan/forms.h"
#include "scan/skip.h"

namespace {

using Word = uint32_t;
constexpr size_t kWord = sizeof(Word);
constexpr Word kOnes = 0x01010101, kHighs = 0x80808080;

inline Word load(const char* p) {
  Word w;
  __builtin_memcpy(&w, p, kWord);
  return w;
}

// Nonzero when a byte of w is below n (n at most 0x80). Which bits are set says nothing.
__attribute__((always_inline)) inline Word holdsBelow(Word w, unsigned char n) {
  return (w - kOnes * n) & ~w & kHighs;
}

// Nonzero when a byte of w is c.
__attribute__((always_inline)) inline Word holds(Word w, char c) {
  return holdsBelow(w ^ (kOnes * static_cast<unsigned char>(c)), 1);
}

// One in the low bit of each byte of w that is c, zero elsewhere.
__attribute__((always_inline)) inline Word bytesThatAre(Word w, char c) {
  Word x = w ^ (kOnes * static_cast<unsigned char>(c));
  return ~(((x & ~kHighs) + ~kHighs) | x) >> 7 & kOnes;
}

// a-z become A-Z in every byte; every other byte stays.
inline Word upperWord(Word w) {
  Word low7 = w & ~kHighs;
  Word lower = (low7 + kOnes * (0x80 - 'a')) & ~(low7 + kOnes * (0x80 - 'z' - 1)) & ~w & kHighs;
  return w - (lower >> 2);  // 0x80 >> 2 is 0x20
}

// Bit i (0 to 3) set where the byte of w that lies i-th in memory is not zero: the high bits of
// those bytes, gathered by one multiplication whose partial products never overlap.
__attribute__((always_inline)) inline uint32_t nonzeroBytes(Word w) {
  Word highs = (((w & ~kHighs) + ~kHighs) | w) & kHighs;
  if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) return (highs >> 7) * 0x00204081u >> 21 & 0xf;
  return (highs >> 7) * 0x08040201u >> 24 & 0xf;
}

struct IsBreak {
  __attribute__((always_inline)) bool operator()(char c) const {
    return c == '\n' || c == '\r' || c == 0x1a;
  }
};
struct IsSpecialText {
  __attribute__((always_inline)) bool operator()(char c) const { return IsBreak()(c) || c == '\0'; }
};

// Bit i (0 to 3) set where the byte of w that lies i-th in memory is c.
__attribute__((always_inline)) inline uint32_t bytesEqualTo(Word w, char c) {
  return nonzeroBytes(w ^ (kOnes * static_cast<unsigned char>(c))) ^ 0xf;
}

// The first byte of [p, limit) for which found is true; words that may hold one are those in
// which a byte is below 0x1B.
template <typename Found>
const char* findFirst(const char* p, const char* limit, Found found) {
  for (; limit - p >= static_cast<ptrdiff_t>(2 * kWord); p += 2 * kWord) {
    if (!(holdsBelow(load(p), 0x1b) | holdsBelow(load(p + kWord), 0x1b))) continue;
    for (size_t i = 0; i < 2 * kWord; ++i)
      if (found(p[i])) return p + i;
  }
  while (p < limit && !found(*p)) ++p;
  return p;
}

struct WordScan {
  static constexpr CrLf kCrLf = CrLf::lineWalk;
  static constexpr bool kDropsAllCrs = false;
  static constexpr bool kSameBlockBytes = false;
  static constexpr size_t kLongBlock = 0;
  static constexpr bool kEveryScan = true;
  // Straight into the whole loop: seldom does a skip meet a difference in its first stretch, and
  // trying that stretch on its own would only compare it twice.
  static constexpr bool kTriesFirstStretch = false;
  using Mask = uint32_t;
  static constexpr size_t kStretch = 32;

  static bool sameWord(Word one, Word two, bool foldCase) {
    return one == two || (foldCase && upperWord(one) == upperWord(two));
  }

  static StretchMasks<Mask> compare(const char* one, const char* two, bool foldCase) {
    StretchMasks<Mask> m{0, 0, 0};
    for (size_t k = 0; k < kStretch; k += kWord) {
      Word x = load(one + k), y = load(two + k);
      if (sameWord(x, y, foldCase) && !holdsBelow(x, 0x1b)) continue;
      // The word's four bits of each mask, in memory order, found a word at a time.
      Word differ = foldCase ? upperWord(x) ^ upperWord(y) : x ^ y;
      m.stop |= (nonzeroBytes(differ) | bytesEqualTo(x, 0x1a)) << k;
      m.lf |= bytesEqualTo(x, '\n') << k;
      m.cr |= bytesEqualTo(x, '\r') << k;
    }
    return m;
  }

  static Mask lineFeeds(const char* text) {
    Mask lf = 0;
    for (size_t k = 0; k < kStretch; k += kWord) {
      if (!holds(load(text + k), '\n')) continue;
      for (size_t i = k; i < k + kWord; ++i)
        if (text[i] == '\n') lf |= Mask{1} << i;
    }
    return lf;
  }

  static constexpr size_t kBlock = 4 * kStretch;

  static bool sameBlock(const char* one, const char* two, bool foldCase, BlockPieces& block) {
    if (!foldCase) {
      if (__builtin_memcmp(one, two, kBlock) != 0) return false;
    } else {
      for (size_t k = 0; k < kBlock; k += kWord)
        if (!sameWord(load(one + k), load(two + k), true)) return false;
    }
    // Each byte of lfs counts the LFs of its column, at most kBlock / kWord. The loop is
    // unrolled: most words hold no byte below 0x1B, and then their test is all there is.
    static_assert(kBlock / kWord <= 255, "the LF count of a column fits in its byte");
    Word lfs = 0, crs = 0, ctrlZs = 0;
#pragma GCC unroll 32
    for (size_t k = 0; k < kBlock; k += kWord) {
      Word w = load(one + k);
      if (!holdsBelow(w, 0x1b)) continue;
      lfs += bytesThatAre(w, '\n');
      crs |= holds(w, '\r');
      ctrlZs |= holds(w, 0x1a);
    }
    if (ctrlZs) return false;
    block.lfs = (lfs & 0xff) + (lfs >> 8 & 0xff) + (lfs >> 16 & 0xff) + (lfs >> 24);
    block.cr = crs != 0;
    return true;
  }

  static size_t lastIn(const char* block, char c) {
    return lastByte(block, kBlock, c);
  }
  static int count(Mask m) {
    return countSparseBits(m);
  }

  static const char* findSpecial(const char* p, const char* limit) {
    return findFirst(p, limit, IsSpecialText());
  }
  static const char* findBreak(const char* p, const char* limit) {
    return findFirst(p, limit, IsBreak());
  }
  static uint32_t differingBytes(const unsigned char* a, const unsigned char* b) {
    static_assert(kDiffBytes == 8 * sizeof(uint32_t), "a bit for each byte");
    const char* one = reinterpret_cast<const char*>(a);
    const char* two = reinterpret_cast<const char*>(b);
    uint32_t differ = 0;
#pragma GCC unroll 8
    for (size_t k = 0; k < kDiffBytes; k += kWord) {
      Word x = load(one + k) ^ load(two + k);
      if (x != 0) differ |= nonzeroBytes(x) << k;
    }
    return differ;
  }
};

}  // namespace

DUET_SCAN_ENTRY_POINTS(words, WordScan)
DUET_SCAN_EVERY_SCAN(words, WordScan)
