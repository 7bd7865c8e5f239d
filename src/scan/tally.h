#pragma once

// What the skip took by each of its ways, for the tests. The product's skip counts nothing
// (NoTally, whose calls the compiler drops); the tests link the forms' sources built once more
// with DUET_SCAN_TALLY, whose skips count into skipTally.

#include <stddef.h>

#include "scan/forms.h"

// The ways the skip takes bytes: the run in step, and for lines that end in CR LF against LF
// the strategy of a form (CrLf) or the line walk that every form has.
enum class SkipWay { inStep, droppedCrs, shiftedVectors, anyLfs, lineWalk, count };

// The bytes taken by each way: in step, of either text; the others, of the text with CR LF.
struct SkipTally {
  size_t bytes[static_cast<size_t>(SkipWay::count)];
  size_t operator[](SkipWay way) const { return bytes[static_cast<size_t>(way)]; }
};

// The product's: nothing.
struct NoTally {
  static void took(SkipWay, size_t) {}
};

// The tests': each way's bytes added to skipTally.
inline SkipTally skipTally;
struct CountingTally {
  static void took(SkipWay way, size_t n) { skipTally.bytes[static_cast<size_t>(way)] += n; }
};

// Each form's skips counting into skipTally, and the ways its source says it takes most of a
// text of lines that end in CR LF against LF, counted and uncounted: only in the tests' build of
// the forms.
#define DUET_SCAN_TALLIED(name, scans, stretch, crLfWidth, needs, options, cpuinfo)           \
  namespace name {                                                                            \
  SameRun samePiecesTallied(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, \
                            bool foldCase);                                                   \
  SameRun samePiecesUncountedTallied(const char* one, size_t sizeOne, const char* two,        \
                                     size_t sizeTwo, bool foldCase);                          \
  extern const SkipWay kCrLfWay, kCrLfWayUncounted;                                           \
  }
DUET_SCAN_FORMS(DUET_SCAN_TALLIED)
#undef DUET_SCAN_TALLIED
