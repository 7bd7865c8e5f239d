// The difference walk on a 32-bit x86 (DOS, i686 Linux).
#include "binary_differences.h"

// On a 32-bit x86, repe cmpsd passes each run of equal words in one instruction, whatever its
// length, and stops just past a word that differs; only that word's four bytes are looked at.
// DS and ES are the one data segment, as everywhere.
void reportDifferences(const unsigned char* a, const unsigned char* b, size_t n,
                       uint64_t runningCnt, RunState& rs, Writer& out) {
  const unsigned char* p = a;
  const unsigned char* q = b;
  size_t words = n / 4;
  while (words != 0) {
    bool same;
    asm("repe cmpsl" : "=@ccz"(same), "+S"(p), "+D"(q), "+c"(words) : : "memory");
    if (same) break;
    size_t x = static_cast<size_t>(p - a) - 4;
    for (size_t i = x; i < x + 4; ++i) {
      if (a[i] != b[i]) {
        countDifference(rs);
        writeDifferenceLine(runningCnt + i, a[i], b[i], out);
      }
    }
  }
  for (size_t x = n & ~size_t{3}; x < n; ++x) {
    if (a[x] != b[x]) {
      countDifference(rs);
      writeDifferenceLine(runningCnt + x, a[x], b[x], out);
    }
  }
}
