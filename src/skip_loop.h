#pragma once

// The loop that skips equal pieces, written once for every vector width. Each file that
// includes it gets its own copy (anonymous namespace), so one compiled for AVX2 never stands in
// for the baseline one.

#include <stddef.h>
#include <stdint.h>

#include "byte_scan.h"

namespace {

// Bit i of each mask stands for byte i of a stretch of 64 bytes.
struct StretchMasks {
  uint64_t stop;  // the two stretches differ there (after folding a-z onto A-Z, if asked), or
                  // the first holds a Ctrl-Z
  uint64_t lf;    // the first stretch holds an LF there
  uint64_t cr;    // the first stretch holds a CR there
};

constexpr size_t kStretchSize = kMaskBytes;

inline int lowestSetBit(uint64_t m) {
  return __builtin_ctzll(m);
}
inline int highestSetBit(uint64_t m) {
  return 63 - __builtin_clzll(m);
}

// Few bits are set in an LF mask; clearing them one by one beats a library call where the
// processor has no POPCNT.
inline int countSparseBits(uint64_t m) {
  int n = 0;
  for (; m != 0; m &= m - 1) ++n;
  return n;
}

// Equal runs are taken in blocks of this size where they can.
constexpr size_t kBlockSize = 4 * kStretchSize;

// What a block holds where both sides are the same.
struct BlockLines {
  uint64_t lfs;  // LFs
  bool cr;       // a CR anywhere
};

// A block as stretches, for the scans that have nothing faster.
template <typename Scan>
bool sameBlockByStretches(const char* a, const char* b, bool foldCase, BlockLines& block) {
  block = BlockLines{0, false};
  for (size_t k = 0; k < kBlockSize; k += kStretchSize) {
    StretchMasks m = Scan::compare(a + k, b + k, foldCase);
    if (m.stop) return false;
    block.lfs += static_cast<uint64_t>(Scan::count(m.lf));
    block.cr |= m.cr != 0;
  }
  return true;
}

// Just past the last byte c of a block that holds one.
inline size_t lastInBlock(const char* a, char c) {
  size_t k = kBlockSize;
  while (a[k - 1] != c) --k;
  return k;
}

// The bits below bit n, for n from 1 to 64.
inline uint64_t bitsBelow(size_t n) {
  return ~uint64_t{0} >> (kStretchSize - n);
}

// Where two texts in step, from piece starts at x and y, stop holding the same pieces.
struct StepRun {
  size_t end;       // just past the last whole piece
  uint64_t pieces;  // the pieces before end
  size_t stop;      // the first byte that differs or is a Ctrl-Z; avail when none was met
};

// Scan supplies, for 64 bytes: compare(a, b, foldCase) -> StretchMasks, and lineFeeds(a), the LF
// mask; for kBlockSize bytes: sameBlock(a, b, foldCase, BlockLines&), true when they are the
// same and hold no Ctrl-Z, and lastIn(block, c), just past its last byte c; and count(mask).
// maxPiece is more than 2 * kBlockSize.

// Whole blocks from i on, as long as no piece can end by its length in them, so that every LF
// there ends a piece; moves i, start and crEnd past them and adds their pieces to count. Where
// the piece in progress starts is only worked out when a block without LF needs it, or at the end.
// False when the block at i differs or holds a Ctrl-Z.
template <typename Scan, bool foldCase>
bool skipBlocks(const char* x, const char* y, size_t avail, size_t maxPiece, size_t& i,
                size_t& start, size_t& crEnd, uint64_t& count) {
  constexpr size_t kNone = ~size_t{0};
  size_t lfBlock = kNone;  // the block before, when it holds an LF: start lies in it
  size_t crBlock = kNone;  // the last block with a CR
  bool same = true;
  while (avail - i >= kBlockSize && (lfBlock != kNone || start + maxPiece > i + kBlockSize)) {
    BlockLines block;
    if (!Scan::sameBlock(x + i, y + i, foldCase, block)) {
      same = false;
      break;
    }
    count += block.lfs;
    if (block.cr) crBlock = i;
    if (block.lfs) {
      lfBlock = i;
    } else if (lfBlock != kNone) {
      start = lfBlock + Scan::lastIn(x + lfBlock, '\n');
      lfBlock = kNone;
    }
    i += kBlockSize;
  }
  if (lfBlock != kNone) start = lfBlock + Scan::lastIn(x + lfBlock, '\n');
  // Only a CR in the piece in progress matters.
  if (crBlock != kNone && crBlock + kBlockSize > start)
    crEnd = crBlock + Scan::lastIn(x + crBlock, '\r');
  return same;
}

// The same pieces of x and y in step (avail bytes of each), from piece starts at both.
template <typename Scan, bool foldCase>
StepRun skipInStep(const char* x, const char* y, size_t avail, size_t maxPiece) {
  size_t start = 0;  // where the piece in progress begins
  size_t crEnd = 0;  // just past the last CR before i
  // Blocks are tried behind the first stretch (a difference is often near) and behind a block
  // that failed.
  size_t blocksFrom = kStretchSize;
  uint64_t count = 0;
  for (size_t i = 0; avail - i >= kStretchSize; i += kStretchSize) {
    if (i >= blocksFrom &&
        !skipBlocks<Scan, foldCase>(x, y, avail, maxPiece, i, start, crEnd, count))
      blocksFrom = i + kBlockSize;
    if (avail - i < kStretchSize) break;
    StretchMasks m = Scan::compare(x + i, y + i, foldCase);
    uint64_t same = m.stop ? (uint64_t{1} << lowestSetBit(m.stop)) - 1 : ~uint64_t{0};
    uint64_t lf = m.lf & same, cr = m.cr & same;
    // A piece without LF ends at its maxPiece-th character, which a CR would move.
    if (start + maxPiece <= i + kStretchSize) {
      size_t end = start + maxPiece;
      uint64_t ends = lf | ~same;
      if (ends == 0 || end <= i + static_cast<size_t>(lowestSetBit(ends))) {
        if (crEnd > start || (cr & bitsBelow(end - i)) != 0) return StepRun{start, count, avail};
        ++count;
        start = end;
      }
    }
    // Every LF now ends a piece: the piece in progress is shorter than maxPiece.
    if (lf) {
      count += Scan::count(lf);
      start = i + static_cast<size_t>(highestSetBit(lf)) + 1;
    }
    if (cr) crEnd = i + static_cast<size_t>(highestSetBit(cr)) + 1;
    if (m.stop) return StepRun{start, count, i + static_cast<size_t>(lowestSetBit(m.stop))};
  }
  return StepRun{start, count, avail};
}

// True when a line ends at offset at with CR LF in crSide (crSize bytes) and with LF in lfSide.
inline bool crLfAgainstLf(const char* crSide, size_t crSize, const char* lfSide, size_t at) {
  return crSide[at] == '\r' && lfSide[at] == '\n' && at + 1 < crSize && crSide[at + 1] == '\n';
}

// True when the line at x ends with CR LF where the line at y ends with LF, at offset at: the
// bytes before it are the same and hold no Ctrl-Z. Both sides hold at least at + kStretchSize + 1
// bytes.
template <typename Scan, bool foldCase>
bool crLfLine(const char* x, const char* y, size_t at) {
  size_t k = 0;
  for (; at - k >= kStretchSize; k += kStretchSize)
    if (Scan::compare(x + k, y + k, foldCase).stop != 0) return false;
  uint64_t stop = Scan::compare(x + k, y + k, foldCase).stop;
  return stop != 0 && static_cast<size_t>(lowestSetBit(stop)) == at - k && x[at] == '\r' &&
         x[at + 1] == '\n';
}

// The same for a line shorter than two stretches, without a branch that depends on its length.
// Both sides hold at least 2 * kStretchSize + 1 bytes.
template <typename Scan, bool foldCase>
bool crLfShortLine(const char* x, const char* y, size_t at) {
  uint64_t near = Scan::compare(x, y, foldCase).stop;
  uint64_t far = Scan::compare(x + kStretchSize, y + kStretchSize, foldCase).stop;
  size_t farOnly = 0 - static_cast<size_t>(near == 0);  // all ones when no stop is near
  size_t first =
      (static_cast<size_t>(lowestSetBit(near | uint64_t{1} << 63)) & ~farOnly) |
      ((kStretchSize + static_cast<size_t>(lowestSetBit(far | uint64_t{1} << 63))) & farOnly);
  return (first == at) & (x[at] == '\r') & (x[at + 1] == '\n');
}

// Lines in a row that end in CR LF on one side and in LF on the other, each shorter than
// maxPiece: a DOS text against its Unix copy. The next line end is taken from the LF masks of
// two stretches of the LF side, found ahead, with masks instead of branches, so that one line's
// compare need not wait for the one before and few branches depend on the lengths of the lines.
// Moves crAt and lfAt past them and returns how many there were; anything else is left to
// skipInStep.
template <typename Scan, bool foldCase>
uint64_t skipCrLfLines(const char* crSide, size_t crSize, size_t& crAt, const char* lfSide,
                       size_t lfSize, size_t& lfAt, size_t maxPiece) {
  const char* x = crSide + crAt;  // where the next line begins on either side
  const char* y = lfSide + lfAt;
  const char* xEnd = crSide + crSize;
  const char* yEnd = lfSide + lfSize;
  uint64_t count = 0;
  const char* ends = y;  // the stretch of the LF side whose LFs are not all taken yet
  if (yEnd - ends >= static_cast<ptrdiff_t>(2 * kStretchSize)) {
    uint64_t here = Scan::lineFeeds(ends);  // its LFs not taken yet
    uint64_t ahead = Scan::lineFeeds(ends + kStretchSize);
    for (;;) {
      // Its LFs are taken: on to the next stretch.
      uint64_t on = 0 - static_cast<uint64_t>(here == 0);
      ends += on & kStretchSize;
      here = (ahead & on) | (here & ~on);
      if (yEnd - ends < static_cast<ptrdiff_t>(2 * kStretchSize)) break;
      uint64_t further = Scan::lineFeeds(ends + kStretchSize);
      ahead = (further & on) | (ahead & ~on);
      while (here == 0) {  // a line that covers a whole stretch
        ends += kStretchSize;
        here = ahead;
        if (yEnd - ends < static_cast<ptrdiff_t>(2 * kStretchSize)) goto done;
        ahead = Scan::lineFeeds(ends + kStretchSize);
      }
      const char* lineEnd = ends + lowestSetBit(here);
      here &= here - 1;
      size_t at = static_cast<size_t>(lineEnd - y);
      size_t xRoom = static_cast<size_t>(xEnd - x), yRoom = static_cast<size_t>(yEnd - y);
      bool same = at < 2 * kStretchSize && xRoom > 2 * kStretchSize && yRoom >= 2 * kStretchSize
                      ? crLfShortLine<Scan, foldCase>(x, y, at)
                      : at < maxPiece && at + kStretchSize <= xRoom && at + kStretchSize <= yRoom &&
                            crLfLine<Scan, foldCase>(x, y, at);
      if (!same) break;
      x += at + 2;
      y = lineEnd + 1;
      ++count;
    }
  }
done:
  crAt = static_cast<size_t>(x - crSide);
  lfAt = static_cast<size_t>(y - lfSide);
  return count;
}

// The whole skip: runs in step, and between them lines that end in CR LF on one side.
template <typename Scan, bool foldCase>
__attribute__((noinline)) SameRun skipAllLines(const char* a, size_t sizeA, const char* b,
                                               size_t sizeB, size_t maxPiece) {
  SameRun done = {0, 0, 0};
  for (;;) {
    const char* x = a + done.one;
    const char* y = b + done.two;
    size_t restA = sizeA - done.one, restB = sizeB - done.two;
    StepRun run = skipInStep<Scan, foldCase>(x, y, restA < restB ? restA : restB, maxPiece);
    done.pieces += run.pieces;
    // A line that ends in CR LF on one side and in LF on the other is the same piece (it is
    // shorter than maxPiece, or the run would have ended a piece inside it); the two go on in
    // step behind it, one byte further apart.
    size_t at = run.stop;
    if (at < restA && at < restB) {
      if (crLfAgainstLf(x, restA, y, at)) {
        done.one += at + 2;
        done.two += at + 1;
        done.pieces +=
            1 + skipCrLfLines<Scan, foldCase>(a, sizeA, done.one, b, sizeB, done.two, maxPiece);
        continue;
      }
      if (crLfAgainstLf(y, restB, x, at)) {
        done.one += at + 1;
        done.two += at + 2;
        done.pieces +=
            1 + skipCrLfLines<Scan, foldCase>(b, sizeB, done.two, a, sizeA, done.one, maxPiece);
        continue;
      }
    }
    done.one += run.end;
    done.two += run.end;
    return done;
  }
}

// Most calls meet a difference in the first stretch, where no piece is long enough to end by its
// length: they are answered here, without the set-up of the whole loop, unless a CR at the
// difference may be a CR LF against an LF.
template <typename Scan>
SameRun skipLines(const char* a, size_t sizeA, const char* b, size_t sizeB, bool foldCase,
                  size_t maxPiece) {
  if (sizeA >= kStretchSize && sizeB >= kStretchSize) {
    StretchMasks m = Scan::compare(a, b, foldCase);
    if (m.stop) {
      size_t at = static_cast<size_t>(lowestSetBit(m.stop));
      if (a[at] != '\r' && b[at] != '\r') {
        uint64_t lf = m.lf & ((uint64_t{1} << at) - 1);
        size_t end = lf ? static_cast<size_t>(highestSetBit(lf)) + 1 : 0;
        return SameRun{end, end, static_cast<uint64_t>(Scan::count(lf))};
      }
    }
  }
  // Whether case is folded is fixed for each compiled loop: the one that does not fold keeps none
  // of the folding's constants in its registers.
  return foldCase ? skipAllLines<Scan, true>(a, sizeA, b, sizeB, maxPiece)
                  : skipAllLines<Scan, false>(a, sizeA, b, sizeB, maxPiece);
}

}  // namespace
