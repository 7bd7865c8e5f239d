#pragma once

// The skip's lines that end in CR LF in one text and in LF in the other, a DOS text against its
// Unix copy: where the run in step (scan/skip_in_step.h) stops at a CR against an LF, these take
// the lines of that shape behind it, the two texts further apart by one byte a line.
//
// Every form has the line walk (crLfPieces), which finds each line's end in LF masks. Before it,
// a form takes as many lines as it can in vectors, by the strategy its kCrLf names:
// - CrLf::lineWalk: none; the line walk alone.
// - CrLf::shiftedVectors (crLfVectors): kVector bytes of the LF side at a time, by the masks of
//   the three shifts of a vector with two LFs at most. For the kVector bytes at a and b, each a
//   32-bit mask, bit j for byte j: sameBytes(a, b) where they are the same; sameBehindCr(a, b)
//   where a[j + 1] and b[j] are the same and, when b[j] is an LF, a[j] is a CR; bytesOf(a, c)
//   where a holds c; and crLfVector(c, l) -> VectorLines, the vector judged at once.
// - CrLf::anyLfs (crLfVectors): crLfVectorAnyLfs(c, l) -> VectorTaken judges such a vector
//   whatever LFs it holds; bytesOf besides it, for the rare line that may be kMaxPiece long.
// - CrLf::dropCrs (crLfDropped): dropCrs(c, l) -> DroppedCrs, for the kWideVector bytes at c,
//   takes them by dropping their CRs; dropCrsBlock(c, l, crs), true when each of kDropBlock
//   vectors in a row would be same by dropCrs, without folding case, with their CRs in crs.
// CrLfContract checks that a form has the members of its strategy, and none of another's.

#include <stddef.h>
#include <stdint.h>

#include "scan/skip_in_step.h"
#include "scan/tally.h"

namespace {

// How a form takes lines that end in CR LF against LF before the line walk.
enum class CrLf { lineWalk, shiftedVectors, anyLfs, dropCrs };

// The bytes of sameBytes and bytesOf.
constexpr size_t kVector = 32;
static_assert(kVector == 8 * sizeof(uint32_t), "a bit of a 32-bit mask for each byte of a vector");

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

// A vector of lfText against crText, with any number of LFs (crLfVectors).
struct VectorTaken {
  bool same;   // it holds the same as crText with a CR before each LF, and no Ctrl-Z
  size_t lfs;  // its LFs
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

// For the skip that leaves its pieces uncounted, whatever a form's kCrLf: dropAllCrs(c, l) ->
// KeptBytes, whether the kWideVector bytes at c with every CR left out are the same as the
// bytes at l, which hold no Ctrl-Z. It may read kDropAllReads bytes at c: a form without a
// compress loads the vector moved by up to three bytes.
struct KeptBytes {
  size_t kept;  // the bytes left, as many as it takes of lfText
  bool same;
};
constexpr size_t kDropAllReads = kWideVector + 3;

// Whether a Scan has a member of that name, of any type.
#define DUET_SCAN_MEMBER(Name, member)               \
  template <typename Scan, typename = void>          \
  struct Name {                                      \
    static constexpr bool value = false;             \
  };                                                 \
  template <typename Scan>                           \
  struct Name<Scan, decltype(void(&Scan::member))> { \
    static constexpr bool value = true;              \
  };
DUET_SCAN_MEMBER(HasSameBytes, sameBytes)
DUET_SCAN_MEMBER(HasSameBehindCr, sameBehindCr)
DUET_SCAN_MEMBER(HasBytesOf, bytesOf)
DUET_SCAN_MEMBER(HasCrLfVector, crLfVector)
DUET_SCAN_MEMBER(HasCrLfVectorAnyLfs, crLfVectorAnyLfs)
DUET_SCAN_MEMBER(HasDropCrs, dropCrs)
DUET_SCAN_MEMBER(HasDropCrsBlock, dropCrsBlock)
DUET_SCAN_MEMBER(HasDropAllCrs, dropAllCrs)
// For the skip that leaves its pieces uncounted (scan/skip.h): the form's block check for it.
DUET_SCAN_MEMBER(HasSameBlockBytes, sameBlockBytes)
#undef DUET_SCAN_MEMBER

// A form's members are those of the strategy its kCrLf names: a member misspelled, or one of
// another strategy, fails the build instead of leaving the form to a slower way.
template <typename Scan>
struct CrLfContract {
  static constexpr CrLf kCrLf = Scan::kCrLf;
  static constexpr bool kShifts = HasSameBytes<Scan>::value && HasSameBehindCr<Scan>::value &&
                                  HasBytesOf<Scan>::value && HasCrLfVector<Scan>::value;
  static_assert(kCrLf != CrLf::shiftedVectors || kShifts,
                "a form that shifts vectors has sameBytes, sameBehindCr, bytesOf, crLfVector");
  static_assert(kCrLf == CrLf::shiftedVectors ||
                    !(HasSameBehindCr<Scan>::value || HasCrLfVector<Scan>::value),
                "sameBehindCr and crLfVector serve a form that shifts vectors only");
  static_assert(kCrLf != CrLf::anyLfs ||
                    (HasCrLfVectorAnyLfs<Scan>::value && HasBytesOf<Scan>::value),
                "a form that takes vectors with any LFs has crLfVectorAnyLfs and bytesOf");
  static_assert(kCrLf == CrLf::anyLfs || !HasCrLfVectorAnyLfs<Scan>::value,
                "crLfVectorAnyLfs serves a form of CrLf::anyLfs only");
  static_assert(kCrLf != CrLf::dropCrs || (HasDropCrs<Scan>::value && HasDropCrsBlock<Scan>::value),
                "a form that drops CRs has dropCrs and dropCrsBlock");
  static_assert(kCrLf == CrLf::dropCrs ||
                    !(HasDropCrs<Scan>::value || HasDropCrsBlock<Scan>::value),
                "dropCrs and dropCrsBlock serve a form of CrLf::dropCrs only");
  static_assert(kCrLf != CrLf::lineWalk || !(HasSameBytes<Scan>::value || HasBytesOf<Scan>::value),
                "a form of the line walk has no vector masks, which nothing would call");
  static constexpr bool kHolds = true;
};

// The way of the skip that a strategy is.
constexpr SkipWay wayOf(CrLf strategy) {
  return strategy == CrLf::dropCrs          ? SkipWay::droppedCrs
         : strategy == CrLf::shiftedVectors ? SkipWay::shiftedVectors
         : strategy == CrLf::anyLfs         ? SkipWay::anyLfs
                                            : SkipWay::lineWalk;
}

template <typename Scan, bool foldCase, typename Tally = NoTally>
struct CrLfLines {
  using Mask = typename Scan::Mask;
  static constexpr size_t kStretch = Scan::kStretch;
  static_assert(CrLfContract<Scan>::kHolds, "the form keeps its CR LF contract");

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
      pieces = crLfDropped(crText, crSize, crAt, lfText, lfSize, lfAt);
    else if constexpr (Scan::kCrLf == CrLf::shiftedVectors || Scan::kCrLf == CrLf::anyLfs)
      pieces = crLfVectors(crText, crSize, crAt, lfText, lfSize, lfAt);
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
      if constexpr (HasDropAllCrs<Scan>::value)
        crLfDroppedLines(crText, crSize, crAt, lfText, lfSize, lfAt);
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
