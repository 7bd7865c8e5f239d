#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_files.h"

namespace {

using Pieces = std::vector<std::string>;

// A reader with a buffer of its own, as a run gives it one.
struct Reader {
  explicit Reader(ByteSource& source, size_t size = 64 * 1024)
      : buffer(size), reader(source, buffer.data(), buffer.size()) {}
  std::vector<char> buffer;
  LineReader reader;
};

// Every piece the reader delivers, whole (zero bytes included).
Pieces readAll(const std::string& bytes, size_t maxRead, size_t bufferSize = 64 * 1024) {
  MemorySource source(bytes, maxRead);
  Reader r(source, bufferSize);
  LineReader& reader = r.reader;
  Pieces pieces;
  Piece piece;
  while (reader.next(piece)) pieces.emplace_back(piece.data, piece.size);
  EXPECT_FALSE(reader.next(piece)) << "a reader that has ended stays ended";
  EXPECT_FALSE(reader.failed());
  return pieces;
}

std::string xs(size_t n) {
  return std::string(n, 'x');
}

struct ReaderCase {
  const char* name;
  std::string bytes;
  Pieces pieces;
};

const ReaderCase kReaderCases[] = {
    {"empty file", "", {}},
    {"lines keep their LF", "abc\ndef\n", {"abc\n", "def\n"}},
    {"last line without LF", "abc\nde", {"abc\n", "de"}},
    {"empty lines", "\n\n", {"\n", "\n"}},
    {"CR before LF is dropped", "a\r\nb\r\n", {"a\n", "b\n"}},
    {"lone CR is dropped and ends nothing", "a\rb\n", {"ab\n"}},
    {"CRs in a row", "\r\r\ra\r\r\n", {"a\n"}},
    {"only CRs", "\r\r\r", {}},
    {"CR as the last byte", "ab\r", {"ab"}},
    {"Ctrl-Z ends the text",
     std::string("abc\x1a"
                 "def\n"),
     {"abc"}},
    {"Ctrl-Z first",
     std::string("\x1a"
                 "abc\n"),
     {}},
    {"Ctrl-Z after an LF", std::string("a\nb\x1a\nc\n"), {"a\n", "b"}},
    {"zero byte is stored", std::string("a\0b\nc\n", 6), {std::string("a\0b\n", 4), "c\n"}},
    {"zero bytes only",
     std::string(2047, '\0'),
     {std::string(1023, '\0'), std::string(1023, '\0'), std::string(1, '\0')}},
    {"zero bytes, a CR among them",
     std::string(3, '\0') + "\r" + std::string(1022, '\0') + "\n",
     {std::string(1023, '\0'), std::string(2, '\0') + "\n"}},
    {"0xFF is an ordinary byte", "\xff\xff\n\xff", {"\xff\xff\n", "\xff"}},
    {"line of 1022 and LF: one piece", xs(1022) + "\n", {xs(1022) + "\n"}},
    {"line of 1023 and LF: LF alone follows", xs(1023) + "\n", {xs(1023), "\n"}},
    {"line of 1024 and LF", xs(1024) + "\nz", {xs(1023), "x\n", "z"}},
    {"long line without LF", xs(2047), {xs(1023), xs(1023), "x"}},
    {"line of 1022 and CR LF: one piece", xs(1022) + "\r\n", {xs(1022) + "\n"}},
    {"line of 1023 and CR LF: LF alone follows", xs(1023) + "\r\nz\r\n", {xs(1023), "\n", "z\n"}},
    {"a lone CR, then CR LF", "a\rb\r\nc\r\n", {"ab\n", "c\n"}},
    {"CRs do not count towards 1023",
     std::string(2046, '\r') + xs(1023) + "\r\n",
     {xs(1023), "\n"}},
};

class LineReaderTest : public ::testing::TestWithParam<size_t> {};

TEST_P(LineReaderTest, DeliversPiecesByTheTextRules) {
  for (const ReaderCase& c : kReaderCases) {
    EXPECT_EQ(readAll(c.bytes, GetParam()), c.pieces) << c.name;
  }
}

// Reads of one byte, a few bytes and whole buffers cut the pieces at every possible place.
INSTANTIATE_TEST_SUITE_P(FillSizes, LineReaderTest,
                         ::testing::Values(1, 2, 3, 7, 1000, 1024, SIZE_MAX));

TEST(LineReader, LongFileCrossesManyRefills) {
  std::string line = "0123456789abcdef\r\n";
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += line;
  Pieces pieces = readAll(bytes, SIZE_MAX);
  ASSERT_EQ(pieces.size(), 20000u);
  for (const std::string& p : pieces) ASSERT_EQ(p, "0123456789abcdef\n");
}

// A fill shorter than the buffer leaves the bytes of an earlier one behind it: a CR that ends
// the fill is no CR LF, whatever stands behind it.
TEST(LineReader, ACrThatEndsAFillIsNotJoinedToAStaleLf) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t bufferSize;
    Pieces pieces;
  } const cases[] = {
      {"the last fill ends in CR, an LF of the first behind it",
       "abc\nefg\nij\r",
       8,
       {"abc\n", "efg\n", "ij"}},
      {"the last fill ends in CR, another LF behind it",
       "ab\ndefg\nx\r",
       8,
       {"ab\n", "defg\n", "x"}},
      {"a whole CR LF in the last fill", "abc\nefg\nij\r\n", 8, {"abc\n", "efg\n", "ij\n"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAll(c.bytes, SIZE_MAX, c.bufferSize), c.pieces) << c.name;
    EXPECT_EQ(readAll(c.bytes, 3, c.bufferSize), c.pieces) << c.name << ", reads of 3 bytes";
  }
}

TEST(LineReader, TextSizeStopsAtTheFirstZeroByte) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<size_t> textSizes;  // of each piece
  } cases[] = {
      {"two zero bytes", std::string("ab\0c\0d\n", 7), {2}},
      {"zero first, then a CR", std::string("\0ab\r\0c\n", 7), {0}},
      {"a CR first, then zero", std::string("ab\rc\0d\n", 7), {3}},
      {"no zero byte", "abc\nd", {4, 1}},
      {"a zero byte, then CR LF", std::string("ab\0c\r\nd\r\n", 9), {2, 2}},
      {"zero bytes over two pieces", std::string(1500, '\0') + "\n", {0, 0}},
      {"the zero byte in the second piece of a line",
       std::string(1023, 'x') + std::string(5, 'y') + std::string(1, '\0') + "z\n",
       {1023, 5}},
  };
  for (size_t maxRead : {size_t{1}, size_t{3}, SIZE_MAX}) {
    for (const auto& c : cases) {
      MemorySource source(c.bytes, maxRead);
      Reader r(source);
      Piece piece;
      std::vector<size_t> textSizes;
      while (r.reader.next(piece)) textSizes.push_back(piece.textSize);
      EXPECT_EQ(textSizes, c.textSizes) << c.name << ", reads of " << maxRead;
    }
  }
}

TEST(LineReader, FailedReadLosesThePieceInProgressAndEndsTheText) {
  for (size_t maxRead : {size_t{1}, size_t{3}, SIZE_MAX}) {
    MemorySource source("abc\ndef\nghi\n", maxRead, 6);
    Reader r(source);
    LineReader& reader = r.reader;
    Piece piece;
    ASSERT_TRUE(reader.next(piece));
    EXPECT_EQ(std::string(piece.data, piece.size), "abc\n");
    EXPECT_FALSE(reader.next(piece)) << "de was read, then the read failed";
    EXPECT_TRUE(reader.failed());
    EXPECT_FALSE(reader.next(piece));
  }
}

// The whole length, read on to the end where length() leaves it open; false when a read fails.
bool lengthToTheEnd(LineReader& reader, uint64_t& bytes) {
  LineReader::Length len;
  if (!reader.length(len)) return false;
  while (!len.exact)
    if (!reader.readOn(len)) return false;
  bytes = len.bytes;
  return true;
}

// The length that the length remark compares: a file's size whatever was read of it; for a pipe,
// what was read and the rest, read to its end; for a file read to its end, what was read, whatever
// size it claims (sysfs files claim 4096 bytes whatever they hold).
TEST(LineReader, LengthIsTheSizeOrWhatAReadToTheEndFound) {
  const std::string pipeBytes = "ab\ncd\x1a" + std::string(200000, 'r');
  const uint64_t kFails = ~uint64_t{0};
  const struct {
    const char* name;
    MemoryFileSystem::File file;
    int piecesFirst;  // the pieces read to the text's end before the length is asked; -1: none read
    uint64_t length;
  } cases[] = {
      {"a file's size, nothing read", {"ab\r\n\032after"}, -1, 10},
      {"a pipe read to Ctrl-Z, then to its end", {pipeBytes, 4096, -1, false}, 2, pipeBytes.size()},
      {"a file read to its end", {"0-3\n", SIZE_MAX, -1, true, 4096}, 1, 4},
      {"a pipe read to its end", {"0-3\n", SIZE_MAX, -1, false, 4096}, 1, 4},
      {"a pipe whose read fails", {"ab\ncd\n", SIZE_MAX, 3, false}, -1, kFails},
  };
  for (const auto& c : cases) {
    const MemoryFileSystem::File& f = c.file;
    MemorySource source(f.data, f.maxRead, f.failAt, f.withSize, f.claimedSize);
    Reader r(source);
    if (c.piecesFirst >= 0) {
      Piece piece;
      int pieces = 0;
      while (r.reader.next(piece)) ++pieces;
      EXPECT_EQ(pieces, c.piecesFirst) << c.name;
    }
    uint64_t length = 0;
    bool known = lengthToTheEnd(r.reader, length);
    EXPECT_EQ(known, c.length != kFails) << c.name;
    if (known) {
      EXPECT_EQ(length, c.length) << c.name;
    }
    EXPECT_EQ(r.reader.failed(), !known) << c.name;
  }
}

// A file whose read ends before its stated size (a sysfs file, which claims 4096 bytes), asked
// for its length before its end was read: the rest is read and counted, not the size believed.
// While every read fills the buffer, the size is believed.
TEST(LineReader, LengthOfAFileWhoseReadEndsBeforeItsSizeIsRead) {
  const struct {
    const char* name;
    MemoryFileSystem::File file;
    size_t buffer;
    uint64_t length;
  } cases[] = {
      {"a read ends before the stated size", {"0-3\n", SIZE_MAX, -1, true, 4096}, 64, 4},
      {"the same, a piece of two reads", {"0-3 and 5\n", SIZE_MAX, -1, true, 4096}, 8, 10},
      {"reads as long as the buffer",
       {"ab\n" + std::string(100, 'a'), SIZE_MAX, -1, true, 4096},
       8,
       4096},
  };
  for (const auto& c : cases) {
    const MemoryFileSystem::File& f = c.file;
    MemorySource source(f.data, f.maxRead, f.failAt, f.withSize, f.claimedSize);
    Reader r(source, c.buffer);
    Piece piece;
    ASSERT_TRUE(r.reader.next(piece)) << c.name;
    uint64_t length = 0;
    EXPECT_TRUE(lengthToTheEnd(r.reader, length)) << c.name;
    EXPECT_EQ(length, c.length) << c.name;
  }
}

}  // namespace
