#include "output/writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "golden_text.h"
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

// The system's write as the writer sees it: what each call was given. Call number failAt fails
// before it takes anything.
struct RecordingSink : OutputSink {
  explicit RecordingSink(int fail = -1) : failAt(fail) {}
  LineEnd lineEnd() const override { return LineEnd::kCrLf; }
  bool write(const char* data, size_t n) override {
    if (calls++ == failAt) return false;
    writes.emplace_back(data, n);
    return true;
  }
  std::string text() const {
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
  }
  int failAt, calls = 0;
  std::vector<std::string> writes;
};

// Where lines end in CR LF, every LF that any put gives becomes CR LF, whatever the buffer's
// size and wherever the LF falls in it, and every write but the last is of a full buffer, or of
// one that lacked a byte for a CR LF.
TEST(Writer, PutsCrLfForEveryLfAtEveryPlaceOfTheBuffer) {
  const std::string text = "\nab\n\ncdef\nghijklm\n\nn\n";
  const std::string crLf = withCrLf(text);
  using Put = void (*)(Writer&, const std::string&);
  const struct {
    const char* name;
    Put put;
    std::string written;
  } puts[] = {
      {"put", [](Writer& w, const std::string& s) { w.put(s); }, crLf},
      {"put of each character",
       [](Writer& w, const std::string& s) {
         for (char c : s) w.put(c);
       },
       crLf},
      {"putUpper", [](Writer& w, const std::string& s) { w.putUpper(s); },
       withCrLf("\nAB\n\nCDEF\nGHIJKLM\n\nN\n")},
      {"putLine of each line",
       [](Writer& w, const std::string& s) {
         for (size_t at = 0; at < s.size();) {
           size_t end = s.find('\n', at);
           end = end == std::string::npos ? s.size() : end + 1;
           w.putLine(std::string_view(s).substr(at, end - at));
           at = end;
         }
       },
       crLf},
  };
  for (const auto& p : puts) {
    for (size_t size = Writer::kMinSize; size <= Writer::kMinSize + 3; ++size) {
      for (size_t lead = size - 30; lead <= size; ++lead) {
        SCOPED_TRACE(std::string(p.name) + ", buffer " + std::to_string(size) + ", after " +
                     std::to_string(lead) + " bytes");
        RecordingSink sink;
        {
          std::vector<char> buffer(size);
          Writer out(sink, buffer.data(), buffer.size());
          out.putRepeated('x', lead);
          p.put(out, text);
        }
        EXPECT_EQ(sink.text(), std::string(lead, 'x') + p.written);
        for (size_t i = 0; i + 1 < sink.writes.size(); ++i)
          EXPECT_GE(sink.writes[i].size(), size - 1);
      }
    }
  }
}

// The block's fixed lines, the lengths and a difference line take the line end too; where lines
// end in LF nothing is added.
TEST(Writer, LineEndsOfFixedTextsAndDifferenceLines) {
  for (LineEnd ends : {LineEnd::kLf, LineEnd::kCrLf}) {
    const std::string eol = ends == LineEnd::kCrLf ? "\r\n" : "\n";
    FixedText head(ends);
    head.put("***** ");
    head.putUpper("a.txt");
    head.put('\n');
    EXPECT_TRUE(head.fits());
    EXPECT_EQ(head.text(), "***** A.TXT" + eol);
    StringSink sink(ends);
    {
      std::vector<char> buffer(kSize);
      Writer out(sink, buffer.data(), buffer.size());
      out.putPlain(head.text());
      out.putRepeated('\n', 2);
      char* p = out.reserve(2);
      out.commit(static_cast<size_t>(out.endLine(p) - p));
      out.putLineEnd();
    }
    EXPECT_EQ(sink.text, "***** A.TXT" + eol + eol + eol + eol + eol);
  }
  // An LF inside a text given to a FixedText of CR LF would lack its CR: it is left to the
  // writer, which puts it.
  for (int which = 0; which < 2; ++which) {
    FixedText text(LineEnd::kCrLf);
    if (which == 0) text.put("a\nb");
    if (which == 1) text.putUpper("a\nb");
    EXPECT_FALSE(text.fits()) << which;
  }
}

// After a write fails, nothing more is sent: the output is cut short, never holed.
TEST(Writer, SendsNothingMoreAfterAFailedWrite) {
  for (int failAt = 0; failAt < 3; ++failAt) {
    SCOPED_TRACE("write " + std::to_string(failAt) + " fails");
    RecordingSink sink(failAt);
    std::string expected;
    {
      std::vector<char> buffer(Writer::kMinSize);
      Writer out(sink, buffer.data(), buffer.size());
      for (int i = 0; i < 200; ++i) out.put("line\n");
    }
    for (int i = 0; i < 200; ++i) expected += "line\r\n";
    EXPECT_EQ(sink.calls, failAt + 1);
    EXPECT_EQ(sink.writes.size(), static_cast<size_t>(failAt));
    EXPECT_EQ(sink.text(), expected.substr(0, sink.text().size()));
  }
}

}  // namespace
