// A small DOS program that shows what the start-up and the run-time support of DUET.EXE do.
//   RTCHECK =N      ends with status N and writes nothing (the errorlevel is read back)
//   RTCHECK SUPPORT the static constructor, the cleared storage, the 64-bit helpers and the
//                   byte-string functions, one result a line
//   RTCHECK ...     otherwise: its arguments, one a line in brackets
#include <stdint.h>

#include "dos_calls.h"
#include "int64_cases.h"
#include "string_functions.h"

// The rest of the run-time's byte-string functions, which the program itself does not call.
extern "C" {
void* memmove(void* to, const void* from, size_t n);
void* memchr(const void* s, int c, size_t n);
char* strchr(const char* s, int c);
}

namespace {

char line[160];
size_t used;

void put(const char* s) {
  size_t n = strlen(s);
  memcpy(line + used, s, n);
  used += n;
}
void putHex(uint64_t v) {
  char digits[17];
  for (int i = 15; i >= 0; --i, v >>= 4) digits[i] = "0123456789abcdef"[v & 15];
  digits[16] = 0;
  put(digits);
}
void putDecimal(uint64_t v) {
  char digits[21];
  char* p = digits + 20;
  *p = 0;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  put(p);
}
void endLine() {
  put("\r\n");
  dos::write(1, line, static_cast<uint16_t>(used));
  used = 0;
}

// Set by a static constructor, which the start-up must run before main.
int constructed;
struct Constructor {
  Constructor() { constructed = 1; }
} constructor;

char zeros[4096];

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 1 && argv[1][0] == '=') {
    int status = 0;
    for (const char* p = argv[1] + 1; *p; ++p) status = status * 10 + (*p - '0');
    return status;
  }
  if (argc != 2 || strlen(argv[1]) != 7 || memcmp(argv[1], "SUPPORT", 7) != 0) {
    put("argc ");
    putDecimal(static_cast<uint64_t>(argc));
    endLine();
    for (int i = 0; i < argc; ++i) {
      put("[");
      put(argv[i]);
      put("]");
      endLine();
    }
    put(argv[argc] == nullptr ? "argv ends with null" : "argv does not end with null");
    endLine();
    return 0;
  }

  put(constructed ? "constructed" : "not constructed");
  endLine();
  bool clear = true;
  for (char c : zeros) clear = clear && c == 0;
  put(clear ? "bss clear" : "bss not clear");
  endLine();

  for (const Int64Case& known : kInt64Cases) {
    // Through volatile storage, so that the compiler cannot work the results out itself.
    volatile Int64Case opaque = {known.a, known.b};
    Int64Case c = {opaque.a, opaque.b};
    int64_t sa = static_cast<int64_t>(c.a), sb = static_cast<int64_t>(c.b);
    putHex(c.a / c.b);
    put(" ");
    putHex(c.a % c.b);
    put(" ");
    putHex(static_cast<uint64_t>(sa / sb));
    put(" ");
    putHex(static_cast<uint64_t>(sa % sb));
    put(" ");
    putDecimal(c.a);
    put(" ");
    putDecimal(static_cast<uint64_t>(__builtin_popcountll(c.a)));
    put(" ");
    putDecimal(static_cast<uint64_t>(__builtin_ctzll(c.b)));
    put(" ");
    putDecimal(static_cast<uint64_t>(__builtin_clzll(c.b)));
    endLine();
  }

  char text[32] = "duet compares two files";
  char copy[32];
  memset(copy, '-', sizeof copy);
  memcpy(copy, text, 5);
  copy[5] = 0;
  put(copy);
  memmove(text + 1, text, 10);
  text[11] = 0;
  put(" ");
  put(text);
  put(" ");
  putDecimal(strlen(text));
  put(" ");
  putDecimal(static_cast<uint64_t>(memcmp("abc", "abd", 3) < 0) +
             2 * static_cast<uint64_t>(memcmp("abd", "abc", 3) > 0) +
             4 * static_cast<uint64_t>(memcmp("abc", "abc", 3) == 0));
  put(" ");
  putDecimal(static_cast<uint64_t>(static_cast<const char*>(memchr(text, 'c', 11)) - text));
  put(" ");
  putDecimal(static_cast<uint64_t>(strchr(text, 'm') - text));
  put(strchr(text, 'z') == nullptr && memchr(text, 'z', 11) == nullptr ? " none" : " found");
  endLine();
  return 0;
}
