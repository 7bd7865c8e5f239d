#pragma once

// What an x86 processor (32 or 64 bits) and its system offer the forms of scan/forms_x86_*.h: a
// set of features, made from what cpuid and xgetbv answer. The answer is a value of its own, so
// that a test can hand the choice any processor's.

#include <cpuid.h>
#include <stdint.h>

// What a form may need, a bit each.
enum X86Feature : uint32_t {
  kSse2 = 1 << 0,
  kPopcnt = 1 << 1,
  kBmi1 = 1 << 2,
  kAvx2 = 1 << 3,  // with the YMM registers saved by the system
  // The byte instructions of the 64-byte vectors (F, BW) and their compress (VBMI2), with the
  // mask registers and all of ZMM saved by the system.
  kAvx512Bytes = 1 << 4,
};

// What the processor answered: cpuid's leaves 0, 1 and 7, and xgetbv's register 0 (0 where the
// system does not say, without OSXSAVE).
struct CpuidAnswer {
  unsigned maxLeaf;
  unsigned leaf1Ecx, leaf1Edx;
  unsigned leaf7Ebx, leaf7Ecx;
  unsigned xcr0;
};

constexpr uint32_t x86Features(const CpuidAnswer& a) {
  uint32_t features = 0;
  if (a.leaf1Edx & bit_SSE2) features |= kSse2;
  if (a.leaf1Ecx & bit_POPCNT) features |= kPopcnt;
  if (a.maxLeaf < 7 || !(a.leaf1Ecx & bit_OSXSAVE)) return features;
  if (a.leaf7Ebx & bit_BMI) features |= kBmi1;
  bool ymm = (a.xcr0 & 0x06) == 0x06;         // XMM and YMM
  bool zmm = ymm && (a.xcr0 & 0xe0) == 0xe0;  // the mask registers and both halves of ZMM
  if (ymm && (a.leaf7Ebx & bit_AVX2)) features |= kAvx2;
  if (zmm && (a.leaf7Ebx & bit_AVX512F) && (a.leaf7Ebx & bit_AVX512BW) &&
      (a.leaf7Ecx & bit_AVX512VBMI2))
    features |= kAvx512Bytes;
  return features;
}

// This processor's answer, asked each time.
CpuidAnswer askCpuid();
