#pragma once

// The skip's run in step: two texts from piece starts at the same offset, a stretch and a block
// at a time, as far as they hold the same pieces. Part of the skip (scan/skip.h), written once
// for every form of the scans; each file that includes it gets its own copy (anonymous
// namespace), so that the one compiled for AVX2 never stands in for another.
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
//   block is Scan::kBlock bytes, a few whole stretches (four in most forms).
//
// A Scan supplies, for the stretch at one and two: compare(one, two) -> StretchMasks,
// lineFeeds(text) -> the LF mask; for the block at one and two: sameBlock(one, two, BlockPieces&),
// true when they are the same and hold no Ctrl-Z; lastIn(block, c), just past its last byte c,
// which it holds; and count(mask), its bits. With foldCase, same means the same once a-z are
// folded onto A-Z. What it supplies for lines that end in CR LF is in scan/skip_cr_lf.h.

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

// The bits below the lowest set bit of m: all ones when none is set.
inline uint32_t belowLowestBit(uint32_t m) {
  return (m & (0u - m)) - 1;
}
// m without its lowest set bit.
template <typename Mask>
Mask withoutLowestBit(Mask m) {
  return static_cast<Mask>(m & (m - 1));
}
// All ones when c holds, zero otherwise: a mask that selects without a branch.
inline size_t allOnesIf(bool c) {
  return 0 - static_cast<size_t>(c);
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

// Where the line in progress at at begins: behind the last LF after from, or at from, a piece
// start.
inline const char* lineStart(const char* from, const char* at) {
  while (at > from && at[-1] != '\n') --at;
  return at;
}

template <typename Scan, bool foldCase>
struct InStep {
  using Mask = typename Scan::Mask;
  static constexpr size_t kStretch = Scan::kStretch;
  static constexpr size_t kBlock = Scan::kBlock;
  static_assert(kStretch == 8 * sizeof(Mask), "a bit of the mask for each byte of a stretch");
  static_assert(kBlock % kStretch == 0 && kBlock >= 2 * kStretch, "a block is whole stretches");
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

  // Just past the last LF before limit in text, whose stretches are whole from 0 to the one that
  // holds byte limit - 1; 0 where none is, or kFar where none is in the kMaxPiece bytes before
  // limit.
  static constexpr size_t kFar = ~size_t{0};
  static size_t pastLastLf(const char* text, size_t limit) {
    if (limit == 0) return 0;
    size_t at = (limit - 1) / kStretch * kStretch;
    Mask lfs = static_cast<Mask>(Scan::lineFeeds(text + at) & bitsBelow(limit - at));
    while (lfs == 0) {
      if (limit - at >= kMaxPiece) return kFar;
      if (at == 0) return 0;
      at -= kStretch;
      lfs = Scan::lineFeeds(text + at);
    }
    return at + static_cast<size_t>(highestSetBit(lfs)) + 1;
  }

  // As inStep, for a skip that leaves its pieces uncounted (pieces is 0): only where the two
  // texts part is looked for, kBlock bytes at a time, and the run ends just past the last LF
  // before. Every LF ends a piece, and up to an LF the same bytes hold the same pieces on both
  // sides, however they split: a CR, dropped on both, moves a piece's end by its length on both.
  // Where lines are longer than a piece (no LF in the first kLfAhead bytes, or none in the
  // kMaxPiece bytes before the stop), inStep answers, which takes pieces ended by their length.
  static constexpr size_t kLfAhead = kStretch < 64 ? 128 : 2 * kStretch;
  static bool lfAhead(const char* text) {
    Mask lfs = Scan::lineFeeds(text) | Scan::lineFeeds(text + kStretch);
    for (size_t k = 2 * kStretch; k < kLfAhead; k += kStretch) lfs |= Scan::lineFeeds(text + k);
    return lfs != 0;
  }
  // The blocks of sameLines from at on that are the same, up to upTo at most: just past them.
  static size_t sameBlocks(const char* one, const char* two, size_t avail, size_t at, size_t upTo) {
    while (at < upTo && avail - at >= kBlock && Scan::sameBlockBytes(one + at, two + at, foldCase))
      at += kBlock;
    return at;
  }
  // A form with a long block (Scan::kLongBlock bytes, a few blocks: sameLongBlockBytes) takes a
  // run that has lasted half a long block by long blocks, which spares it set-ups and tests; a
  // run that ends sooner pays for none, and one that ends in its first long block for at most
  // twice what it had taken. The rest of a run, and the long block where it ends, go by blocks.
  static StepRun sameLines(const char* one, const char* two, size_t avail) {
    if (avail < kLfAhead || !lfAhead(one)) return inStep(one, two, avail);
    size_t at = 0;
    if constexpr (Scan::kLongBlock == 0) {
      // The loop of sameBlocks without its bound, which costs AVX2's equal text 4 %.
      while (avail - at >= kBlock && Scan::sameBlockBytes(one + at, two + at, foldCase))
        at += kBlock;
    } else {
      at = sameBlocks(one, two, avail, 0, Scan::kLongBlock / 2);
      if (at == Scan::kLongBlock / 2) {
        while (avail - at >= Scan::kLongBlock &&
               Scan::sameLongBlockBytes(one + at, two + at, foldCase))
          at += Scan::kLongBlock;
        at = sameBlocks(one, two, avail, at, avail);
      }
    }
    size_t stop = avail, limit = at;  // the first byte that differs; the bytes looked at
    for (; avail - at >= kStretch; at += kStretch) {
      Mask differ = Scan::compare(one + at, two + at, foldCase).stop;
      limit = at + kStretch;
      if (differ != 0) {
        stop = limit = at + static_cast<size_t>(lowestSetBit(differ));
        break;
      }
    }
    size_t end = pastLastLf(one, limit);
    if (end == kFar) return inStep(one, two, avail);
    return StepRun{end, 0, stop};
  }
};

}  // namespace
