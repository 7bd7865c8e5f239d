#pragma once

// The loop that skips the same pieces of two texts, written once for every form of the scans:
// runs in step (scan/skip_in_step.h), and between them lines that end in CR LF in one text and
// in LF in the other (scan/skip_cr_lf.h), over the primitives that each form's Scan supplies.
// Each file that includes it gets its own copy (anonymous namespace), so that the one compiled
// for AVX2 never stands in for another.

#include <stddef.h>
#include <stdint.h>

#include "scan/contract.h"
#include "scan/forms.h"
#include "scan/skip_cr_lf.h"
#include "scan/skip_in_step.h"
#include "scan/tally.h"

namespace {

// Tally counts what each way took (scan/tally.h): nothing in the product.
template <typename Scan, bool foldCase, typename Tally = NoTally>
struct Skip {
  using Lines = CrLfLines<Scan, foldCase, Tally>;

  // The whole skip: runs in step, and between them pieces that end in CR LF on one side.
  static SameRun all(const char* one, size_t sizeOne, const char* two, size_t sizeTwo) {
    return runs<true>(one, sizeOne, two, sizeTwo);
  }

  // As all, leaving the pieces uncounted: runs in step that look only for where the texts part
  // (InStep::sameLines), and between them pieces that end in CR LF on one side.
  static SameRun lines(const char* one, size_t sizeOne, const char* two, size_t sizeTwo) {
    return runs<false>(one, sizeOne, two, sizeTwo);
  }

  template <bool counted>
  __attribute__((noinline)) static SameRun runs(const char* one, size_t sizeOne, const char* two,
                                                size_t sizeTwo) {
    SameRun done = {0, 0, 0};
    for (;;) {
      size_t restOne = sizeOne - done.one, restTwo = sizeTwo - done.two;
      size_t avail = restOne < restTwo ? restOne : restTwo;
      typename InStep<Scan, foldCase>::StepRun run;
      if constexpr (counted)
        run = InStep<Scan, foldCase>::inStep(one + done.one, two + done.two, avail);
      else
        run = InStep<Scan, foldCase>::sameLines(one + done.one, two + done.two, avail);
      done.pieces += run.pieces;
      // The two go on in step behind such pieces, further apart.
      if (run.stop < restOne && run.stop < restTwo &&
          (Lines::template takeCrLf<counted>(one, sizeOne, done.one, two, sizeTwo, done.two,
                                             run.stop, done.pieces) ||
           Lines::template takeCrLf<counted>(two, sizeTwo, done.two, one, sizeOne, done.one,
                                             run.stop, done.pieces)))
        continue;
      done.one += run.end;
      done.two += run.end;
      Tally::took(SkipWay::inStep, run.end);
      return counted ? done : SameRun{done.one, done.two, 0};
    }
  }
};

// Most calls meet a difference in the first stretch, where no piece is long enough to end by
// its length: they are answered here, without the set-up of the whole loop, unless a CR at the
// difference may be a CR LF against an LF. True when answered, with the run in run.
template <typename Scan, typename Tally>
bool answeredInFirstStretch(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase, SameRun& run) {
  using Mask = typename Scan::Mask;
  if (sizeOne < Scan::kStretch || sizeTwo < Scan::kStretch) return false;
  StretchMasks<Mask> m = Scan::compare(one, two, foldCase);
  if (!m.stop) return false;
  size_t at = static_cast<size_t>(lowestSetBit(m.stop));
  if (one[at] == '\r' || two[at] == '\r') return false;
  Mask lf = m.lf & static_cast<Mask>((Mask{1} << at) - 1);
  size_t end = lf ? static_cast<size_t>(highestSetBit(lf)) + 1 : 0;
  Tally::took(SkipWay::inStep, end);
  run = SameRun{end, end, static_cast<uint64_t>(Scan::count(lf))};
  return true;
}

// The skip for one form of the scans.
template <typename Scan, typename Tally = NoTally>
SameRun samePiecesBy(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                     bool foldCase) {
  SameRun run;
  if constexpr (Scan::kTriesFirstStretch) {
    if (answeredInFirstStretch<Scan, Tally>(one, sizeOne, two, sizeTwo, foldCase, run)) return run;
  }
  // Whether case is folded is fixed for each compiled loop: the one that does not fold keeps none
  // of the folding's constants in its registers.
  return foldCase ? Skip<Scan, true, Tally>::all(one, sizeOne, two, sizeTwo)
                  : Skip<Scan, false, Tally>::all(one, sizeOne, two, sizeTwo);
}

// As samePiecesBy, for a comparison that does not number its pieces: where the form has a block
// check that counts nothing (kSameBlockBytes: sameBlockBytes, the kBlock bytes at one and two
// are the same and hold no Ctrl-Z), the pieces are left uncounted; elsewhere they are counted
// all the same.
template <typename Scan, typename Tally = NoTally>
SameRun samePiecesUncountedBy(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                              bool foldCase) {
  if constexpr (!Scan::kSameBlockBytes) {
    return samePiecesBy<Scan, Tally>(one, sizeOne, two, sizeTwo, foldCase);
  } else {
    SameRun run;
    if constexpr (Scan::kTriesFirstStretch) {
      if (answeredInFirstStretch<Scan, Tally>(one, sizeOne, two, sizeTwo, foldCase, run))
        return SameRun{run.one, run.two, 0};
    }
    return foldCase ? Skip<Scan, true, Tally>::lines(one, sizeOne, two, sizeTwo)
                    : Skip<Scan, false, Tally>::lines(one, sizeOne, two, sizeTwo);
  }
}

}  // namespace

// What ties a form's source to its line of the list (scan/forms_*.h): its contract, and the
// widths of its line, which are those of its Scan.
#define DUET_SCAN_CHECKS(name, Scan)                                                     \
  static_assert(ScanContract<Scan>::kHolds, "the form keeps its contract");              \
  static_assert(Scan::kStretch == name::kStretch, "the stretch of its line is its own"); \
  static_assert(crLfWidthOf(Scan::kCrLf) == name::kCrLfWidth,                            \
                "the CR LF width of its line is that of its strategy");                  \
  static_assert(Scan::kEveryScan == sameName(name::kScansOf, #name),                     \
                "its line names it for the other scans just where it does them");

// The entry points of a form, which its source ends with: its skip, counted and uncounted, over
// its Scan; in the tests' build of the forms (DUET_SCAN_TALLY) the same skips counting what each
// way took (scan/tally.h), and the ways the form takes most of a text of lines that end in CR LF
// against LF. DUET_SCAN_EVERY_SCAN adds the other scans of a form that does them (kEveryScan).
#if DUET_SCAN_TALLY
#define DUET_SCAN_ENTRY_POINTS(name, Scan)                                                    \
  DUET_SCAN_CHECKS(name, Scan)                                                                \
  namespace name {                                                                            \
  SameRun samePiecesTallied(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, \
                            bool foldCase) {                                                  \
    return samePiecesBy<Scan, CountingTally>(one, sizeOne, two, sizeTwo, foldCase);           \
  }                                                                                           \
  SameRun samePiecesUncountedTallied(const char* one, size_t sizeOne, const char* two,        \
                                     size_t sizeTwo, bool foldCase) {                         \
    return samePiecesUncountedBy<Scan, CountingTally>(one, sizeOne, two, sizeTwo, foldCase);  \
  }                                                                                           \
  const SkipWay kCrLfWay = wayOf(Scan::kCrLf);                                                \
  const SkipWay kCrLfWayUncounted = Scan::kDropsAllCrs ? SkipWay::droppedCrs : kCrLfWay;      \
  }
#define DUET_SCAN_EVERY_SCAN(name, Scan)
#else
#define DUET_SCAN_ENTRY_POINTS(name, Scan)                                                      \
  DUET_SCAN_CHECKS(name, Scan)                                                                  \
  namespace name {                                                                              \
  SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,          \
                     bool foldCase) {                                                           \
    return samePiecesBy<Scan>(one, sizeOne, two, sizeTwo, foldCase);                            \
  }                                                                                             \
  SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, \
                              bool foldCase) {                                                  \
    return samePiecesUncountedBy<Scan>(one, sizeOne, two, sizeTwo, foldCase);                   \
  }                                                                                             \
  }
#define DUET_SCAN_EVERY_SCAN(name, Scan)                                        \
  namespace name {                                                              \
  const char* findSpecial(const char* p, const char* limit) {                   \
    return Scan::findSpecial(p, limit);                                         \
  }                                                                             \
  const char* findBreak(const char* p, const char* limit) {                     \
    return Scan::findBreak(p, limit);                                           \
  }                                                                             \
  uint32_t differingBytes(const unsigned char* one, const unsigned char* two) { \
    return Scan::differingBytes(one, two);                                      \
  }                                                                             \
  }
#endif
