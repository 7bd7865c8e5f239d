#pragma once

// What the NEON form (scan/neon.cpp) asks of Advanced SIMD beyond what both of its instruction
// sets have: AArch64's table lookups of 16 lanes in 32 and 64 bytes, its pairwise add of two
// whole registers, its sums and maxima across a register and its load of four registers. On
// AArch32 (armhf) each is made of the instructions that set has, on halves of 8 lanes; the form
// itself is written once, over these. Where the compiler would move halves about to make the
// registers that an AArch32 instruction takes (a table of four halves in a row, a half added to
// in place), those few instructions are written out.

#include <arm_neon.h>
#include <stdint.h>

namespace {

using Bytes = uint8x16_t;

#if defined(__aarch64__)
constexpr bool kAArch64 = true;
inline Bytes lookup32(uint8x16x2_t table, Bytes at) {
  return vqtbl2q_u8(table, at);
}
inline Bytes pairSums(Bytes a, Bytes b) {
  return vpaddq_u8(a, b);
}
// The lanes of at and of atToo looked up in the 32 bytes at p.
inline void lookupTwiceIn32(const char* p, Bytes at, Bytes atToo, Bytes& r, Bytes& rToo) {
  uint8x16x2_t table = vld1q_u8_x2(reinterpret_cast<const uint8_t*>(p));
  r = vqtbl2q_u8(table, at);
  rToo = vqtbl2q_u8(table, atToo);
}
// v with its byte 7 added to each of bytes 8 to 15: looked up for those, and zero (an index past
// the table) for the first 8.
inline Bytes addEighthToLastEight(Bytes v) {
  const Bytes eighth = {255, 255, 255, 255, 255, 255, 255, 255, 7, 7, 7, 7, 7, 7, 7, 7};
  return vaddq_u8(v, vqtbl1q_u8(v, eighth));
}
inline unsigned sumOfBytes(Bytes v) {
  return vaddlvq_u8(v);
}
// The largest of its four 32-bit lanes, which needs no widening.
inline bool anySet(Bytes v) {
  return vmaxvq_u32(vreinterpretq_u32_u8(v)) != 0;
}
inline uint8x16x4_t load64(const void* p) {
  return vld1q_u8_x4(static_cast<const uint8_t*>(p));
}
// The 16 bytes at p, moving p past them.
inline Bytes loadNext16(const char*& p) {
  Bytes x = vld1q_u8(reinterpret_cast<const uint8_t*>(p));
  p += 16;
  return x;
}
// 0x20 for each letter, A-Z or a-z: looked up with the byte's 0x40 bit flipped, which puts
// 0x40-0x7f first in the table and every other byte past its end.
inline Bytes letterBitsOf(Bytes x, const uint8x16x4_t& letters) {
  return vqtbl4q_u8(letters, veorq_u8(x, vdupq_n_u8(0x40)));
}
#else
constexpr bool kAArch64 = false;
// A table's 32 bytes as four halves, for vtbl4.
inline uint8x8x4_t halves(uint8x16x2_t t) {
  uint8x8x4_t h = {{vget_low_u8(t.val[0]), vget_high_u8(t.val[0]), vget_low_u8(t.val[1]),
                    vget_high_u8(t.val[1])}};
  return h;
}
inline Bytes lookup32(uint8x16x2_t table, Bytes at) {
  uint8x8x4_t t = halves(table);
  return vcombine_u8(vtbl4_u8(t, vget_low_u8(at)), vtbl4_u8(t, vget_high_u8(at)));
}
// The lanes of at and of atToo looked up in the 32 bytes at p, by vtbl on their four halves:
// loaded by the statement into registers of its own, so that no table is moved into the four
// registers in a row that vtbl takes.
inline void lookupTwiceIn32(const char* p, Bytes at, Bytes atToo, Bytes& r, Bytes& rToo) {
  uint8x16x2_t table;
  asm("vld1.8 %h2, [%3]\n\t"
      "vtbl.8 %e0, %h2, %e4\n\tvtbl.8 %f0, %h2, %f4\n\t"
      "vtbl.8 %e1, %h2, %e5\n\tvtbl.8 %f1, %h2, %f5"
      : "=&w"(r), "=&w"(rToo), "=&w"(table)
      : "r"(p), "w"(at), "w"(atToo), "m"(*reinterpret_cast<const char(*)[32]>(p)));
}
// v with its byte 7 added to each of bytes 8 to 15: to its high half in place, which the
// compiler would move out and back.
inline Bytes addEighthToLastEight(Bytes v) {
  uint8x8_t eighth;
  asm("vdup.8 %P1, %e0[7]\n\tvadd.i8 %f0, %f0, %P1" : "+w"(v), "=&w"(eighth));
  return v;
}
inline Bytes pairSums(Bytes a, Bytes b) {
  return vcombine_u8(vpadd_u8(vget_low_u8(a), vget_high_u8(a)),
                     vpadd_u8(vget_low_u8(b), vget_high_u8(b)));
}
inline unsigned sumOfBytes(Bytes v) {
  uint64x2_t sums = vpaddlq_u32(vpaddlq_u16(vpaddlq_u8(v)));
  return static_cast<unsigned>(vgetq_lane_u64(sums, 0) + vgetq_lane_u64(sums, 1));
}
// The two halves or-ed, moved to two core registers and or-ed there, which sets the flags: the
// compiler would take a maximum first, or pass them through memory.
inline bool anySet(Bytes v) {
  uint8x8_t either = vorr_u8(vget_low_u8(v), vget_high_u8(v));
  uint32_t low, high;
  asm("vmov %0, %1, %P2" : "=r"(low), "=r"(high) : "w"(either));
  return (low | high) != 0;
}
inline uint8x16x4_t load64(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  uint8x16x4_t x = {{vld1q_u8(b), vld1q_u8(b + 16), vld1q_u8(b + 32), vld1q_u8(b + 48)}};
  return x;
}
// The 16 bytes at p, moving p past them: one vld1 that moves its pointer, written out, where
// the compiler gives each load of an unrolled loop an address of its own.
inline Bytes loadNext16(const char*& p) {
  Bytes x;
  asm("vld1.8 {%e0, %f0}, [%1]!" : "=w"(x), "+r"(p) : "m"(*reinterpret_cast<const char(*)[16]>(p)));
  return x;
}
// 0x20 for each letter, A-Z or a-z, from its small form's distance to 'a': four instructions,
// where a lookup in 64 bytes would take six.
inline Bytes letterBitsOf(Bytes x, const uint8x16x4_t&) {
  Bytes fromA = vsubq_u8(vorrq_u8(x, vdupq_n_u8(0x20)), vdupq_n_u8('a'));
  return vandq_u8(vcltq_u8(fromA, vdupq_n_u8(26)), vdupq_n_u8(0x20));
}
#endif

}  // namespace
