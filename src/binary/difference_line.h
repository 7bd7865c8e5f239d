#pragma once
// The line that reports one differing byte, written straight into the writer's buffer: inline,
// as the difference walks (binary_differences*.cpp) write one for every byte that differs.

#include <stddef.h>
#include <stdint.h>

#include "output/writer.h"
#include "string_functions.h"

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// The two upper-case hexadecimal digits of every byte value.
struct HexPairs {
  char digits[256][2];
  constexpr HexPairs() : digits() {
    for (int i = 0; i < 256; ++i) {
      digits[i][0] = kHexDigits[i >> 4];
      digits[i][1] = kHexDigits[i & 0xF];
    }
  }
};
inline constexpr HexPairs kHexPairs;

__attribute__((always_inline)) inline char* putHexPair(char* p, unsigned char byte) {
  memcpy(p, kHexPairs.digits[byte], 2);
  return p + 2;
}

// "OFFSET: AA BB\n": the offset in at least eight upper-case hexadecimal digits, then both bytes.
__attribute__((always_inline)) inline void writeDifferenceLine(uint64_t offset, unsigned char one,
                                                               unsigned char two, Writer& out) {
  char* p = out.reserve(32);
  char* q = p;
  if (offset <= 0xFFFFFFFF) {  // eight digits: the common case, unrolled, in 32 bits
    uint32_t low = static_cast<uint32_t>(offset);
    q = putHexPair(q, static_cast<unsigned char>(low >> 24));
    q = putHexPair(q, static_cast<unsigned char>(low >> 16));
    q = putHexPair(q, static_cast<unsigned char>(low >> 8));
    q = putHexPair(q, static_cast<unsigned char>(low));
  } else {
    int shift = 32;
    while (shift < 64 && (offset >> shift) != 0) shift += 4;
    while (shift > 0) {
      shift -= 4;
      *q++ = kHexDigits[(offset >> shift) & 0xF];
    }
  }
  q[0] = ':';
  q[1] = ' ';
  putHexPair(q + 2, one);
  q[4] = ' ';
  putHexPair(q + 5, two);
  out.commit(static_cast<size_t>(out.endLine(q + 7) - p));
}
