// Windows start-up: the command line arrives as UTF-16 (wmain, linked with -municode), so that a
// name outside the ANSI code page (日本.txt, Ω.txt) reaches the program as typed. Each argument
// is handed on as UTF-8, which the program shows as it stands and platform_win32.cpp turns back
// into UTF-16 for the wide-character calls.
#include <stdint.h>
#include <wchar.h>

#include "command_line.h"
#include "platform.h"

namespace {

// The whole command line holds at most 32767 UTF-16 units; each becomes at most three bytes,
// and each argument takes one more for its terminating zero.
constexpr size_t kMaxLine = 32768;
constexpr size_t kMaxArgs = kMaxLine / 2 + 1;
char argumentBytes[3 * kMaxLine + kMaxArgs];
char* arguments[kMaxArgs + 1];

// UTF-16 to UTF-8. A lone surrogate, which a Windows name may hold, is written as the three
// bytes of its value (as WTF-8 does), so that every name comes back whole.
char* toUtf8(const wchar_t* w, char* out, const char* limit) {
  for (; *w != 0; ++w) {
    uint32_t c = static_cast<uint16_t>(*w);
    if (c >= 0xD800 && c < 0xDC00 && w[1] >= 0xDC00 && w[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint16_t>(w[1]) - 0xDC00u);
      ++w;
    }
    if (limit - out < 5) break;  // never, with the buffer sized as it is
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *out++ = static_cast<char>(0xC0 | (c >> 6));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (c >> 12));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *out++ = static_cast<char>(0xF0 | (c >> 18));
      *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  *out++ = 0;
  return out;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc > static_cast<int>(kMaxArgs)) argc = static_cast<int>(kMaxArgs);
  char* next = argumentBytes;
  const char* limit = argumentBytes + sizeof argumentBytes;
  for (int i = 0; i < argc; ++i) {
    arguments[i] = next;
    next = toUtf8(argv[i], next, limit - 1);
  }
  arguments[argc] = nullptr;
  Workspace& ws = workspace();
  Writer out(standardOutput(), ws.output, ws.outputSize);
  return duetMain(argc, arguments, diskFiles(), out, ws);
}
