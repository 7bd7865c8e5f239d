// The difference walk on a 32-bit x86 (DOS, i686 Linux).
#include "binary_differences.h"
#include "scan/string_instructions_x86_32.h"
#include "string_functions.h"

// On a 32-bit x86, repe cmpsd passes each run of equal words in one instruction, whatever its
// length, and stops just past a word that differs; the bytes that differ in it are found from
// the two words' exclusive or, lowest first, without a look at the others.
void reportDifferences(const unsigned char* a, const unsigned char* b, size_t n,
                       uint64_t runningCnt, RunState& rs, Writer& out) {
  const unsigned char* p = a;
  const unsigned char* q = b;
  size_t words = n / 4;
  size_t x;        // where the word in hand begins
  uint32_t d = 0;  // its differing bits
  for (;;) {
    if (words != 0) {
      bool same = x86::compareWords(p, q, words);
      x = static_cast<size_t>(p - a) - 4;
      if (!same) {
        uint32_t one, two;
        memcpy(&one, a + x, 4);
        memcpy(&two, b + x, 4);
        d = one ^ two;
      }
    }
    if (d == 0) {  // the words are done: the last bytes, as a word of their own
      x = n & ~size_t{3};
      if (x == n) return;
      for (size_t i = 0; x + i < n; ++i) {
        if (a[x + i] != b[x + i]) d |= 0xFFu << (8 * i);
      }
      if (d == 0) return;
      n = x;  // so that the next pass ends
    }
    // Bytes are little-endian in the word: the lowest set bit lies in the first byte that
    // differs, and clearing that byte's bits leaves the next. One place writes every line, so
    // that it is in line once.
    do {
      unsigned byte = static_cast<unsigned>(__builtin_ctz(d)) / 8;
      size_t at = x + byte;
      countDifference(rs);
      writeDifferenceLine(runningCnt + at, a[at], b[at], out);
      d &= ~(0xFFu << (8 * byte));
    } while (d != 0);
  }
}
