#include "crlf_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_text.h"

namespace {

// The system's write as the sink sees it: what each call was given. Call number failAt fails
// before it takes anything; call number shortAt takes only its first byte.
struct Recording : CopyLineByMemchr {
  int failAt = -1, shortAt = -1;
  std::vector<std::string> writes;
  int calls = 0;

  bool writeAll(const char* data, size_t n) {
    int call = calls++;
    if (call == failAt) return false;
    if (call == shortAt) {
      writes.emplace_back(data, 1);
      return false;
    }
    writes.emplace_back(data, n);
    return true;
  }
};

// A sink with a buffer of the given size over a recording of its writes.
struct RecordingSink : CrLfSink<Recording> {
  explicit RecordingSink(size_t size, int failAt = -1, int shortAt = -1) : buffer(size) {
    setBuffer(buffer.data(), size);
    raw.failAt = failAt;
    raw.shortAt = shortAt;
  }
  std::string text() const {
    std::string all;
    for (const std::string& w : raw.writes) all += w;
    return all;
  }

  std::vector<char> buffer;
};

// Writes the parts, then flushes: the system's writes as they came.
std::vector<std::string> writesOf(size_t size, const std::vector<std::string>& parts) {
  RecordingSink sink(size);
  for (const std::string& p : parts) EXPECT_TRUE(sink.write(p.data(), p.size()));
  EXPECT_TRUE(sink.flush());
  return sink.raw.writes;
}

TEST(CrLfSink, WholeBuffersWithTheirLineEndsCutAnywhere) {
  const struct {
    const char* name;
    size_t size;
    std::vector<std::string> parts;
    std::vector<std::string> writes;
  } cases[] = {
      {"nothing written, nothing sent", 8, {}, {}},
      {"an empty write", 8, {""}, {}},
      {"text without LF", 8, {"abc"}, {"abc"}},
      {"writes gathered into one", 8, {"a\n", "b", "\n"}, {"a\r\nb\r\n"}},
      {"LF alone", 8, {"\n"}, {"\r\n"}},
      {"CR LF fills the buffer", 5, {"abc\nd"}, {"abc\r\n", "d"}},
      {"CR the buffer's last byte", 4, {"abc\nd"}, {"abc\r", "\nd"}},
      {"CR LF the buffer's first bytes", 4, {"abcd\ne"}, {"abcd", "\r\ne"}},
      {"LF the first byte of a write on a full buffer", 3, {"abc", "\n"}, {"abc", "\r\n"}},
      {"LFs in a row over buffers", 3, {"\n\n\n"}, {"\r\n\r", "\n\r\n"}},
      {"a buffer of one byte", 1, {"a\n"}, {"a", "\r", "\n"}},
      {"a write longer than the buffer", 4, {"abcdefghij\n"}, {"abcd", "efgh", "ij\r\n"}},
      {"text that ends the buffer exactly", 4, {"ab\n"}, {"ab\r\n"}},
  };
  for (const auto& c : cases) EXPECT_EQ(writesOf(c.size, c.parts), c.writes) << c.name;
}

// Every buffer size against every way of cutting a text into two writes: the bytes are the
// text's with CR LF for LF, and every write but the last is a whole buffer.
TEST(CrLfSink, EveryBufferSizeAndCutKeepsTheBytes) {
  const std::string text = "\nab\n\ncdef\nghijklm\n\nn\n";
  for (size_t size = 1; size <= 12; ++size) {
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      SCOPED_TRACE("buffer " + std::to_string(size) + ", cut at " + std::to_string(cut));
      std::vector<std::string> writes = writesOf(size, {text.substr(0, cut), text.substr(cut)});
      std::string all;
      for (size_t i = 0; i < writes.size(); ++i) {
        if (i + 1 < writes.size()) {
          EXPECT_EQ(writes[i].size(), size);
        }
        all += writes[i];
      }
      EXPECT_EQ(all, withCrLf(text));
    }
  }
}

// After the system's write fails, or takes less than it was given, nothing more is asked of it.
TEST(CrLfSink, StopsForGoodAfterAFailedOrShortWrite) {
  const struct {
    const char* name;
    int failAt, shortAt;
    const char* sent;
  } cases[] = {
      {"the first write fails", 0, -1, ""},
      {"the second write fails", 1, -1, "ab\r\n"},
      {"the first write is short", -1, 0, "a"},
      {"the second write is short", -1, 1, "ab\r\nc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSink sink(4, c.failAt, c.shortAt);
    EXPECT_FALSE(sink.write("ab\ncdef\ngh", 10));
    int calls = sink.raw.calls;
    EXPECT_FALSE(sink.write("ij\nkl", 5));
    EXPECT_FALSE(sink.flush());
    EXPECT_EQ(sink.raw.calls, calls);
    EXPECT_EQ(sink.text(), c.sent);
  }
}

// A failure in the last write, at the flush, is reported there and ends the output too.
TEST(CrLfSink, AFailedFlushEndsTheOutput) {
  RecordingSink sink(16, 0);
  EXPECT_TRUE(sink.write("ab\n", 3));
  EXPECT_EQ(sink.raw.calls, 0);
  EXPECT_FALSE(sink.flush());
  EXPECT_FALSE(sink.write("c\n", 2));
  EXPECT_FALSE(sink.flush());
  EXPECT_EQ(sink.raw.calls, 1);
  EXPECT_EQ(sink.text(), "");
}

}  // namespace
