// What a DOS C run-time does before and after main: the arguments from the PSP's command tail,
// the program's own path from the environment, static constructors, and the exit status.
#include <stddef.h>
#include <stdint.h>

#include "dos_calls.h"

int main(int argc, char* argv[]);

extern "C" {
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
[[noreturn]] void dosStart(uint16_t psp);
}

namespace {

// The tail holds at most 126 characters; every word takes at least two of them (a character or
// two quotes, and a separator), so 63 words, the program's path and a null always fit.
constexpr int kTailSize = 128;
constexpr int kMaxArgs = 1 + kTailSize / 2 + 1;
constexpr int kPathSize = 128;

char tail[kTailSize];
char ownPath[kPathSize];
char* args[kMaxArgs];

// The path DOS 3 and later leave behind the environment's strings: they end with an empty
// string, followed by a count (1) and the path.
void readOwnPath(uint16_t psp) {
  uint16_t env = static_cast<uint16_t>(dos::farByte(psp, 0x2C) | dos::farByte(psp, 0x2D) << 8);
  if (env == 0) return;
  uint16_t at = 0;
  while (dos::farByte(env, at) != 0 || dos::farByte(env, at + 1) != 0) {
    if (++at >= 0x7FFE) return;  // no environment's end in 32 KiB: no path to take
  }
  at += 2;
  if (dos::farByte(env, at) == 0 && dos::farByte(env, at + 1) == 0) return;
  at += 2;
  for (int i = 0; i < kPathSize - 1; ++i) {
    char c = static_cast<char>(dos::farByte(env, at + i));
    if (c == 0) break;
    ownPath[i] = c;
  }
}

// Splits the tail in place into words at blanks and tabs. A double quote begins or ends a
// stretch in which blanks and tabs belong to the word; the quotes themselves are dropped, and
// "" alone is an empty word.
int splitTail(char* text, int argc) {
  char* in = text;
  char* out = text;
  for (;;) {
    while (*in == ' ' || *in == '\t') ++in;
    if (*in == 0) return argc;
    args[argc++] = out;
    bool quoted = false;
    for (; *in != 0 && (quoted || (*in != ' ' && *in != '\t')); ++in) {
      if (*in == '"')
        quoted = !quoted;
      else
        *out++ = *in;
    }
    // A word ends at a separator, which a shorter word can always overwrite with its zero.
    bool end = *in == 0;
    *out++ = 0;
    if (end) return argc;
    ++in;
  }
}

}  // namespace

void dosStart(uint16_t psp) {
  int length = dos::farByte(psp, 0x80);
  if (length > kTailSize - 2) length = kTailSize - 2;
  for (int i = 0; i < length; ++i) {
    char c = static_cast<char>(dos::farByte(psp, 0x81 + i));
    if (c == '\r') break;
    tail[i] = c;
  }
  readOwnPath(psp);
  args[0] = ownPath;
  int argc = splitTail(tail, 1);
  args[argc] = nullptr;

  for (void (**f)() = __init_array_start; f != __init_array_end; ++f) (*f)();
  dos::exit(main(argc, args));
}
