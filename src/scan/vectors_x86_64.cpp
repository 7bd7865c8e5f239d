// What vector units an x86-64 processor has, for the choice of the skip's form and for the tests.
#include <cpuid.h>

#include "scan/forms.h"

// Asked of cpuid directly, and here, not in the vector sources, which the compiler may fill with
// their instructions. Each cpuid counts: under a hypervisor it is a trap, some 10 µs on a machine
// where a whole small run takes 250, so this asks three times, not the four of __get_cpuid's
// checks, and not before main as the compiler's own survey of the processor would.
Vectors widestVectors() {
  unsigned a, b, c, d;
  __cpuid(0, a, b, c, d);
  if (a < 7) return Vectors::sse2;
  __cpuid(1, a, b, c, d);
  if (!(c & bit_OSXSAVE) || !(c & bit_POPCNT)) return Vectors::sse2;
  // The registers the system saves: XMM and YMM; for AVX-512 the mask registers and all of ZMM.
  unsigned low, high;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 0x06) != 0x06) return Vectors::sse2;
  __cpuid_count(7, 0, a, b, c, d);
  // The AVX2 form counts on BMI1 too, which every processor with AVX2 has.
  if (!(b & bit_AVX2) || !(b & bit_BMI)) return Vectors::sse2;
  bool wide =
      (low & 0xe0) == 0xe0 && (b & bit_AVX512F) && (b & bit_AVX512BW) && (c & bit_AVX512VBMI2);
  return wide ? Vectors::avx512 : Vectors::avx2;
}
