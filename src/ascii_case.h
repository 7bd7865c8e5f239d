#pragma once

// The DOS case rule: only the letters a to z have an upper case; every other byte keeps its form.
inline char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}
