#pragma once

// What the command line decided, and the difference tally the comparison raises.
struct RunState {
  int bin = 0;        // nonzero: binary comparison (position of /B, or 1 from the extension)
  int txt = 0;        // nonzero: /L given; it only keeps the extension from choosing binary
  int cis = 0;        // nonzero: text comparison ignores the case of a-z
  int useLineNo = 0;  // number of /N seen; nonzero: pieces are shown with their numbers
  int specCnt = 0;    // file names accepted so far, 0 to 2
  // The accepted names as typed: the files that are opened. Every message shows them upper-cased
  // (Writer::putUpper); they point into the argument vector, which outlives the run.
  const char* specOne = "";
  const char* specTwo = "";
  int diff = 0;  // differences found, counted up to kMaxDiff
};

constexpr int kMaxDiff = 255;

// Adds one difference to the tally, which stops at kMaxDiff.
inline void countDifference(RunState& rs) {
  if (rs.diff < kMaxDiff) ++rs.diff;
}

// Outcome codes of cmpTxt and cmpBin.
constexpr int kCompared = 0;
constexpr int kCantOpen = 1;
constexpr int kCantRead = 2;
