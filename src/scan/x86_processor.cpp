// What an x86 processor has, for the choice of the skip's form and for the tests.
#include "scan/x86_processor.h"

// Asked of cpuid directly, and here, not in the vector sources, which the compiler may fill with
// their instructions. Each cpuid counts: under a hypervisor it is a trap, some 10 µs on a machine
// where a whole small run takes 250, so this asks three times, not the four of __get_cpuid's
// checks, and not before main as the compiler's own survey of the processor would.
CpuidAnswer askCpuid() {
  CpuidAnswer answer = {0, 0, 0, 0, 0, 0};
  unsigned a, b, c, d;
  __cpuid(0, a, b, c, d);
  answer.maxLeaf = a;
  __cpuid(1, a, b, c, d);
  answer.leaf1Ecx = c;
  answer.leaf1Edx = d;
  if (answer.maxLeaf < 7 || !(c & bit_OSXSAVE)) return answer;
  unsigned low, high;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  answer.xcr0 = low;
  __cpuid_count(7, 0, a, b, c, d);
  answer.leaf7Ebx = b;
  answer.leaf7Ecx = c;
  return answer;
}
