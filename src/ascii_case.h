#pragma once

#include <stddef.h>

// The DOS case rule: only the letters a to z have an upper case; every other byte keeps its form.
inline char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Equality of n bytes with only a-z folded onto A-Z.
inline bool equalIgnoringCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}
