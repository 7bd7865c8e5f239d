#pragma once

// The loop that skips the same pieces of two texts, written once for every form of the scans.
// Each file that includes it gets its own copy (anonymous namespace), so that the one compiled
// for AVX2 never stands in for another.
//
// What holds everywhere below:
// - The two texts are one and two, and every name that has a side says which. Both start at a
//   piece: the front of the buffer, or just past a piece that the reader or this loop ended.
// - A piece ends after its LF, or at its kMaxPiece-th character when no LF comes first. A CR is
//   no character (the reader drops every CR), so a CR in a piece that may end by its length
//   moves that end: such a piece is left to the reader. crEnd is just past the last CR seen, so
//   that crEnd > start says the piece in progress holds one.
// - A Ctrl-Z ends the text: it stops the skip like a difference.
// - Only pieces that lie whole in both buffers are taken.
// - A stretch is Scan::kStretch bytes, one bit of a Scan::Mask for each, bit i for byte i; a
//   block is kBlock bytes, four stretches.
//
// A Scan supplies, for the stretch at one and two: compare(one, two) -> StretchMasks,
// lineFeeds(text) -> the LF mask; for the block at one and two: sameBlock(one, two, BlockPieces&),
// true when they are the same and hold no Ctrl-Z; lastIn(block, c), just past its last byte c,
// which it holds; and count(mask), its bits. With foldCase, same means the same once a-z are
// folded onto A-Z. A Scan may also supply, for the kVector bytes at a and b, a 32-bit mask, bit
// j for byte j: sameBytes(a, b) where they are the same; sameBehindCr(a, b) where a[j + 1] and
// b[j] are the same and, when b[j] is an LF, a[j] is a CR; and bytesOf(a, c) where a holds c. It
// then takes lines that end in CR LF against LF a vector at a time (crLfVectors). A Scan whose
// crLfVectorAnyLfs(c, l) -> VectorTaken judges such a vector whatever LFs it holds needs only
// bytesOf besides it, for the rare line that may be kMaxPiece long. A Scan that
// supplies dropCrs(c, l) -> DroppedCrs, for the kWideVector bytes at c, takes them by dropping
// their CRs instead (crLfDropped); it also supplies dropCrsBlock(c, l, crs), true when each of
// kDropBlock vectors in a row would be same by dropCrs, without folding case, with their CRs in
// crs.

#include <stddef.h>
#include <stdint.h>

#include "scan/scan.h"

namespace {

template <typename Mask>
struct StretchMasks {
  Mask stop;  // the stretches differ there, or one holds a Ctrl-Z
  Mask lf;    // one holds an LF there
  Mask cr;    // one holds a CR there
};

// What a block holds where both sides are the same.
struct BlockPieces {
  size_t lfs;  // LFs
  bool cr;     // a CR anywhere
};

inline int lowestSetBit(uint32_t m) {
  return __builtin_ctz(m);
}
inline int lowestSetBit(uint64_t m) {
  return __builtin_ctzll(m);
}
inline int highestSetBit(uint32_t m) {
  return 31 - __builtin_clz(m);
}
inline int highestSetBit(uint64_t m) {
  return 63 - __builtin_clzll(m);
}

// Few bits are set in an LF mask; clearing them one by one beats a library call where the
// processor has no POPCNT.
template <typename Mask>
int countSparseBits(Mask m) {
  int n = 0;
  for (; m != 0; m &= m - 1) ++n;
  return n;
}

// Just past the last byte c of the n bytes at text, which hold one.
inline size_t lastByte(const char* text, size_t n, char c) {
  while (text[n - 1] != c) --n;
  return n;
}

// The bytes of sameBytes and bytesOf.
constexpr size_t kVector = 32;

// A vector of lfText against crText: its LFs, and where it holds the same as crText with a CR
// before each LF, no Ctrl-Z (crLfVectors).
struct VectorLines {
  uint32_t lfs;
  uint32_t good;  // when the vector holds two LFs at most
  size_t count;   // its LFs, when two at most
};

// The good bits of a vector with two LFs at most, from the masks of the three shifts.
template <typename Scan>
__attribute__((always_inline)) inline VectorLines crLfByMasks(const char* c, const char* l,
                                                              bool foldCase) {
  uint32_t lfs = Scan::bytesOf(l, '\n');
  uint32_t rest = lfs & (lfs - 1);
  uint32_t belowFirst = (lfs & (0u - lfs)) - 1;  // all ones without an LF
  uint32_t belowSecond = (rest & (0u - rest)) - 1;
  uint32_t zero = Scan::sameBytes(c, l, foldCase);
  uint32_t one = Scan::sameBehindCr(c, l, foldCase);
  uint32_t two = Scan::sameBehindCr(c + 1, l, foldCase);
  uint32_t good = one ^ ((one ^ zero) & belowFirst);  // the first shift below the first LF
  good = two ^ ((two ^ good) & belowSecond);
  size_t count = static_cast<size_t>(lfs != 0) + static_cast<size_t>(rest != 0);
  return VectorLines{lfs, good & ~Scan::bytesOf(l, '\x1a'), count};
}

// A vector of lfText against crText, with any number of LFs (crLfVectors).
struct VectorTaken {
  bool same;   // it holds the same as crText with a CR before each LF, and no Ctrl-Z
  size_t lfs;  // its LFs
};

// Whether a Scan has crLfVectorAnyLfs.
template <typename Scan, typename = void>
struct TakesAnyLfs {
  static constexpr bool value = false;
};
template <typename Scan>
struct TakesAnyLfs<Scan, decltype(void(&Scan::crLfVectorAnyLfs))> {
  static constexpr bool value = true;
};

// The bytes of dropCrs, and the vectors of dropCrsBlock.
constexpr size_t kWideVector = 64;
constexpr size_t kDropBlock = 4;

// A vector of crText against lfText (crLfDropped).
struct DroppedCrs {
  uint64_t crs;  // its CRs, bit j for byte j
  // It holds no Ctrl-Z, an LF after each CR and a CR before each LF but one in its first byte,
  // and with its CRs left out it is the same as as many bytes of lfText.
  bool same;
};

// Whether a Scan has dropCrs.
template <typename Scan, typename = void>
struct DropsCrs {
  static constexpr bool value = false;
};
template <typename Scan>
struct DropsCrs<Scan, decltype(void(&Scan::dropCrs))> {
  static constexpr bool value = true;
};

// Whether a Scan has bytesOf (and sameBytes, or crLfVectorAnyLfs).
template <typename Scan, typename = void>
struct HasVectorMasks {
  static constexpr bool value = false;
};
template <typename Scan>
struct HasVectorMasks<Scan, decltype(void(&Scan::bytesOf))> {
  static constexpr bool value = true;
};

template <typename Scan, bool foldCase>
struct Skip {
  using Mask = typename Scan::Mask;
  static constexpr size_t kStretch = Scan::kStretch;
  static constexpr size_t kBlock = 4 * kStretch;
  static_assert(kStretch == 8 * sizeof(Mask), "a bit of the mask for each byte of a stretch");
  // A block with an LF holds the start of the piece in progress, which can then not end by its
  // length before the block after next.
  static_assert(kMaxPiece > 2 * kBlock, "a piece ends by its length at most once in two blocks");

  static Mask bitsBelow(size_t n) {  // the bits below bit n, for n from 1 to kStretch
    return static_cast<Mask>(~Mask{0} >> (kStretch - n));
  }

  // Where two texts in step, from piece starts, stop holding the same pieces.
  struct StepRun {
    size_t end;       // just past the last whole piece
    uint64_t pieces;  // the pieces before end
    size_t stop;      // the first byte that differs or is a Ctrl-Z; avail when none was met
  };

  // Whole blocks from at on, as long as no piece can end by its length in them, so that every
  // LF there ends a piece; moves at, start and crEnd past them and adds their pieces. Where the
  // piece in progress starts is only worked out when a block without LF needs it, or at the end.
  // False when the block at at differs or holds a Ctrl-Z.
  static bool blocks(const char* one, const char* two, size_t avail, size_t& at, size_t& start,
                     size_t& crEnd, uint64_t& pieces) {
    constexpr size_t kNone = ~size_t{0};
    size_t lfBlock = kNone;  // the block before, when it holds an LF: start lies in it
    size_t crBlock = kNone;  // the last block with a CR
    bool same = true;
    while (avail - at >= kBlock && (lfBlock != kNone || start + kMaxPiece > at + kBlock)) {
      BlockPieces block;
      if (!Scan::sameBlock(one + at, two + at, foldCase, block)) {
        same = false;
        break;
      }
      pieces += block.lfs;
      if (block.cr) crBlock = at;
      if (block.lfs) {
        lfBlock = at;
      } else if (lfBlock != kNone) {
        start = lfBlock + Scan::lastIn(one + lfBlock, '\n');
        lfBlock = kNone;
      }
      at += kBlock;
    }
    if (lfBlock != kNone) start = lfBlock + Scan::lastIn(one + lfBlock, '\n');
    // Only a CR in the piece in progress matters.
    if (crBlock != kNone && crBlock + kBlock > start)
      crEnd = crBlock + Scan::lastIn(one + crBlock, '\r');
    return same;
  }

  // The same pieces of one and two in step (avail bytes of each), from piece starts at both.
  static StepRun inStep(const char* one, const char* two, size_t avail) {
    size_t start = 0;  // where the piece in progress begins
    size_t crEnd = 0;
    // Blocks are tried behind the first stretch (a difference is often near) and behind a block
    // that failed.
    size_t blocksFrom = kStretch;
    uint64_t pieces = 0;
    for (size_t at = 0; avail - at >= kStretch; at += kStretch) {
      if (at >= blocksFrom && !blocks(one, two, avail, at, start, crEnd, pieces))
        blocksFrom = at + kBlock;
      if (avail - at < kStretch) break;
      StretchMasks<Mask> m = Scan::compare(one + at, two + at, foldCase);
      Mask same = m.stop ? static_cast<Mask>((Mask{1} << lowestSetBit(m.stop)) - 1) : ~Mask{0};
      Mask lf = m.lf & same, cr = m.cr & same;
      // A piece without LF ends at its kMaxPiece-th character, which a CR would move.
      if (start + kMaxPiece <= at + kStretch) {
        size_t end = start + kMaxPiece;
        Mask ends = lf | static_cast<Mask>(~same);
        if (ends == 0 || end <= at + static_cast<size_t>(lowestSetBit(ends))) {
          if (crEnd > start || (cr & bitsBelow(end - at)) != 0)
            return StepRun{start, pieces, avail};
          ++pieces;
          start = end;
        }
      }
      // Every LF now ends a piece: the piece in progress is shorter than kMaxPiece.
      if (lf) {
        pieces += static_cast<uint64_t>(Scan::count(lf));
        start = at + static_cast<size_t>(highestSetBit(lf)) + 1;
      }
      if (cr) crEnd = at + static_cast<size_t>(highestSetBit(cr)) + 1;
      if (m.stop) return StepRun{start, pieces, at + static_cast<size_t>(lowestSetBit(m.stop))};
    }
    return StepRun{start, pieces, avail};
  }

  // True when the piece at crText ends with CR LF where the one at lfText ends with LF, at
  // offset at: the bytes before are the same and hold no Ctrl-Z. Both sides hold at least
  // at + kStretch + 1 bytes.
  static bool crLfPiece(const char* crText, const char* lfText, size_t at) {
    size_t k = 0;
    for (; at - k >= kStretch; k += kStretch)
      if (Scan::compare(crText + k, lfText + k, foldCase).stop != 0) return false;
    Mask stop = Scan::compare(crText + k, lfText + k, foldCase).stop;
    return stop != 0 && static_cast<size_t>(lowestSetBit(stop)) == at - k && crText[at] == '\r' &&
           crText[at + 1] == '\n';
  }

  // The same for a piece shorter than two stretches, without a branch that depends on its
  // length. Both sides hold at least 2 * kStretch + 1 bytes.
  static bool shortCrLfPiece(const char* crText, const char* lfText, size_t at) {
    constexpr Mask kTop = Mask{1} << (kStretch - 1);  // a stop where none is found
    Mask stopNear = Scan::compare(crText, lfText, foldCase).stop;
    Mask stopFar = Scan::compare(crText + kStretch, lfText + kStretch, foldCase).stop;
    size_t useFar = 0 - static_cast<size_t>(stopNear == 0);  // all ones when none is near
    size_t first = (static_cast<size_t>(lowestSetBit(stopNear | kTop)) & ~useFar) |
                   ((kStretch + static_cast<size_t>(lowestSetBit(stopFar | kTop))) & useFar);
    return (first == at) & (crText[at] == '\r') & (crText[at + 1] == '\n');
  }

  // Where the line in progress at at begins: behind the last LF after from, or at from, a piece
  // start.
  static const char* lineStart(const char* from, const char* at) {
    while (at > from && at[-1] != '\n') --at;
    return at;
  }

  // Lines in a row that end in CR LF in crText and in LF in lfText, each shorter than kMaxPiece,
  // taken kVector bytes of lfText at a time. Byte j of such a vector stands for the byte of
  // crText d bytes further on, d being the LFs of the vector up to byte j; an LF needs a CR
  // before its match. A vector with at most two LFs is looked at with the masks of all three
  // shifts and no branch that depends on where its LFs are (a Scan with crLfVectorAnyLfs judges
  // every vector in one go, whatever its LFs). Every byte of crText in the span is
  // then a match or a CR before an LF, so a lone CR there is a difference. Where a vector fails
  // (a difference, a Ctrl-Z, a line of kMaxPiece bytes or more, whose CRs, if any, would only
  // shorten it, or too few bytes left: the vector and 64 bytes of crText), stops at the start of
  // the line in progress. Moves crAt and lfAt to there and returns the lines taken.
  static uint64_t crLfVectors(const char* crText, size_t crSize, size_t& crAt, const char* lfText,
                              size_t lfSize, size_t& lfAt) {
    // A line that begins in the vector before the last kLongRun without LF, or later, is
    // shorter than kMaxPiece at an LF in the next vector.
    constexpr size_t kLongRun = (kMaxPiece - kVector) / kVector - 1;
    static_assert((kLongRun + 1) * kVector + kVector - 1 < kMaxPiece, "a line shorter");
    if (lfSize - lfAt < kVector || crSize - crAt < 2 * kVector) return 0;
    // Pointers, not offsets, keep the loop's values in registers.
    const char* const lfFrom = lfText + lfAt;
    const char* const lfLast = lfText + (lfSize - kVector);  // the last starts allowed
    const char* const crLast = crText + (crSize - 2 * kVector);
    const char* c = crText + crAt;  // where the next vector begins on either side
    const char* l = lfFrom;
    size_t runWithoutLf = 0;  // the vectors since the last one with an LF (or since lfAt)
    while (l <= lfLast && c <= crLast) {
      size_t k;  // the vector's LFs
      if constexpr (TakesAnyLfs<Scan>::value) {
        VectorTaken v = Scan::crLfVectorAnyLfs(c, l, foldCase);
        if (!v.same) break;
        k = v.lfs;
      } else {
        VectorLines v = Scan::crLfVector(c, l, foldCase);
        uint32_t lfs = v.lfs, good = v.good;
        k = v.count;  // its LFs, when two at most
        uint32_t rest = lfs & (lfs - 1);
        if ((rest & (rest - 1)) != 0) {
          good = Scan::sameBytes(c, l, foldCase) & ((lfs & (0u - lfs)) - 1);
          uint32_t left = lfs;  // the LF that begins the span of the next shift, and those behind
          for (k = 1;; ++k) {
            uint32_t from = ~((left & (0u - left)) - 1);
            left &= left - 1;
            good |= Scan::sameBehindCr(c + k - 1, l, foldCase) & from & ((left & (0u - left)) - 1);
            if (left == 0) break;
          }
          // A Ctrl-Z in any span fails the vector, not only one in the first: the spans or-ed
          // in after it hold matches alone, and a Ctrl-Z matches a Ctrl-Z.
          good &= ~Scan::bytesOf(l, '\x1a');
        }
        if (~good != 0) break;
      }
      // Only a line that has passed kLongRun vectors without LF may be kMaxPiece bytes long.
      if (runWithoutLf >= kLongRun &&
          static_cast<size_t>(l + lowestSetBit(Scan::bytesOf(l, '\n') | 0x80000000u) -
                              lineStart(lfFrom, l)) >= kMaxPiece)
        break;
      runWithoutLf = (runWithoutLf + 1) & (0 - static_cast<size_t>(k == 0));
      l += kVector;
      c += kVector + k;
    }
    size_t lf = static_cast<size_t>(l - lfText), cr = static_cast<size_t>(c - crText);
    size_t lfLine = static_cast<size_t>(lineStart(lfFrom, l) - lfText);
    // Each line taken has one byte more in crText; every LF passed ends one.
    size_t pieces = (cr - crAt) - (lf - lfAt);
    crAt += lfLine - lfAt + pieces;
    lfAt = lfLine;
    return pieces;
  }

  // Lines in a row that end in CR LF in crText and in LF in lfText, each shorter than kMaxPiece,
  // taken kWideVector bytes of crText at a time: with its CRs dropped, a vector must be the same
  // as the bytes of lfText that follow (dropCrs). Every LF of crText in the span then has its CR
  // before it (the first is a line start, which holds no LF), so the CRs count the lines. Where
  // case is not folded, kDropBlock vectors are tried in one go first (dropCrsBlock), and one at
  // a time only when that fails. Stops at the start of the line in progress where a vector fails
  // (a difference, a lone CR, an LF without CR, a Ctrl-Z), where a line reaches kMaxPiece
  // characters, or where too few bytes are left: the vector, and on crText the byte after it,
  // the LF of a CR at its end. Moves crAt and lfAt to there and returns the lines taken.
  static uint64_t crLfDropped(const char* crText, size_t crSize, size_t& crAt, const char* lfText,
                              size_t lfSize, size_t& lfAt) {
    constexpr size_t kWide = kWideVector, kWideBlock = kDropBlock * kWideVector;
    // A line that begins in the vector before the last kLongRun without CR, or later, is
    // shorter than kMaxPiece at a CR in the next vector.
    constexpr size_t kLongRun = (kMaxPiece - kWide) / kWide - 1;
    static_assert((kLongRun + 1) * kWide + kWide - 1 < kMaxPiece, "a line shorter");
    if (crSize - crAt < kWide + 1 || lfSize - lfAt < kWide || crText[crAt] == '\n') return 0;
    const char* const crFrom = crText + crAt;
    const char* const lfFrom = lfText + lfAt;
    const char* const crLast = crText + (crSize - kWide - 1);  // the last starts allowed
    const char* const lfLast = lfText + (lfSize - kWide);
    const char* c = crFrom;
    const char* l = lfFrom;
    size_t runWithoutCr = 0;  // the vectors since the last one with a CR (or since crAt)
    while (c <= crLast && l <= lfLast) {
      // A block in which no line can reach kMaxPiece characters.
      if (!foldCase && runWithoutCr + kDropBlock < kLongRun &&
          crLast - c >= static_cast<ptrdiff_t>(kWideBlock - kWide) &&
          lfLast - l >= static_cast<ptrdiff_t>(kWideBlock - kWide)) {
        uint64_t crs[kDropBlock];
        if (Scan::dropCrsBlock(c, l, crs)) {
          for (size_t k = 0; k < kDropBlock; ++k) {
            runWithoutCr = (runWithoutCr + 1) & (0 - static_cast<size_t>(crs[k] == 0));
            l += kWide - static_cast<size_t>(Scan::count(crs[k]));
          }
          c += kWideBlock;
          continue;
        }
      }
      DroppedCrs v = Scan::dropCrs(c, l, foldCase);
      if (!v.same) break;
      // Only a line that has passed kLongRun vectors without CR may reach kMaxPiece characters.
      if (runWithoutCr >= kLongRun &&
          static_cast<size_t>(c + (v.crs ? lowestSetBit(v.crs) : kWide) - lineStart(crFrom, c)) >=
              kMaxPiece)
        break;
      runWithoutCr = (runWithoutCr + 1) & (0 - static_cast<size_t>(v.crs == 0));
      c += kWide;
      l += kWide - static_cast<size_t>(Scan::count(v.crs));
    }
    if (c == crFrom) return 0;
    // Each CR passed ends a line, but the LF of the last may be the next byte.
    uint64_t pieces = static_cast<uint64_t>((c - crFrom) - (l - lfFrom)) - (*c == '\n');
    size_t lfLine = static_cast<size_t>(lineStart(lfFrom, l) - lfText);
    crAt += lfLine - lfAt + pieces;
    lfAt = lfLine;
    return pieces;
  }

  // Pieces in a row that end in CR LF in crText and in LF in lfText, each shorter than
  // kMaxPiece: a DOS text against its Unix copy. The next line end is taken from the LF masks of
  // two stretches of lfText, found ahead, with masks instead of branches, so that one piece's
  // compare need not wait for the one before and few branches depend on the lengths of the
  // lines. Moves crAt and lfAt past them and returns how many there were; anything else is left
  // to inStep.
  static uint64_t crLfPieces(const char* crText, size_t crSize, size_t& crAt, const char* lfText,
                             size_t lfSize, size_t& lfAt) {
    uint64_t pieces = 0;
    if constexpr (DropsCrs<Scan>::value)
      pieces = crLfDropped(crText, crSize, crAt, lfText, lfSize, lfAt);
    else if constexpr (HasVectorMasks<Scan>::value)
      pieces = crLfVectors(crText, crSize, crAt, lfText, lfSize, lfAt);
    const char* crNext = crText + crAt;  // where the next piece begins on either side
    const char* lfNext = lfText + lfAt;
    const char* crEnd = crText + crSize;
    const char* lfEnd = lfText + lfSize;
    const char* ends = lfNext;  // the stretch of lfText whose LFs are not all taken yet
    auto roomForTwo = [&] { return lfEnd - ends >= static_cast<ptrdiff_t>(2 * kStretch); };
    if (roomForTwo()) {
      Mask lfsHere = Scan::lineFeeds(ends);  // its LFs not taken yet
      Mask lfsNext = Scan::lineFeeds(ends + kStretch);
      for (;;) {
        // Its LFs are taken: on to the next stretch.
        Mask moveOn = static_cast<Mask>(0 - static_cast<Mask>(lfsHere == 0));
        ends += moveOn & kStretch;
        lfsHere = static_cast<Mask>((lfsNext & moveOn) | (lfsHere & ~moveOn));
        if (!roomForTwo()) break;
        Mask lfsAfter = Scan::lineFeeds(ends + kStretch);
        lfsNext = static_cast<Mask>((lfsAfter & moveOn) | (lfsNext & ~moveOn));
        while (lfsHere == 0) {  // a line that covers a whole stretch
          ends += kStretch;
          lfsHere = lfsNext;
          if (!roomForTwo()) goto done;
          lfsNext = Scan::lineFeeds(ends + kStretch);
        }
        const char* lineEnd = ends + lowestSetBit(lfsHere);
        lfsHere &= lfsHere - 1;
        size_t at = static_cast<size_t>(lineEnd - lfNext);
        size_t crRoom = static_cast<size_t>(crEnd - crNext);
        size_t lfRoom = static_cast<size_t>(lfEnd - lfNext);
        bool same = at < 2 * kStretch && crRoom > 2 * kStretch && lfRoom >= 2 * kStretch
                        ? shortCrLfPiece(crNext, lfNext, at)
                        : at < kMaxPiece && at + kStretch <= crRoom && at + kStretch <= lfRoom &&
                              crLfPiece(crNext, lfNext, at);
        if (!same) break;
        crNext += at + 2;
        lfNext = lineEnd + 1;
        ++pieces;
      }
    }
  done:
    crAt = static_cast<size_t>(crNext - crText);
    lfAt = static_cast<size_t>(lfNext - lfText);
    return pieces;
  }

  // Where an in-step run stopped at offset stop of both: when the piece there ends in CR LF in
  // crText and in LF in lfText, takes it and the pieces of that shape behind it, moving crAt and
  // lfAt and adding to pieces. (It is shorter than kMaxPiece, or the run would have ended a piece
  // inside it.)
  static bool takeCrLfPieces(const char* crText, size_t crSize, size_t& crAt, const char* lfText,
                             size_t lfSize, size_t& lfAt, size_t stop, uint64_t& pieces) {
    const char* cr = crText + crAt + stop;
    if (!(cr[0] == '\r' && lfText[lfAt + stop] == '\n' && crAt + stop + 1 < crSize &&
          cr[1] == '\n'))
      return false;
    crAt += stop + 2;
    lfAt += stop + 1;
    pieces += 1 + crLfPieces(crText, crSize, crAt, lfText, lfSize, lfAt);
    return true;
  }

  // The whole skip: runs in step, and between them pieces that end in CR LF on one side.
  __attribute__((noinline)) static SameRun all(const char* one, size_t sizeOne, const char* two,
                                               size_t sizeTwo) {
    SameRun done = {0, 0, 0};
    for (;;) {
      size_t restOne = sizeOne - done.one, restTwo = sizeTwo - done.two;
      StepRun run = inStep(one + done.one, two + done.two, restOne < restTwo ? restOne : restTwo);
      done.pieces += run.pieces;
      // The two go on in step behind such pieces, further apart.
      if (run.stop < restOne && run.stop < restTwo &&
          (takeCrLfPieces(one, sizeOne, done.one, two, sizeTwo, done.two, run.stop, done.pieces) ||
           takeCrLfPieces(two, sizeTwo, done.two, one, sizeOne, done.one, run.stop, done.pieces)))
        continue;
      done.one += run.end;
      done.two += run.end;
      return done;
    }
  }
};

// The skip for one form of the scans. Most calls meet a difference in the first stretch, where
// no piece is long enough to end by its length: they are answered here, without the set-up of
// the whole loop, unless a CR at the difference may be a CR LF against an LF.
template <typename Scan>
SameRun samePiecesBy(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                     bool foldCase) {
  using Mask = typename Scan::Mask;
  if (sizeOne >= Scan::kStretch && sizeTwo >= Scan::kStretch) {
    StretchMasks<Mask> m = Scan::compare(one, two, foldCase);
    if (m.stop) {
      size_t at = static_cast<size_t>(lowestSetBit(m.stop));
      if (one[at] != '\r' && two[at] != '\r') {
        Mask lf = m.lf & static_cast<Mask>((Mask{1} << at) - 1);
        size_t end = lf ? static_cast<size_t>(highestSetBit(lf)) + 1 : 0;
        return SameRun{end, end, static_cast<uint64_t>(Scan::count(lf))};
      }
    }
  }
  // Whether case is folded is fixed for each compiled loop: the one that does not fold keeps none
  // of the folding's constants in its registers.
  return foldCase ? Skip<Scan, true>::all(one, sizeOne, two, sizeTwo)
                  : Skip<Scan, false>::all(one, sizeOne, two, sizeTwo);
}

}  // namespace
