#pragma once

// What an IBM Z processor and its system offer the forms of scan/forms_s390x.h: a set of
// features, made from the hardware capabilities that Linux hands every program (AT_HWCAP). The
// answer is a value of its own, so that a test can hand the choice any processor's.

#include <stdint.h>

// What a form may need, a bit each.
enum S390xFeature : uint32_t {
  kVectorFacility = 1 << 0,  // the vector facility of the z13 and later, with its registers
};

// HWCAP_S390_VXRS: the processor has the vector facility and the kernel saves its registers.
constexpr unsigned long kHwcapVxrs = 1ul << 11;

constexpr uint32_t s390xFeatures(unsigned long hwcap) {
  return (hwcap & kHwcapVxrs) ? uint32_t{kVectorFacility} : 0;
}

// This processor's capabilities, as the system says them, asked each time.
unsigned long askHwcap();
