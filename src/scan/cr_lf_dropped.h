#pragma once

// The skip's CR LF lines taken in vectors of the CR LF side with their CRs dropped: counted
// (CrLf::dropCrs, scan/contract.h), and for the skip that leaves its pieces uncounted
// (kDropsAllCrs), before the line walk of scan/skip_cr_lf.h.

#include <stddef.h>
#include <stdint.h>

#include "scan/contract.h"
#include "scan/skip_in_step.h"
#include "scan/tally.h"

namespace {

template <typename Scan, bool foldCase, typename Tally>
struct CrLfByDropping {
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
            runWithoutCr = (runWithoutCr + 1) & allOnesIf(crs[k] == 0);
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
      runWithoutCr = (runWithoutCr + 1) & allOnesIf(v.crs == 0);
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

  // For the skip that leaves its pieces uncounted (dropAllCrs): lines that end in CR LF in
  // crText and in LF in lfText, kWideVector bytes of crText at a time with every CR left out, as
  // long as what is left is the same as the bytes of lfText that follow. Neither the CRs nor
  // the lengths of the lines need looking at: where two texts hold the same bytes but for CRs,
  // they hold the same pieces (every CR is dropped), and the last LF passed on one side is the
  // same LF as the last passed on the other. Stops where a vector is not the same or too few
  // bytes are left, and moves crAt and lfAt to the start of the line in progress on each side.
  static void crLfDroppedLines(const char* crText, size_t crSize, size_t& crAt, const char* lfText,
                               size_t lfSize, size_t& lfAt) {
    constexpr size_t kWide = kWideVector;
    if (crSize - crAt < kDropAllReads || lfSize - lfAt < kWide) return;
    const char* const crFrom = crText + crAt;
    const char* const lfFrom = lfText + lfAt;
    const char* const crLast = crText + (crSize - kDropAllReads);  // the last starts allowed
    const char* const lfLast = lfText + (lfSize - kWide);
    const char* c = crFrom;
    const char* l = lfFrom;
    while (c <= crLast && l <= lfLast) {
      KeptBytes v = Scan::dropAllCrs(c, l, foldCase);
      if (!v.same) break;
      c += kWide;
      l += v.kept;
    }
    crAt = static_cast<size_t>(lineStart(crFrom, c) - crText);
    lfAt = static_cast<size_t>(lineStart(lfFrom, l) - lfText);
    Tally::took(SkipWay::droppedCrs, static_cast<size_t>(crText + crAt - crFrom));
  }
};

}  // namespace
