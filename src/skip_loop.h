#pragma once

// The loop that skips equal lines, written once for every vector width. Each file that
// includes it gets its own copy (anonymous namespace), so one compiled for AVX2 never stands in
// for the baseline one.

#include <cstddef>
#include <cstdint>

#include "byte_scan.h"

namespace {

// Bit i of each mask stands for byte i of a stretch of 64 bytes.
struct StretchMasks {
  uint64_t differ;  // the two stretches differ there (after folding a-z onto A-Z, if asked)
  uint64_t lf;      // the first stretch holds an LF there
  uint64_t ctrlZ;   // the first stretch holds a Ctrl-Z there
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

// Scan supplies compare(a, b, foldCase) -> StretchMasks for 64 bytes, and count(mask).
template <typename Scan>
size_t skipLines(const char* a, const char* b, size_t avail, bool foldCase, size_t maxLine,
                 uint64_t& lines) {
  size_t boundary = 0;  // just past the last LF that ends a skipped line
  uint64_t count = 0;
  for (size_t i = 0; avail - i >= kStretchSize; i += kStretchSize) {
    StretchMasks m = Scan::compare(a + i, b + i, foldCase);
    uint64_t stop = m.differ | m.ctrlZ;
    uint64_t lf = stop ? m.lf & ((uint64_t{1} << lowestSetBit(stop)) - 1) : m.lf;
    if (lf) {
      // Counting LFs counts pieces only while no line is longer than a piece.
      if (i + lowestSetBit(lf) + 1 - boundary > maxLine) break;
      count += Scan::count(lf);
      boundary = i + highestSetBit(lf) + 1;
    }
    if (stop) break;
  }
  lines = count;
  return boundary;
}

}  // namespace
