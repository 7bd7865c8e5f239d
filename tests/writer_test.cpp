#include "writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TEST(Writer, DecimalNumbersHaveNoLeadingZeros) {
  StringSink sink;
  {
    Writer out(sink);
    for (uint64_t n : {uint64_t{0}, uint64_t{7}, uint64_t{10}, uint64_t{4294967296},
                       std::numeric_limits<uint64_t>::max()}) {
      out.putDecimal(n);
      out.put(' ');
    }
  }
  EXPECT_EQ(sink.text, "0 7 10 4294967296 18446744073709551615 ");
}

TEST(Writer, KeepsEveryByteAcrossFlushesInOrder) {
  StringSink sink;
  std::string expected;
  {
    Writer out(sink);
    for (int i = 0; i < 5000; ++i) {
      std::string chunk(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
      out.put(chunk);
      out.put('\n');
      expected += chunk + '\n';
    }
    std::string big(3 * Writer::kSize + 5, 'B');  // larger than the buffer itself
    out.put(big);
    expected += big;
    out.put(std::string_view("\0z", 2));
    expected += std::string("\0z", 2);
  }
  EXPECT_EQ(sink.text, expected);
}

}  // namespace
