#pragma once

// The skip's lines that end in CR LF in one text and in LF in the other, a DOS text against its
// Unix copy: where the run in step (scan/skip_in_step.h) stops at a CR against an LF, these take
// the lines of that shape behind it, the two texts further apart by one byte a line. Every form
// has the line walk (crLfPieces), which finds each line's end in LF masks; before it, a form
// takes as many lines as it can in vectors, by the strategy its kCrLf names (scan/contract.h):
// scan/cr_lf_vectors.h and scan/cr_lf_dropped.h.

#include <stddef.h>
#include <stdint.h>

#include "scan/contract.h"
#include "scan/cr_lf_dropped.h"
#include "scan/cr_lf_vectors.h"
#include "scan/skip_in_step.h"
#include "scan/tally.h"

namespace {

template <typename Scan, bool foldCase, typename Tally = NoTally>
struct CrLfLines {
  using Mask = typename Scan::Mask;
  static constexpr size_t kStretch = Scan::kStretch;
  static_assert(ScanContract<Scan>::kHolds, "the form keeps its contract");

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
    size_t useFar = allOnesIf(stopNear == 0);
    size_t first = (static_cast<size_t>(lowestSetBit(stopNear | kTop)) & ~useFar) |
                   ((kStretch + static_cast<size_t>(lowestSetBit(stopFar | kTop))) & useFar);
    return (first == at) & (crText[at] == '\r') & (crText[at + 1] == '\n');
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
    const size_t vectorsFrom = crAt;
    if constexpr (Scan::kCrLf == CrLf::dropCrs)
      pieces = CrLfByDropping<Scan, foldCase, Tally>::crLfDropped(crText, crSize, crAt, lfText,
                                                                  lfSize, lfAt);
    else if constexpr (Scan::kCrLf == CrLf::shiftedVectors || Scan::kCrLf == CrLf::anyLfs)
      pieces =
          CrLfByVectors<Scan, foldCase>::crLfVectors(crText, crSize, crAt, lfText, lfSize, lfAt);
    Tally::took(wayOf(Scan::kCrLf), crAt - vectorsFrom);
    const size_t walkFrom = crAt;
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
    Tally::took(SkipWay::lineWalk, crAt - walkFrom);
    lfAt = static_cast<size_t>(lfNext - lfText);
    return pieces;
  }

  // Where an in-step run stopped at offset stop of both: when the piece there ends in CR LF in
  // crText and in LF in lfText, takes it and the pieces of that shape behind it, moving crAt and
  // lfAt, and where counted adding them to pieces. (It is shorter than kMaxPiece, or a counted
  // run would have ended a piece inside it.) Uncounted, a form with dropAllCrs takes the lines
  // behind it by crLfDroppedLines first, and by crLfPieces from where that stops.
  template <bool counted>
  static bool takeCrLf(const char* crText, size_t crSize, size_t& crAt, const char* lfText,
                       size_t lfSize, size_t& lfAt, size_t stop, uint64_t& pieces) {
    if (!passCrLfAt(crText, crSize, crAt, lfText, lfAt, stop)) return false;
    if constexpr (counted) {
      pieces += 1 + crLfPieces(crText, crSize, crAt, lfText, lfSize, lfAt);
    } else {
      if constexpr (Scan::kDropsAllCrs)
        CrLfByDropping<Scan, foldCase, Tally>::crLfDroppedLines(crText, crSize, crAt, lfText,
                                                                lfSize, lfAt);
      crLfPieces(crText, crSize, crAt, lfText, lfSize, lfAt);
    }
    return true;
  }

  // When crText holds CR LF at offset stop where lfText holds LF, moves crAt and lfAt past them.
  static bool passCrLfAt(const char* crText, size_t crSize, size_t& crAt, const char* lfText,
                         size_t& lfAt, size_t stop) {
    const char* cr = crText + crAt + stop;
    if (!(cr[0] == '\r' && lfText[lfAt + stop] == '\n' && crAt + stop + 1 < crSize &&
          cr[1] == '\n'))
      return false;
    crAt += stop + 2;
    lfAt += stop + 1;
    Tally::took(SkipWay::inStep, stop);
    Tally::took(SkipWay::lineWalk, 2);  // the CR LF where the run stopped
    return true;
  }
};

}  // namespace
