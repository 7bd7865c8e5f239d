// The difference walk for every processor but 32-bit x86.
#include "binary_differences.h"

#include "string_functions.h"

// Equal runs go to memcmp, as fast as the machine allows; a run that differs is walked
// kDiffBytes bytes at a time, one mask of differing bytes for each.
void reportDifferences(const unsigned char* a, const unsigned char* b, size_t n,
                       uint64_t runningCnt, RunState& rs, Writer& out) {
  constexpr size_t kRun = 4096;
  auto report = [&](size_t x) {
    countDifference(rs);
    writeDifferenceLine(runningCnt + x, a[x], b[x], out);
  };
  for (size_t x = 0; x < n;) {
    size_t end = n - x < kRun ? n : x + kRun;
    if (memcmp(a + x, b + x, end - x) == 0) {
      x = end;
      continue;
    }
    for (; end - x >= kDiffBytes; x += kDiffBytes) {
      for (uint32_t m = differingBytes(a + x, b + x); m != 0; m &= m - 1)
        report(x + static_cast<size_t>(__builtin_ctz(m)));
    }
    for (; x < end; ++x) {
      if (a[x] != b[x]) report(x);
    }
  }
}
