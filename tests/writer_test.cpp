#include "writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "memory_files.h"

namespace {

constexpr size_t kSize = 4096;

TEST(Writer, DecimalNumbersHaveNoLeadingZeros) {
  const struct {
    uint64_t n;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {10, "10"},
      {99, "99"},
      {100, "100"},
      {1009, "1009"},
      {4294967295u, "4294967295"},  // the last number done in 32 bits
      {4294967296, "4294967296"},
      {10000000000000000000u, "10000000000000000000"},
      {std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
  };
  for (const auto& c : cases) {
    StringSink sink;
    {
      std::vector<char> buffer(kSize);
      Writer out(sink, buffer.data(), buffer.size());
      out.putDecimal(c.n);
    }
    EXPECT_EQ(sink.text, c.text);
    char digits[kMaxDigits];
    char* begin = decimalDigits(c.n, digits + kMaxDigits);
    EXPECT_EQ(std::string(begin, digits + kMaxDigits), c.text);
  }
}

// Short texts are copied by the writer itself, in overlapping words: every size up to and past
// them, at every place in the buffer, keeps its bytes.
TEST(Writer, ShortPutsOfEverySizeKeepTheirBytes) {
  std::string source;
  for (int i = 0; i < 64; ++i) source += static_cast<char>('A' + i % 58);
  StringSink sink;
  std::string expected;
  {
    std::vector<char> buffer(Writer::kMinSize);
    Writer out(sink, buffer.data(), buffer.size());
    for (int round = 0; round < 40; ++round) {
      for (size_t n = 0; n <= 20; ++n) {
        std::string_view piece(source.data() + (round + n) % 40, n);
        out.put(piece);
        expected.append(piece.data(), piece.size());
      }
    }
  }
  EXPECT_EQ(sink.text, expected);
}

TEST(FixedText, HoldsWhatFitsAndSaysWhenSomethingDidNot) {
  FixedText text;
  text.put("*****");
  text.put(' ');
  text.putUpper("a.txt");
  text.put(' ');
  text.putRepeated('*', 27);
  text.put('\n');
  EXPECT_TRUE(text.fits());
  EXPECT_EQ(text.text(), "***** A.TXT " + std::string(27, '*') + "\n");

  FixedText full;
  full.putRepeated('*', FixedText::kCapacity - 1);
  full.put('x');
  EXPECT_TRUE(full.fits());
  EXPECT_EQ(full.text().size(), FixedText::kCapacity);
  full.put('y');
  EXPECT_FALSE(full.fits());

  for (int which = 0; which < 3; ++which) {
    FixedText over;
    std::string longName(FixedText::kCapacity + 1, 'n');
    if (which == 0) over.put(longName);
    if (which == 1) over.putUpper(longName);
    if (which == 2) over.putRepeated('*', longName.size());
    EXPECT_FALSE(over.fits()) << which;
  }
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
