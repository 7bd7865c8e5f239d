// The 64-bit arithmetic that GCC leaves to libgcc on a 32-bit processor. libgcc itself is 32-bit
// code and cannot be linked into a 16-bit program, so these are the program's own.
//
// Which of them GCC calls depends on the code: a quotient alone, a remainder alone or both,
// signed or not, a bit count it cannot do in place. DUET.EXE calls only __udivmoddi4 (the decimal
// numbers of the writer); RTCHECK.EXE (tests/dos) calls the signed division and the bit counts
// too. The rest are here so that a change of the code or of the compiler finds them; the link
// (--gc-sections) leaves every one that is not called out of the program.
#include <stdint.h>

namespace {

// A 64-bit value divided by a 32-bit one in two hardware divisions, high half first.
uint64_t divideBy32(uint64_t a, uint32_t b, uint32_t* rem) {
  uint32_t hi = static_cast<uint32_t>(a >> 32);
  uint32_t lo = static_cast<uint32_t>(a);
  uint32_t qhi = hi / b;
  uint32_t r = hi % b;
  uint32_t qlo;
  asm("divl %4" : "=a"(qlo), "=d"(r) : "a"(lo), "d"(r), "rm"(b));
  *rem = r;
  return static_cast<uint64_t>(qhi) << 32 | qlo;
}

}  // namespace

extern "C" {

uint64_t __udivmoddi4(uint64_t a, uint64_t b, uint64_t* rem) {
  if (b >> 32 == 0) {
    uint32_t r;
    uint64_t q = divideBy32(a, static_cast<uint32_t>(b), &r);
    if (rem) *rem = r;
    return q;
  }
  // A divisor of 33 bits or more leaves a quotient of at most 32 bits: shift and subtract.
  uint64_t q = 0;
  int shift = __builtin_clz(static_cast<uint32_t>(b >> 32)) -
              (a >> 32 ? __builtin_clz(static_cast<uint32_t>(a >> 32)) : 32);
  if (shift >= 0) {
    uint64_t d = b << shift;
    for (; shift >= 0; --shift, d >>= 1) {
      q <<= 1;
      if (a >= d) {
        a -= d;
        q |= 1;
      }
    }
  }
  if (rem) *rem = a;
  return q;
}

uint64_t __udivdi3(uint64_t a, uint64_t b) {
  return __udivmoddi4(a, b, nullptr);
}

uint64_t __umoddi3(uint64_t a, uint64_t b) {
  uint64_t r;
  __udivmoddi4(a, b, &r);
  return r;
}

int64_t __divdi3(int64_t a, int64_t b) {
  uint64_t ua = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
  uint64_t ub = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
  uint64_t q = __udivmoddi4(ua, ub, nullptr);
  return static_cast<int64_t>((a < 0) != (b < 0) ? 0 - q : q);
}

int64_t __moddi3(int64_t a, int64_t b) {
  uint64_t ua = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
  uint64_t ub = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
  uint64_t r;
  __udivmoddi4(ua, ub, &r);
  return static_cast<int64_t>(a < 0 ? 0 - r : r);
}

int64_t __divmoddi4(int64_t a, int64_t b, int64_t* rem) {
  int64_t q = __divdi3(a, b);
  *rem = a - q * b;
  return q;
}

int __popcountsi2(uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((x * 0x01010101u) >> 24);
}

int __popcountdi2(uint64_t x) {
  return __popcountsi2(static_cast<uint32_t>(x)) + __popcountsi2(static_cast<uint32_t>(x >> 32));
}

// Undefined for 0, as the builtins that call them are.
int __ctzdi2(uint64_t x) {
  uint32_t lo = static_cast<uint32_t>(x);
  return lo ? __builtin_ctz(lo) : 32 + __builtin_ctz(static_cast<uint32_t>(x >> 32));
}

int __clzdi2(uint64_t x) {
  uint32_t hi = static_cast<uint32_t>(x >> 32);
  return hi ? __builtin_clz(hi) : 32 + __builtin_clz(static_cast<uint32_t>(x));
}

}  // extern "C"
