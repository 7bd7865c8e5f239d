#pragma once

// What the NEON form (scan/neon.cpp) asks of Advanced SIMD beyond what both of its instruction
// sets have: AArch64's table lookups of 16 lanes in 32 and 64 bytes, its pairwise add of two
// whole registers, its sums and maxima across a register and its load of four registers. On
// AArch32 (armhf) each is made of the instructions that set has, on halves of 8 lanes; the form
// itself is written once, over these. Both have a lookup of 8 lanes in a table of 16 bytes
// (lookupHalves), which the form's AArch32 way with CR LF lines is built on.

#include <arm_neon.h>
#include <stdint.h>

namespace {

using Bytes = uint8x16_t;

#if defined(__aarch64__)
constexpr bool kAArch64 = true;
inline Bytes lookup32(uint8x16x2_t table, Bytes at) {
  return vqtbl2q_u8(table, at);
}
inline Bytes lookup64(uint8x16x4_t table, Bytes at) {
  return vqtbl4q_u8(table, at);
}
inline Bytes pairSums(Bytes a, Bytes b) {
  return vpaddq_u8(a, b);
}
inline Bytes lookupHalves(Bytes low, Bytes high, Bytes at) {
  return vcombine_u8(vqtbl1_u8(low, vget_low_u8(at)), vqtbl1_u8(high, vget_high_u8(at)));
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
// Lanes 0-7 looked up in the 16 bytes of low, lanes 8-15 in those of high: by vtbl on their
// halves, written out so that no half is moved to make the pairs that vtbl takes.
inline Bytes lookupHalves(Bytes low, Bytes high, Bytes at) {
  Bytes r;
  asm("vtbl.8 %e0, {%e1, %f1}, %e3\n\tvtbl.8 %f0, {%e2, %f2}, %f3"
      : "=&w"(r)
      : "w"(low), "w"(high), "w"(at));
  return r;
}
// The first 32 bytes by vtbl4, the others by vtbx4, which keeps a lane whose index (less 32)
// lies past its table: those below 32 wrap round to 224 and more.
inline Bytes lookup64(uint8x16x4_t table, Bytes at) {
  uint8x16x2_t first = {{table.val[0], table.val[1]}}, second = {{table.val[2], table.val[3]}};
  uint8x8x4_t low = halves(first), high = halves(second);
  uint8x8_t atLow = vget_low_u8(at), atHigh = vget_high_u8(at);
  const uint8x8_t thirtyTwo = vdup_n_u8(32);
  uint8x8_t r0 = vtbx4_u8(vtbl4_u8(low, atLow), high, vsub_u8(atLow, thirtyTwo));
  uint8x8_t r1 = vtbx4_u8(vtbl4_u8(low, atHigh), high, vsub_u8(atHigh, thirtyTwo));
  return vcombine_u8(r0, r1);
}
inline Bytes pairSums(Bytes a, Bytes b) {
  return vcombine_u8(vpadd_u8(vget_low_u8(a), vget_high_u8(a)),
                     vpadd_u8(vget_low_u8(b), vget_high_u8(b)));
}
inline unsigned sumOfBytes(Bytes v) {
  uint64x2_t sums = vpaddlq_u32(vpaddlq_u16(vpaddlq_u8(v)));
  return static_cast<unsigned>(vgetq_lane_u64(sums, 0) + vgetq_lane_u64(sums, 1));
}
// The two halves or-ed, and the larger of its two 32-bit lanes.
inline bool anySet(Bytes v) {
  uint32x2_t either = vreinterpret_u32_u8(vorr_u8(vget_low_u8(v), vget_high_u8(v)));
  return vget_lane_u32(vpmax_u32(either, either), 0) != 0;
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
