#pragma once

// The skip's CR LF lines taken in vectors of the LF side (CrLf::shiftedVectors and CrLf::anyLfs,
// scan/contract.h), before the line walk of scan/skip_cr_lf.h.

#include <stddef.h>
#include <stdint.h>

#include "scan/contract.h"
#include "scan/skip_in_step.h"

namespace {

// The good bits of a vector with two LFs at most, from the masks of the three shifts.
template <typename Scan>
__attribute__((always_inline)) inline VectorLines crLfByMasks(const char* c, const char* l,
                                                              bool foldCase) {
  uint32_t lfs = Scan::bytesOf(l, '\n');
  uint32_t rest = withoutLowestBit(lfs);
  uint32_t belowFirst = belowLowestBit(lfs);  // all ones without an LF
  uint32_t belowSecond = belowLowestBit(rest);
  uint32_t zero = Scan::sameBytes(c, l, foldCase);
  uint32_t one = Scan::sameBehindCr(c, l, foldCase);
  uint32_t two = Scan::sameBehindCr(c + 1, l, foldCase);
  uint32_t good = one ^ ((one ^ zero) & belowFirst);  // the first shift below the first LF
  good = two ^ ((two ^ good) & belowSecond);
  size_t count = static_cast<size_t>(lfs != 0) + static_cast<size_t>(rest != 0);
  return VectorLines{lfs, good & ~Scan::bytesOf(l, '\x1a'), count};
}

template <typename Scan, bool foldCase>
struct CrLfByVectors {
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
    constexpr uint32_t kLastOfVector = uint32_t{1} << (kVector - 1);  // where no LF is found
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
      if constexpr (Scan::kCrLf == CrLf::anyLfs) {
        VectorTaken v = Scan::crLfVectorAnyLfs(c, l, foldCase);
        if (!v.same) break;
        k = v.lfs;
      } else {
        VectorLines v = Scan::crLfVector(c, l, foldCase);
        uint32_t lfs = v.lfs, good = v.good;
        k = v.count;                                         // its LFs, when two at most
        if (withoutLowestBit(withoutLowestBit(lfs)) != 0) {  // more than two LFs
          good = Scan::sameBytes(c, l, foldCase) & belowLowestBit(lfs);
          uint32_t left = lfs;  // the LF that begins the span of the next shift, and those behind
          for (k = 1;; ++k) {
            uint32_t from = ~belowLowestBit(left);
            left = withoutLowestBit(left);
            good |= Scan::sameBehindCr(c + k - 1, l, foldCase) & from & belowLowestBit(left);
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
          static_cast<size_t>(l + lowestSetBit(Scan::bytesOf(l, '\n') | kLastOfVector) -
                              lineStart(lfFrom, l)) >= kMaxPiece)
        break;
      runWithoutLf = (runWithoutLf + 1) & allOnesIf(k == 0);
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
};

}  // namespace
