// The difference walk on a 32-bit x86 (DOS, i686 Linux).
#include "binary_differences.h"
#include "string_functions.h"

// On a 32-bit x86, repe cmpsd passes each run of equal words in one instruction, whatever its
// length, and stops just past a word that differs; the bytes that differ in it are found from
// the two words' exclusive or, lowest first, without a look at the others. DS and ES are the one
// data segment, as everywhere.
void reportDifferences(const unsigned char* a, const unsigned char* b, size_t n,
                       uint64_t runningCnt, RunState& rs, Writer& out) {
  auto report = [&](size_t x) {
    countDifference(rs);
    writeDifferenceLine(runningCnt + x, a[x], b[x], out);
  };
  const unsigned char* p = a;
  const unsigned char* q = b;
  size_t words = n / 4;
  while (words != 0) {
    bool same;
    asm("repe cmpsl" : "=@ccz"(same), "+S"(p), "+D"(q), "+c"(words) : : "memory");
    if (same) break;
    size_t x = static_cast<size_t>(p - a) - 4;
    uint32_t one, two;
    memcpy(&one, a + x, 4);
    memcpy(&two, b + x, 4);
    // Bytes are little-endian in the word: the lowest set bit lies in the first byte that
    // differs, and clearing that byte's bits leaves the next.
    for (uint32_t d = one ^ two; d != 0;) {
      unsigned byte = static_cast<unsigned>(__builtin_ctz(d)) / 8;
      report(x + byte);
      d &= ~(0xFFu << (8 * byte));
    }
  }
  for (size_t x = n & ~size_t{3}; x < n; ++x) {
    if (a[x] != b[x]) report(x);
  }
}
