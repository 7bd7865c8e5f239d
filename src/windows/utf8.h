#pragma once
// UTF-8 and UTF-16 for the Windows module: the program holds names and writes text as UTF-8
// (main_win32.cpp), the wide-character calls and the console take UTF-16.

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

// The number of bytes of the UTF-8 sequence that b begins, or 0 when b begins none.
inline size_t leadLength(unsigned char b) {
  return b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
}

// True when b can be byte i (1 to 3) of the sequence that lead begins. An encoded surrogate
// passes, so that a name that holds a lone one comes back whole.
inline bool continues(unsigned char lead, size_t i, unsigned char b) {
  unsigned char low = 0x80, high = 0xBF;
  if (i == 1 && lead == 0xE0) low = 0xA0;
  if (i == 1 && lead == 0xF0) low = 0x90;
  if (i == 1 && lead == 0xF4) high = 0x8F;
  return b >= low && b <= high;
}

// The length of the UTF-8 sequence at p (of n bytes) and its value in c; 0 when there is none.
inline size_t utf8Sequence(const unsigned char* p, size_t n, uint32_t& c) {
  size_t len = leadLength(p[0]);
  if (len == 0 || n < len) return 0;
  c = len == 1 ? p[0] : p[0] & (0x7F >> len);
  for (size_t i = 1; i < len; ++i) {
    if (!continues(p[0], i, p[i])) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  return len;
}

// True when the n bytes at p begin a UTF-8 sequence that is longer than n.
inline bool cutSequence(const unsigned char* p, size_t n) {
  if (leadLength(p[0]) <= n) return false;
  for (size_t i = 1; i < n; ++i)
    if (!continues(p[0], i, p[i])) return false;
  return true;
}

// Puts c as one or two UTF-16 units at out; returns how many.
inline size_t putUtf16(uint32_t c, wchar_t* out) {
  if (c < 0x10000) {
    out[0] = static_cast<wchar_t>(c);
    return 1;
  }
  c -= 0x10000;
  out[0] = static_cast<wchar_t>(0xD800 + (c >> 10));
  out[1] = static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  return 2;
}
