// A small DOS program that shows what the start-up and the run-time support of DUET.EXE do.
//   RTCHECK =N      ends with status N and writes nothing (the errorlevel is read back)
//   RTCHECK SUPPORT the static constructor, the cleared storage, the 64-bit helpers and the
//                   byte-string functions, one result a line
//   RTCHECK HOSTILE the same, with INT 21h hooked by a resident program that leaves every
//                   register it may change changed
//   RTCHECK CRITICAL what the critical-error handler that the start-up installed answers
//   RTCHECK ...     otherwise: its arguments, one a line in brackets
#include <stdint.h>

#include "dos_calls.h"
#include "int64_cases.h"
#include "string_functions.h"

// The run-time's byte-string functions that string_functions.h does not declare.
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

// A resident program at its worst: it passes the call on to DOS, then changes every register
// that carries no result (and the upper halves of those that do), sets the direction flag and
// returns DOS's flags.
extern "C" void hostileInt21();
asm(R"(
        .pushsection .text.hostileInt21, "ax"
        .code16
hostileInt21:
        pushf
        lcall   *%cs:previousInt21
        cli
        ror     $16, %eax
        mov     $0xDEAD, %ax
        ror     $16, %eax
        ror     $16, %ebx
        mov     $0xBEEF, %bx
        ror     $16, %ebx
        ror     $16, %ecx
        mov     $0xCAFE, %cx
        ror     $16, %ecx
        ror     $16, %edx
        mov     $0xF00D, %dx
        ror     $16, %edx
        ror     $16, %esp
        mov     $0x0BAD, %sp
        ror     $16, %esp
        mov     $0x12345678, %esi
        mov     $0x9ABCDEF0, %edi
        mov     $0x0FEDCBA9, %ebp
        push    $0x40
        pop     %ds
        push    $0x40
        pop     %es
        std
        sti
        lret    $2
previousInt21:
        .long   0
        .popsection
        .code16gcc
)");
extern "C" uint32_t previousInt21;
extern "C" char criticalError[];  // src/dos/interrupts.S

uint32_t getVector(uint8_t n) {
  uint16_t segment, offset;
  asm volatile("pushw %%es\n\tint $0x21\n\tmov %%es, %0\n\tpopw %%es"
               : "=r"(segment), "=b"(offset)
               : "a"(static_cast<uint16_t>(0x3500 | n))
               : "memory");
  return static_cast<uint32_t>(segment) << 16 | offset;
}

// Also takes the hostile INT 21h away again, so it keeps every register itself.
void setVector(uint8_t n, uint32_t vector) {
  asm volatile(
      "pushw %%ds\n\tpushal\n\tmov %1, %%ds\n\tint $0x21\n\tpopal\n\tpopw %%ds\n\t"
      "movzwl %%sp, %%esp\n\tpushw %%ds\n\tpopw %%es\n\tcld"
      :
      : "a"(static_cast<uint16_t>(0x2500 | n)), "r"(static_cast<uint16_t>(vector >> 16)),
        "d"(static_cast<uint16_t>(vector))
      : "memory");
}

uint16_t codeSegment() {
  uint16_t cs;
  asm("mov %%cs, %0" : "=r"(cs));
  return cs;
}

// Calls the INT 24h handler as DOS would for a read fault on drive A: and says what it chose and
// whether it kept the registers it must keep.
void checkCriticalError() {
  uint32_t vector = getVector(0x24);
  put(vector >> 16 == codeSegment() &&
              (vector & 0xFFFF) == reinterpret_cast<uintptr_t>(criticalError)
          ? "int 24h is the program's"
          : "int 24h is not the program's");
  endLine();
  uint16_t ax = 0x0000, bx = 0x1111, cx = 0x2222, dx = 0x3333, si = 0x4444, di = 0x000B;
  asm volatile(
      "push %%bp\n\tmov $0x5555, %%bp\n\tint $0x24\n\tcmp $0x5555, %%bp\n\tje 1f\n\t"
      "xor %%si, %%si\n1:\tpop %%bp"
      : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(si), "+D"(di)
      :
      : "memory", "cc");
  put((ax & 0xFF) == 3   ? "fail"
      : (ax & 0xFF) == 0 ? "ignore"
      : (ax & 0xFF) == 1 ? "retry"
                         : "abort");
  put(bx == 0x1111 && cx == 0x2222 && dx == 0x3333 && si == 0x4444 && di == 0x000B
          ? ", registers kept"
          : ", registers changed");
  endLine();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 1 && argv[1][0] == '=') {
    int status = 0;
    for (const char* p = argv[1] + 1; *p; ++p) status = status * 10 + (*p - '0');
    return status;
  }
  bool hostile = argc == 2 && strlen(argv[1]) == 7 && memcmp(argv[1], "HOSTILE", 7) == 0;
  if (argc == 2 && strlen(argv[1]) == 8 && memcmp(argv[1], "CRITICAL", 8) == 0) {
    checkCriticalError();
    return 0;
  }
  if (!hostile && (argc != 2 || strlen(argv[1]) != 7 || memcmp(argv[1], "SUPPORT", 7) != 0)) {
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

  uint32_t previous = getVector(0x21);
  if (hostile) {
    // The hook finds it in the code segment, through CS.
    asm volatile("mov %w0, %%fs\n\tmovl %1, %%fs:(%2)"
                 :
                 : "r"(codeSegment()), "r"(previous),
                   "r"(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&previousInt21)))
                 : "memory");
    setVector(0x21, static_cast<uint32_t>(codeSegment()) << 16 |
                        static_cast<uint16_t>(reinterpret_cast<uintptr_t>(hostileInt21)));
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
  if (hostile) setVector(0x21, previous);
  return 0;
}
