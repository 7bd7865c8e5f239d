#include "writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "memory_files.h"

namespace {

constexpr size_t kSize = 4096;

TEST(Writer, DecimalNumbersHaveNoLeadingZeros) {
  StringSink sink;
  {
    std::vector<char> buffer(kSize);
    Writer out(sink, buffer.data(), buffer.size());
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
    std::vector<char> buffer(kSize);
    Writer out(sink, buffer.data(), buffer.size());
    for (int i = 0; i < 5000; ++i) {
      std::string chunk(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
      out.put(chunk);
      out.put('\n');
      expected += chunk + '\n';
    }
    std::string big(3 * kSize + 5, 'B');  // larger than the buffer itself
    out.put(big);
    expected += big;
    out.put(std::string_view("\0z", 2));
    expected += std::string("\0z", 2);
  }
  EXPECT_EQ(sink.text, expected);
}

TEST(Writer, NamesAreUpperCasedAndFillersRepeatedAcrossFlushes) {
  StringSink sink;
  std::string name = "a-z.\xe9/" + std::string(kSize, 'q');
  {
    std::vector<char> buffer(Writer::kMinSize);
    Writer out(sink, buffer.data(), buffer.size());
    out.putUpper(name);
    out.putRepeated('*', 1000);
  }
  EXPECT_EQ(sink.text, "A-Z.\xe9/" + std::string(kSize, 'Q') + std::string(1000, '*'));
}

}  // namespace
