#pragma once

// What a 32-bit ARM processor and its system offer the forms of scan/forms_arm.h: a set of
// features, made from the hardware capabilities that Linux hands every program (AT_HWCAP). The
// answer is a value of its own, so that a test can hand the choice any processor's.

#include <stdint.h>

// What a form may need, a bit each.
enum ArmFeature : uint32_t {
  kNeon = 1 << 0,  // Advanced SIMD
};

constexpr unsigned long kHwcapNeon = 1ul << 12;  // HWCAP_NEON of the 32-bit ARM kernel

constexpr uint32_t armFeatures(unsigned long hwcap) {
  return (hwcap & kHwcapNeon) ? uint32_t{kNeon} : 0;
}

// This processor's capabilities, as the system says them, asked each time.
unsigned long askHwcap();
