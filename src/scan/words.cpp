// The scans in words, for processors without a vector unit that a form is written for: 64-bit
// words where the registers are that wide, 32-bit ones elsewhere. The model of every other form.
//
// What holds everywhere below:
// - A word is loaded in memory order, its first byte lowest (byte-swapped on a big-endian
//   processor, which costs a load as much as any), so that masks, shifts and carries are the same
//   on either byte order: byte i of a word is bits 8 i to 8 i + 7.
// - A byte test gives a word of high bits, bit 8 i + 7 for byte i. An exact test marks just the
//   bytes that are what it looks for; a filter (zeroish, holdsBelow) is nonzero just when a byte
//   is, but may mark a byte above it too, and says only whether.
// - Where the processor loads a word from any address in one instruction, words are loaded where
//   they lie; elsewhere (ARMv5, RISC-V) from word-aligned addresses alone, a word that straddles
//   two made from both. Two texts at the same distance from alignment, as equal texts are, are
//   read a block at a time in aligned words, the bytes outside the block made blanks on both
//   sides, which are no difference and no byte that any test or filter looks for.
// - Without /N, equal bytes make equal pieces, so that a run of the same bytes is stopped only
//   by a Ctrl-Z; the LFs are looked at only where the pieces are counted.
#include "scan/forms.h"
#include "scan/skip.h"

// One byte upper-cased by the DOS rule, only a to z: for the bytes taken one at a time. Not in
// the unnamed namespace: GCC then weighs the loop that calls it otherwise when it inlines, and
// the counted CR LF way grows by 8 to 16 % on POWER, RISC-V and ARMv5.
inline char upperByte(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

namespace {

// The word of the registers: 64 bits where they are that wide.
constexpr bool kWideRegisters = sizeof(void*) >= 8;
template <bool wide>
struct WordOf {
  using Type = uint32_t;
};
template <>
struct WordOf<true> {
  using Type = uint64_t;
};
using W = WordOf<kWideRegisters>::Type;
constexpr size_t kWord = sizeof(W);
constexpr W kOnes = ~W{0} / 0xff, kHighs = kOnes * 0x80;
constexpr unsigned kWordBits = 8 * kWord;

// Whether a word loads from any address in one instruction: not on ARMv5 (armel) nor on RISC-V,
// whose compilers make such a load of single bytes.
#if defined(__riscv) || (defined(__arm__) && !defined(__ARM_FEATURE_UNALIGNED))
constexpr bool kLoadsAnywhere = false;
#else
constexpr bool kLoadsAnywhere = true;
#endif
// 32-bit ARM: x & ~y and a shifted operand are one step, and there are few registers.
#if defined(__arm__)
constexpr bool kArm32 = true;
#else
constexpr bool kArm32 = false;
#endif
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

inline W inMemoryOrder(W w) {
  if constexpr (kLittleEndian) return w;
  if constexpr (kWord == 8) return __builtin_bswap64(w);
  return __builtin_bswap32(static_cast<uint32_t>(w));
}

// The word at a word-aligned address, in the processor's byte order (for the tests that look
// at each byte alone, for which the order does not matter), or in memory order.
__attribute__((always_inline)) inline W loadAlignedAsIs(const char* p) {
  W w;
  __builtin_memcpy(&w, __builtin_assume_aligned(p, kWord), kWord);
  return w;
}
// (Unused, and so unneeded to clang, where words load from any address.)
__attribute__((always_inline, unused)) inline W loadAligned(const char* p) {
  return inMemoryOrder(loadAlignedAsIs(p));
}

// The word at p, wherever it lies, in memory order.
__attribute__((always_inline)) inline W load(const char* p) {
  if constexpr (kLoadsAnywhere) {
    W w;
    __builtin_memcpy(&w, p, kWord);
    return inMemoryOrder(w);
  } else {
    size_t off = reinterpret_cast<uintptr_t>(p) % kWord;
    const char* base = p - off;
    W low = loadAligned(base);
    if (off == 0) return low;
    unsigned s = 8 * static_cast<unsigned>(off);
    return low >> s | loadAligned(base + kWord) << (kWordBits - s);
  }
}
// The same in the processor's byte order.
__attribute__((always_inline)) inline W loadAsIs(const char* p) {
  if constexpr (kLoadsAnywhere) {
    W w;
    __builtin_memcpy(&w, p, kWord);
    return w;
  } else {
    return inMemoryOrder(load(p));
  }
}

// v, which the compiler must then keep in a register: s390x's would make each 64-bit constant
// anew in every word's test, in two instructions.
template <typename T>
__attribute__((always_inline)) inline T inRegister(T v) {
  __asm__("" : "+r"(v));
  return v;
}

// A filter: nonzero when a byte of w is zero.
__attribute__((always_inline)) inline W zeroish(W w) {
  return (w - kOnes) & ~w & kHighs;
}
// A filter: nonzero when a byte of w is below n (n at most 0x80).
__attribute__((always_inline)) inline W holdsBelow(W w, unsigned char n) {
  return (w - kOnes * n) & ~w & kHighs;
}
// Exact: the high bit of each byte of w that is not zero.
__attribute__((always_inline)) inline W nonzeroHighs(W w) {
  return (((w & ~kHighs) + ~kHighs) | w) & kHighs;
}
// Exact: the high bit of each byte of w that is c.
__attribute__((always_inline)) inline W highsOf(W w, char c) {
  return nonzeroHighs(w ^ (kOnes * static_cast<unsigned char>(c))) ^ kHighs;
}
// A filter: nonzero when a byte of w is c.
__attribute__((always_inline)) inline W holds(W w, char c) {
  return zeroish(w ^ (kOnes * static_cast<unsigned char>(c)));
}

// Bit i (0 to kWord - 1) for byte i of a word of high bits: one multiplication, whose partial
// products never overlap, gathers them in the top byte. The factor is kept in a register, or
// the compiler makes the multiplication of shifts and adds, seven pairs on s390x.
__attribute__((always_inline)) inline uint32_t byteBits(W highs) {
  if constexpr (kWord == 8) {
    return static_cast<uint32_t>((highs >> 7) * inRegister(W(0x0102040810204080u)) >> 56);
  } else {
    return static_cast<uint32_t>((highs >> 7) * inRegister(W(0x01020408u)) >> 24);
  }
}

// 0x20 in each byte of w that is a letter, a-z or A-Z, zero elsewhere: or-ed into both sides, it
// makes a letter's two cases the same and leaves every other byte as it is. No branch.
__attribute__((always_inline)) inline W letterBits(W w) {
  W low7 = (w | kOnes * 0x20) & ~kHighs;        // a letter as its small one
  W fromA = low7 + kOnes * (0x80 - 'a');        // the high bit set from 'a' on
  W pastZ = low7 + kOnes * (0x80 - 'z' - 1);    // and from the byte after 'z' on
  return (fromA & ~(pastZ | w) & kHighs) >> 2;  // 0x80 >> 2 is 0x20; none from 0x80 up
}

// Nonzero where x and y are not the same: not equal, or with foldCase not one letter in its two
// cases.
__attribute__((always_inline)) inline W differ(W x, W y, bool foldCase) {
  W d = x ^ y;
  return foldCase ? d & ~letterBits(x) : d;
}

// The bytes of a word below byte n, as all ones (n from 0 to kWord).
inline W bytesBelow(size_t n) {
  return n >= kWord ? ~W{0} : (W{1} << (8 * n)) - 1;
}

struct Ctrl {
  static constexpr char kLf = '\n', kCr = '\r', kCtrlZ = '\x1a';
};

// Calls at(k) for k from from to to, kWord apart: 64 bytes a step or, where wide, 128.
template <bool wide, typename At>
__attribute__((always_inline)) inline void eachOffset(size_t from, size_t to, At at) {
  if constexpr (wide && kWord == 4) {
#pragma GCC unroll 32
    for (size_t k = from; k < to; k += kWord) at(k);
  } else if constexpr (wide) {
#pragma GCC unroll 16
    for (size_t k = from; k < to; k += kWord) at(k);
  } else {
#pragma GCC unroll 8
    for (size_t k = from; k < to; k += kWord) at(k);
  }
}

// Calls take(x, y) for the words of the n bytes (a multiple of kWord) at one and two, in order,
// each in the processor's byte order; wide, 128 bytes of them a step. Where the processor loads
// only aligned words and the two lie alike, the words are the aligned ones that cover the bytes,
// those outside them blanks on both sides.
template <size_t n, bool wide = false, typename Take>
__attribute__((always_inline)) inline void eachWord(const char* one, const char* two, Take take) {
  static_assert(n % kWord == 0, "whole words");
  size_t off = reinterpret_cast<uintptr_t>(one) % kWord;
  if (kLoadsAnywhere || off != reinterpret_cast<uintptr_t>(two) % kWord) {
    eachOffset<wide>(0, n, [&](size_t k) { take(loadAsIs(one + k), loadAsIs(two + k)); });
    return;
  }
  if (off == 0) {
    eachOffset<wide>(0, n,
                     [&](size_t k) { take(loadAlignedAsIs(one + k), loadAlignedAsIs(two + k)); });
    return;
  }
  const char* a = one - off;
  const char* b = two - off;
  W before = inMemoryOrder(bytesBelow(off));  // of the first word, the bytes before one
  auto blank = [](W w, W outside) { return (w & ~outside) | (outside & kOnes * ' '); };
  take(blank(loadAlignedAsIs(a), before), blank(loadAlignedAsIs(b), before));
  eachOffset<wide>(kWord, n,
                   [&](size_t k) { take(loadAlignedAsIs(a + k), loadAlignedAsIs(b + k)); });
  take(blank(loadAlignedAsIs(a + n), ~before), blank(loadAlignedAsIs(b + n), ~before));
}

// A Ctrl-Z in the n bytes at p: exact.
template <size_t n>
__attribute__((noinline)) bool holdsCtrlZ(const char* p) {
  W found = 0;
  for (size_t k = 0; k < n; k += kWord) found |= holds(loadAsIs(p + k), '\x1a');
  return found != 0;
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

struct IsBreak {
  __attribute__((always_inline)) bool operator()(char c) const {
    return c == '\n' || c == '\r' || c == 0x1a;
  }
};
struct IsSpecialText {
  __attribute__((always_inline)) bool operator()(char c) const { return IsBreak()(c) || c == '\0'; }
};

struct WordScan {
  static constexpr CrLf kCrLf = CrLf::dropCrs;
  static constexpr bool kDropsAllCrs = true;
  static constexpr bool kSameBlockBytes = true;
  static constexpr bool kEveryScan = true;
  // Straight into the whole loop: seldom does a skip meet a difference in its first stretch, and
  // trying that stretch on its own would only compare it twice.
  static constexpr bool kTriesFirstStretch = false;
  using Mask = W;
  static constexpr size_t kStretch = 8 * kWord;  // eight words, a bit of the mask for each byte
  static constexpr size_t kBlock = 4 * kStretch;
  // 4 KiB (2 on 32 bits): the set-up of a block and its test, some 70 steps, cost 2 % there.
  static constexpr size_t kLongBlock = 16 * kBlock;

  static StretchMasks<Mask> compare(const char* one, const char* two, bool foldCase) {
    StretchMasks<Mask> m{0, 0, 0};
#pragma GCC unroll 8
    for (size_t k = 0; k < kStretch; k += kWord) {
      W x = load(one + k), y = load(two + k);
      W d = differ(x, y, foldCase);
      if (!(d | holdsBelow(x, 0x1b))) continue;
      // The word's bits of each mask, in memory order: exact tests, gathered.
      m.stop |= Mask{byteBits(nonzeroHighs(d) | highsOf(x, Ctrl::kCtrlZ))} << k;
      m.lf |= Mask{byteBits(highsOf(x, Ctrl::kLf))} << k;
      m.cr |= Mask{byteBits(highsOf(x, Ctrl::kCr))} << k;
    }
    return m;
  }

  static Mask lineFeeds(const char* text) {
    Mask lf = 0;
#pragma GCC unroll 8
    for (size_t k = 0; k < kStretch; k += kWord) {
      W x = load(text + k);
      if (holds(x, Ctrl::kLf)) lf |= Mask{byteBits(highsOf(x, Ctrl::kLf))} << k;
    }
    return lf;
  }

  // The block's checks, tested once at its end: its differences or-ed together, and for the
  // words that hold a byte below 0x1B (most words hold none), its LFs counted in byte lanes and
  // its CRs and Ctrl-Zs or-ed.
  static bool sameBlock(const char* one, const char* two, bool foldCase, BlockPieces& block) {
    // A lane counts at most the LFs of a column, one a word.
    static_assert(kBlock / kWord + 1 <= 255, "the LF count of a column fits in its byte");
    const W below = inRegister(kOnes * 0x1b), highs = inRegister(kHighs);
    const W ones = inRegister(kOnes), lows = inRegister(~kHighs);
    const W lfBytes = inRegister(kOnes * '\n'), crBytes = inRegister(kOnes * '\r');
    const W ctrlZBytes = inRegister(kOnes * 0x1a);
    W differs = 0, lfs = 0, crs = 0, ctrlZs = 0;
    eachWord<kBlock>(one, two, [&](W x, W y) {
      differs |= differ(x, y, foldCase);
      if (!((x - below) & ~x & highs)) return;  // holdsBelow(x, 0x1b)
      W lf = x ^ lfBytes, cr = x ^ crBytes, ctrlZ = x ^ ctrlZBytes;
      lfs += ~(((lf & lows) + lows) | lf) >> 7 & ones;  // one for each LF: highsOf(x, LF) >> 7
      crs |= (cr - ones) & ~cr;                         // holds(x, CR), its mask taken below
      ctrlZs |= (ctrlZ - ones) & ~ctrlZ;
    });
    crs &= highs;
    ctrlZs &= highs;
    if (differs | ctrlZs) return false;
    // The lanes' sum, which may pass 255: the lanes paired into 16-bit ones first.
    constexpr W kPairs = ~W{0} / 0xffff;
    W pairs = (lfs & kPairs * 0xff) + (lfs >> 8 & kPairs * 0xff);
    block.lfs = static_cast<size_t>(pairs * kPairs >> (kWordBits - 16));
    block.cr = crs != 0;
    return true;
  }

  // The blocks of the skip that leaves its pieces uncounted: the same and no Ctrl-Z. A long one
  // takes 128 bytes a step, and is a call of its own.
  static bool sameBlockBytes(const char* one, const char* two, bool foldCase) {
    return sameBytes<kBlock>(one, two, foldCase);
  }
  __attribute__((noinline)) static bool sameLongBlockBytes(const char* one, const char* two,
                                                           bool foldCase) {
    return sameBytes<kLongBlock>(one, two, foldCase);
  }

  // The n bytes at one and two are the same and hold no Ctrl-Z. The Ctrl-Z is looked for by a
  // filter of two steps a word, whose high bit of a byte is set at a Ctrl-Z (the lowest of a
  // word's, at least) and at a byte from 0x81 up: where one is set, the bytes are looked at again.
  template <size_t n>
  static bool sameBytes(const char* one, const char* two, bool foldCase) {
    if (foldCase) return sameBytesFolded<n>(one, two);
    const W ctrlZs = inRegister(kOnes * 0x1a), ones = inRegister(kOnes);
    W differs = 0, maybeCtrlZ = 0;
    eachWord<n, (n > kBlock)>(one, two, [&](W x, W y) {
      differs |= differ(x, y, foldCase);
      maybeCtrlZ |= (x ^ ctrlZs) - ones;
    });
    if (differs) return false;
    return (maybeCtrlZ & kHighs) == 0 || !holdsCtrlZ<n>(one);
  }

  // As sameBytes with /C, where most words of two texts that differ only in case differ: the
  // bytes that differ must differ in 0x20 alone, and be a letter. The letter test takes four
  // steps, with no carry or borrow between bytes: the byte with 0x20 and 0x80 cleared is 'A' to
  // 'Z' just when 0xC0 less it is below 0x80, and it plus 0x25 too. It holds for the bytes below
  // 0x80: the filter of the Ctrl-Z, which is set at those from 0x81 up, sends a block with one to
  // the exact test, as it does one with a Ctrl-Z (0x80 to 0xC0 hold no letter by that test).
  template <size_t n>
  static bool sameBytesFolded(const char* one, const char* two) {
    if constexpr (kArm32) {
      return sameBytesFoldedOnArm<n>(one, two);
    } else {
      const W capitals = inRegister(kOnes * 0x5f), belowA = inRegister(kOnes * 0xc0);
      const W pastZ = inRegister(kOnes * (0x80 - 'Z' - 1));
      const W ctrlZs = inRegister(kOnes * 0x1a), ones = inRegister(kOnes);
      W differs = 0, notLetters = 0, maybeOdd = 0;
      eachWord<n, (n > kBlock)>(one, two, [&](W x, W y) {
        W d = x ^ y;
        differs |= d;
        W u = x & capitals;                      // 0 to 0x5f, a letter as its capital
        W outside = (belowA - u) | (u + pastZ);  // the high bit of each byte but a letter
        notLetters |= (d << 2) & outside;        // d's 0x20 of a byte moved to its 0x80
        maybeOdd |= (x ^ ctrlZs) - ones;
      });
      if ((differs & ~(kOnes * 0x20)) | (notLetters & kHighs)) return false;
      return (maybeOdd & kHighs) == 0 || sameBytesFoldedExactly<n>(one, two);
    }
  }
  // The same in four constants, which ARM's few registers hold: u + 0x3F has the high bit from
  // 'A' on, and that less 0x1A (u + 0x25) from the byte after 'Z' on; x & ~y and a shifted
  // operand are one step each.
  template <size_t n>
  static bool sameBytesFoldedOnArm(const char* one, const char* two) {
    const W capitals = inRegister(kOnes * 0x5f), fromA = inRegister(kOnes * (0x80 - 'A'));
    const W ctrlZs = inRegister(kOnes * 0x1a), ones = inRegister(kOnes);
    W differs = 0, notLetters = 0, maybeOdd = 0;
    eachWord<n, (n > kBlock)>(one, two, [&](W x, W y) {
      W d = x ^ y;
      differs |= d;
      W a = (x & capitals) + fromA;
      // The high bit of each letter's byte; the register keeps GCC from making ~(a - 0x1A) a
      // subtraction from a fifth constant.
      W letters = a & ~inRegister(a - ctrlZs);
      notLetters |= d & ~(letters >> 2);  // d's 0x20 where no letter is
      maybeOdd |= (x ^ ctrlZs) - ones;
    });
    if ((differs & ~(kOnes * 0x20)) | (notLetters & kOnes * 0x20)) return false;
    return (maybeOdd & kHighs) == 0 || sameBytesFoldedExactly<n>(one, two);
  }
  // The same with every byte tested exactly: a block with a Ctrl-Z or a byte from 0x80 up.
  template <size_t n>
  __attribute__((noinline)) static bool sameBytesFoldedExactly(const char* one, const char* two) {
    W bad = 0;
    for (size_t k = 0; k < n; k += kWord) {
      W x = load(one + k), y = load(two + k);
      bad |= differ(x, y, true) | highsOf(x, Ctrl::kCtrlZ);
    }
    return bad == 0;
  }

  // A word at a time from the block's end, then byte by byte in the word that holds it.
  static size_t lastIn(const char* block, char c) {
    size_t n = kBlock;
    while (!holds(load(block + n - kWord), c)) n -= kWord;
    return lastByte(block, n, c);
  }
  // For the masks of a stretch and for the CRs of dropCrs, which are 64 bits wide on every
  // processor.
  template <typename Bits>
  static int count(Bits m) {
    return countSparseBits(m);
  }

  // The LF side of dropWords: word(k) is the word of l that c's word at k stands against, in
  // memory order; pass() moves on by a word, passAllBut1() by a byte less, past a word of c with
  // one CR; nextVector() moves k's origin to c's next vector. Where words load from any address,
  // each is loaded where it lies. Elsewhere each aligned word is loaded once, and the word made
  // of two, with shifts carried from one word to the next, which change where l moves by a byte
  // less. They are the aligned words that hold the word's byte before and its last byte, so that
  // no shift is a word's width: l's byte before is the LF side's too, the LF of the CR LF there.
  struct LfWords {
    // Where words load from any address, l less k; else the aligned word that holds the last
    // byte of the word at k, less k.
    const char* base;
    W low = 0;          // the aligned word before that, without its first byte
    W high = 0;         // the aligned word at base + k, as word(k) loaded it
    unsigned down = 0;  // the word is low >> down | high << up; down + up = kWordBits - 8
    unsigned up = 0;
    // The bytes at l, c's word at k the next to come.
    LfWords(const char* l, size_t k) : base(l - k) {
      if constexpr (kLoadsAnywhere) return;
      const char* before = l - 1;
      size_t off = reinterpret_cast<uintptr_t>(before) % kWord;
      low = loadAligned(before - off) >> 8;
      base = before - off + kWord - k;
      down = 8 * static_cast<unsigned>(off);
      up = kWordBits - 8 - down;
    }
    W word(size_t k) {
      if constexpr (kLoadsAnywhere) return load(base + k);
      high = loadAligned(base + k);
      return low >> down | high << up;
    }
    void pass() {
      if constexpr (!kLoadsAnywhere) low = high >> 8;
    }
    void passAllBut1() {
      if constexpr (kLoadsAnywhere) {
        --base;
        return;
      }
      if (down == 0) {  // the word after begins aligned: the same two words
        down = kWordBits - 8;
        up = 0;
        base -= kWord;
        return;
      }
      down -= 8;
      up += 8;
      pass();
    }
    void nextVector() { base += kWideVector; }
    // Where the word at k begins, once the words before it are passed.
    const char* at(size_t k) const {
      return kLoadsAnywhere ? base + k : base + k - (kWord - 1) + down / 8;
    }
  };

  // The kWideVector bytes at c, a word at a time, against the bytes of l with c's CRs left out:
  // with checked, each CR must have an LF behind it and each LF but one in c's first byte a CR
  // before it. A word with no byte below 0x1B is compared in place; one with a single CR, by
  // the word with that byte taken out; one with more, byte by byte. Moves l past the bytes
  // taken, to c's next vector; the CRs' bits in crs, bit j for byte j. Returns at the first
  // difference.
  template <bool checked>
  __attribute__((always_inline)) static bool dropWords(const char* c, LfWords& l, bool foldCase,
                                                       uint64_t& crs) {
    if constexpr (!kLoadsAnywhere) {
      // c's words lie alike: each aligned word is loaded once, and where c is not aligned each
      // of its words is made of two, as load makes it.
      size_t off = reinterpret_cast<uintptr_t>(c) % kWord;
      if (off == 0)
        return dropWordsOf<checked>(c, l, foldCase, crs,
                                    [c](size_t k) { return loadAligned(c + k); });
      const char* base = c - off;
      const unsigned low = 8 * static_cast<unsigned>(off), high = kWordBits - low;
      W before = loadAligned(base);
      return dropWordsOf<checked>(c, l, foldCase, crs, [&](size_t k) {
        W after = loadAligned(base + k + kWord);
        W x = before >> low | after << high;
        before = after;
        return x;
      });
    }
    return dropWordsOf<checked>(c, l, foldCase, crs, [c](size_t k) { return load(c + k); });
  }
  // v, kept in a register where registers are many (64-bit processors), else made where used.
  __attribute__((always_inline)) static W inRegisterWhereMany(W v) {
    if constexpr (kWideRegisters) return inRegister(v);
    return v;
  }
  // As dropWords, c's word at k (each k in turn) given by wordAt(k).
  template <bool checked, typename WordAt>
  __attribute__((always_inline)) static bool dropWordsOf(const char* c, LfWords& l, bool foldCase,
                                                         uint64_t& crs, WordAt wordAt) {
    // The constants of the tests below, kept in registers: the compiler would otherwise make
    // them anew in each word's rare path. Those of the rare paths alone only where registers
    // are many: on ARMv5 they would push the words' values out to memory.
    const W highs = inRegister(kHighs), below = inRegister(kOnes * 0x1b);
    const W ones = inRegisterWhereMany(kOnes), crBytes = inRegisterWhereMany(kOnes * '\r');
    const W ctrlZBytes = inRegisterWhereMany(kOnes * 0x1a);
    const W lfBytes = checked ? inRegisterWhereMany(kOnes * '\n') : 0;
    uint64_t crsHere = 0;  // crs, in a register: c's bytes might be its own
#pragma GCC unroll 16
    for (size_t k = 0; k < kWideVector; k += kWord) {
      W x = wordAt(k), y = l.word(k);
      // A filter of two steps, exact in text: set at each byte below 0x1B, and maybe at one from
      // 0x9B up, or 0x1B just above one below, which holdsBelow(x, 0x1b), maybe & ~x, rules out.
      W maybe = (x - below) & highs;
      if (!maybe || !(maybe & ~x)) {
        if (__builtin_expect(differ(x, y, foldCase) != 0, 0)) return false;
        l.pass();
        continue;
      }
      W ctrlZ = x ^ ctrlZBytes, notCr = x ^ crBytes;
      if ((ctrlZ - ones) & ~ctrlZ & highs) return false;  // holds(x, Ctrl-Z)
      // Filters, holds(x, CR) and holds(x, LF): exact in their lowest bits, and so where they
      // have one alone; one set above that is a 0x0C just after a CR, or a 0x0B just after an
      // LF. Where the CRs are checked, either fails the checks: a lone CR, which fails them
      // anyway, or an LF and 0x0B, whose vector is then left to the line walk.
      W cr = (notCr - ones) & ~notCr & highs;
      if (checked) {
        // A CR before each LF, but where the LF is the word's first byte: its CR is the byte
        // before, or before c. An LF behind each CR, the next word's first byte for the last.
        W notLf = x ^ lfBytes;
        W lf = (notLf - ones) & ~notLf & highs;
        if ((lf & ~W{0x80}) != cr << 8) return false;
        if ((lf & 0x80) && k != 0 && c[k - 1] != Ctrl::kCr) return false;
        if ((cr >> (kWordBits - 1)) && c[k + kWord] != Ctrl::kLf) return false;
        crsHere |= uint64_t{byteBits(cr)} << k;
      }
      if (cr == 0) {
        if (differ(x, y, foldCase)) return false;
        l.pass();
      } else if ((cr & (cr - 1)) == 0) {
        // One CR: the bytes above it move down by one over it, and the top byte is left out.
        W under = (cr >> 7) - 1;
        W kept = (x & under) | (x >> 8 & ~under);
        if (differ(kept, y, foldCase) & (~W{0} >> 8)) return false;
        l.passAllBut1();
      } else {
        const char* two = l.at(k);
        for (size_t i = 0; i < kWord; ++i) {
          char b = c[k + i];
          if (b == Ctrl::kCr) continue;
          char a = *two++;
          if (foldCase ? upperByte(a) != upperByte(b) : a != b) return false;
        }
        l = LfWords(two, k + kWord);
      }
    }
    l.nextVector();
    crs = crsHere;
    // An LF after the vector, the next vector's first byte, which it does not look at itself,
    // has its CR before it.
    return !checked || c[kWideVector] != Ctrl::kLf || c[kWideVector - 1] == Ctrl::kCr;
  }

  __attribute__((always_inline)) static DroppedCrs dropCrs(const char* c, const char* l,
                                                           bool foldCase) {
    DroppedCrs v;
    LfWords two(l, 0);
    v.same = dropWords<true>(c, two, foldCase, v.crs);
    return v;
  }
  // The vectors in turn, the LF side's words carried from one to the next. Not inlined: in the
  // line walk's loop, the compiler would keep the words' values in memory.
  __attribute__((noinline)) static bool dropCrsBlock(const char* c, const char* l,
                                                     uint64_t (&crs)[kDropBlock]) {
    LfWords two(l, 0);
    for (size_t k = 0; k < kDropBlock; ++k)
      if (!dropWords<true>(c + k * kWideVector, two, false, crs[k])) return false;
    return true;
  }

  __attribute__((always_inline)) static KeptBytes dropAllCrs(const char* c, const char* l,
                                                             bool foldCase) {
    uint64_t crs;
    LfWords two(l, 0);
    bool same = dropWords<false>(c, two, foldCase, crs);
    return KeptBytes{static_cast<size_t>(two.at(0) - l), same};
  }

  static const char* findSpecial(const char* p, const char* limit) {
    return findFirst(p, limit, IsSpecialText());
  }
  static const char* findBreak(const char* p, const char* limit) {
    return findFirst(p, limit, IsBreak());
  }
  static uint32_t differingBytes(const unsigned char* a, const unsigned char* b) {
    static_assert(kDiffBytes == 32, "a bit for each byte");
    const char* one = reinterpret_cast<const char*>(a);
    const char* two = reinterpret_cast<const char*>(b);
    uint32_t differ = 0;
#pragma GCC unroll 8
    for (size_t k = 0; k < kDiffBytes; k += kWord) {
      W x = load(one + k) ^ load(two + k);
      if (x != 0) differ |= byteBits(nonzeroHighs(x)) << k;
    }
    return differ;
  }
};

}  // namespace

DUET_SCAN_ENTRY_POINTS(words, WordScan)
DUET_SCAN_EVERY_SCAN(words, WordScan)
