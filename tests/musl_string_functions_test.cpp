// The copies and comparisons that the program linked with musl uses in place of the C library's:
// the same results as the system's own, on buffers of exactly the size given (so that a sanitized
// run catches a read or a write past either end), at every length around the stretch widths.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "musl/copy_and_compare.h"

namespace {

int sign(int v) {
  return (v > 0) - (v < 0);
}

std::vector<size_t> lengths() {
  std::vector<size_t> n;
  for (size_t i = 0; i <= 200; ++i) n.push_back(i);
  for (size_t i : {255, 256, 257, 1023, 4095, 4096, 4097, 65536}) n.push_back(i);
  return n;
}

std::vector<unsigned char> pattern(size_t n, unsigned seed) {
  std::vector<unsigned char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 131 + seed) >> 3);
  return v;
}

TEST(MuslStringFunctions, CopyBytesCopiesExactlyTheRange) {
  for (size_t n : lengths()) {
    std::vector<unsigned char> from = pattern(n, 7), to(n, 0xEE);
    runtime::copyBytes(to.data(), from.data(), n);
    EXPECT_EQ(to, from) << n;
    // Within a bigger buffer, not a byte outside [1, n + 1) changes.
    std::vector<unsigned char> wide(n + 2, 0xEE);
    runtime::copyBytes(wide.data() + 1, from.data(), n);
    EXPECT_EQ(wide.front(), 0xEE) << n;
    EXPECT_EQ(wide.back(), 0xEE) << n;
    EXPECT_EQ(std::vector<unsigned char>(wide.begin() + 1, wide.end() - 1), from) << n;
  }
}

TEST(MuslStringFunctions, CompareBytesFindsTheFirstDifferenceAndItsSign) {
  for (size_t n : lengths()) {
    std::vector<unsigned char> a = pattern(n, 3), b = a;
    ASSERT_EQ(runtime::compareBytes(a.data(), b.data(), n), 0) << n;
    if (n > 4096) continue;  // every position below, both ways: enough at the smaller sizes
    for (size_t k = 0; k < n; ++k) {
      // 0x80 apart: unsigned and signed chars order these two opposite ways.
      b[k] = static_cast<unsigned char>(a[k] ^ 0x80);
      // A later difference of the other sign must not change the answer.
      if (k + 1 < n) b[n - 1] = static_cast<unsigned char>(a[n - 1] + (a[k] < b[k] ? -1 : 1));
      ASSERT_EQ(sign(runtime::compareBytes(a.data(), b.data(), n)),
                sign(memcmp(a.data(), b.data(), n)))
          << n << " " << k;
      ASSERT_EQ(sign(runtime::compareBytes(b.data(), a.data(), n)),
                sign(memcmp(b.data(), a.data(), n)))
          << n << " " << k;
      b = a;
    }
  }
}

}  // namespace
