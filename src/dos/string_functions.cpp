// The C library's byte-string functions that the compiler and the program call. This file is
// compiled without loop-idiom recognition, which would turn these loops into calls of
// themselves. Every count is below 64 KiB: all data lies in one segment.
//
// DUET.EXE calls memcpy, memset, memcmp, memchr and strlen; memmove and strchr only RTCHECK.EXE
// (tests/dos) calls, and the link (--gc-sections) leaves them out of DUET.EXE. memmove stays
// because GCC may call it for any copy, as it may memcpy, memset and memcmp: a freestanding
// program must have all four. No source of DUET.EXE calls strchr.
#include <stddef.h>
#include <stdint.h>

#include "scan/string_instructions_x86_32.h"

extern "C" {

void* memcpy(void* to, const void* from, size_t n) {
  void* result = to;
  size_t words = n >> 2;
  asm volatile("rep movsl" : "+D"(to), "+S"(from), "+c"(words) : : "memory");
  n &= 3;
  asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(n) : : "memory");
  return result;
}

void* memmove(void* to, const void* from, size_t n) {
  unsigned char* d = static_cast<unsigned char*>(to);
  const unsigned char* s = static_cast<const unsigned char*>(from);
  if (d <= s || d >= s + n) return memcpy(to, from, n);
  while (n > 0) {
    --n;
    d[n] = s[n];
  }
  return to;
}

void* memset(void* to, int c, size_t n) {
  void* result = to;
  uint32_t fill = static_cast<unsigned char>(c) * 0x01010101u;
  size_t words = n >> 2;
  asm volatile("rep stosl" : "+D"(to), "+c"(words) : "a"(fill) : "memory");
  n &= 3;
  asm volatile("rep stosb" : "+D"(to), "+c"(n) : "a"(fill) : "memory");
  return result;
}

// Four bytes a step with repe cmpsd; the word that differs is then looked at byte by byte.
int memcmp(const void* one, const void* two, size_t n) {
  const unsigned char* a = static_cast<const unsigned char*>(one);
  const unsigned char* b = static_cast<const unsigned char*>(two);
  size_t words = n >> 2, rest = n & 3;
  if (words != 0 && !x86::compareWords(a, b, words)) {
    a -= 4;
    b -= 4;
    rest = 4;
  }
  if (rest == 0) return 0;
  if (x86::compareBytes(a, b, rest)) return 0;
  return a[-1] < b[-1] ? -1 : 1;
}

void* memchr(const void* s, int c, size_t n) {
  if (n == 0) return nullptr;
  const unsigned char* p = static_cast<const unsigned char*>(s);
  bool found = x86::scanFor(p, n, static_cast<char>(c));
  return found ? const_cast<unsigned char*>(p - 1) : nullptr;
}

size_t strlen(const char* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

char* strchr(const char* s, int c) {
  for (;; ++s) {
    if (*s == static_cast<char>(c)) return const_cast<char*>(s);
    if (*s == 0) return nullptr;
  }
}

}  // extern "C"
