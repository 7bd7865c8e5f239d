#pragma once

#include <stddef.h>

// Copies n bytes, n at most 16, without a call: where n is 4 to 16, as two words that overlap
// where n is no power of two, the word's size the largest power of two up to n, so that every
// load and store lies inside the n bytes. The two must not overlap.
inline void copyShort(void* to, const void* from, size_t n) {
  unsigned char* d = static_cast<unsigned char*>(to);
  const unsigned char* s = static_cast<const unsigned char*>(from);
  if (n >= 8) {
    __builtin_memcpy(d, s, 8);
    __builtin_memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    __builtin_memcpy(d, s, 4);
    __builtin_memcpy(d + n - 4, s + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) d[i] = s[i];
  }
}
