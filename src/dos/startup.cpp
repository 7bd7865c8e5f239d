// What a DOS C run-time does before and after main: the arguments from the PSP's command tail,
// static constructors and the exit status. The program's own path is never looked at, so
// argv[0] is empty.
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

char tail[kTailSize];
char noPath[1];
char* args[kMaxArgs];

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
  args[0] = noPath;
  int argc = splitTail(tail, 1);
  args[argc] = nullptr;

  for (void (**f)() = __init_array_start; f != __init_array_end; ++f) (*f)();
  dos::exit(main(argc, args));
}
