#pragma once

// The loop that skips the same pieces of two texts, written once for every form of the scans:
// runs in step (scan/skip_in_step.h), and between them lines that end in CR LF in one text and
// in LF in the other (scan/skip_cr_lf.h), over the primitives that each form's Scan supplies.
// Each file that includes it gets its own copy (anonymous namespace), so that the one compiled
// for AVX2 never stands in for another.

#include <stddef.h>
#include <stdint.h>

#include "scan/scan.h"
#include "scan/skip_cr_lf.h"
#include "scan/skip_in_step.h"
#include "scan/tally.h"

namespace {

// Tally counts what each way took (scan/tally.h): nothing in the product.
template <typename Scan, bool foldCase, typename Tally = NoTally>
struct Skip {
  using Lines = CrLfLines<Scan, foldCase, Tally>;

  // The whole skip: runs in step, and between them pieces that end in CR LF on one side.
  __attribute__((noinline)) static SameRun all(const char* one, size_t sizeOne, const char* two,
                                               size_t sizeTwo) {
    SameRun done = {0, 0, 0};
    for (;;) {
      size_t restOne = sizeOne - done.one, restTwo = sizeTwo - done.two;
      typename InStep<Scan, foldCase>::StepRun run = InStep<Scan, foldCase>::inStep(
          one + done.one, two + done.two, restOne < restTwo ? restOne : restTwo);
      done.pieces += run.pieces;
      // The two go on in step behind such pieces, further apart.
      if (run.stop < restOne && run.stop < restTwo &&
          (Lines::takeCrLfPieces(one, sizeOne, done.one, two, sizeTwo, done.two, run.stop,
                                 done.pieces) ||
           Lines::takeCrLfPieces(two, sizeTwo, done.two, one, sizeOne, done.one, run.stop,
                                 done.pieces)))
        continue;
      done.one += run.end;
      done.two += run.end;
      Tally::took(SkipWay::inStep, run.end);
      return done;
    }
  }
};

// The skip for one form of the scans. Most calls meet a difference in the first stretch, where
// no piece is long enough to end by its length: they are answered here, without the set-up of
// the whole loop, unless a CR at the difference may be a CR LF against an LF.
template <typename Scan, typename Tally = NoTally>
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
        Tally::took(SkipWay::inStep, end);
        return SameRun{end, end, static_cast<uint64_t>(Scan::count(lf))};
      }
    }
  }
  // Whether case is folded is fixed for each compiled loop: the one that does not fold keeps none
  // of the folding's constants in its registers.
  return foldCase ? Skip<Scan, true, Tally>::all(one, sizeOne, two, sizeTwo)
                  : Skip<Scan, false, Tally>::all(one, sizeOne, two, sizeTwo);
}

}  // namespace
