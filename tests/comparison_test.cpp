// Whole runs in memory: arguments, files, the exact output and the exit status.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "binary/binary_compare.h"
#include "binary_model.h"
#include "golden_text.h"
#include "memory_files.h"
#include "run_in_memory.h"

namespace {

// The program name goes in front, so the cases list only what follows it. args is a copy, so a
// table of cases can be run again, as the binary runs do for each read size.
Outcome run(MemoryFileSystem& fs, std::vector<const char*> args) {
  args.insert(args.begin(), "duet");
  return runInMemory(fs, args);
}

// The block expected of one differing pair without line numbers. The names come in as the report
// shows them, in upper case, and a and b bring their own line ends: a piece without an LF runs
// straight into the stars behind it, as in the /L case of binaryCases.
std::string block(const std::string& one, const std::string& two, const std::string& a,
                  const std::string& b) {
  // The name is padded to 32: 1.TXT has 5 characters and gets 27 stars, a name of 32 or more gets
  // none. The size is tested before the subtraction, which is unsigned and would wrap for a longer
  // name.
  std::string stars = one.size() < 32 ? std::string(32 - one.size(), '*') : "";
  return "***** " + one + " " + stars + "\n" + a + "***** " + two + "\n" + b +
         "***************************************\n";
}

struct Case {
  const char* name;
  std::vector<const char*> args;
  std::string one, two;  // contents of the files named 1.txt / 2.txt (or their .bin twins)
  std::string output;
  int status;
};

// By default the header ends its line right behind the names. The text runs with /C pass a rest
// that puts the remark about case on the same line.
std::string textHeader(const char* rest = "\n") {
  return std::string("Text comparison of 1.TXT and 2.TXT") + rest;
}
const std::string kBinHeader = "Binary comparison of 1.BIN and 2.BIN\n";
const std::string kStars27 = std::string(27, '*');

// Text is compared in pieces: a line with its LF, or 1023 characters of a longer one. Each piece
// counts as a line for /N, so 1023 x and an LF are pieces 1 and 2, and the z behind them is 3.
// What plays no part in comparing, a CR or the text behind a Ctrl-Z or zero byte, still counts in
// the length remark: a CR LF file of 6 bytes is longer than an LF one of 4.
std::vector<Case> textCases() {
  return {
      {"equal files",
       {"1.txt", "2.txt"},
       "a\nb\n",
       "a\nb\n",
       textHeader() + "No differences encountered.",
       0},
      {"empty files", {"1.txt", "2.txt"}, "", "", textHeader() + "No differences encountered.", 0},
      {"both begin with Ctrl-Z",
       {"1.txt", "2.txt"},
       "\x1a"
       "a\n",
       "\x1a"
       "b\n",
       textHeader() + "No differences encountered.",
       0},
      {"numbered block",
       {"/N", "1.txt", "2.txt"},
       "alpha\nbeta\ngamma\n",
       "alpha\nbeta\nGamma\n",
       textHeader() + "***** 1.TXT " + kStars27 + "\n3: gamma\n***** 2.TXT\n3: Gamma\n" + kClosing +
           "1 difference encountered.",
       1},
      {"unnumbered block",
       {"1.txt", "2.txt"},
       "x\ny\n",
       "x\nY\n",
       textHeader() + block("1.TXT", "2.TXT", "y\n", "Y\n") + "1 difference encountered.",
       1},
      {"case ignored",
       {"/c", "1.txt", "2.txt"},
       "abc\nx[\n",
       "ABC\nX[\n",
       textHeader("     Without case sensitivity.\n") + "No differences encountered.",
       0},
      {"case ignored only for a to z",
       {"/C", "1.txt", "2.txt"},
       "[\n\x82\n",
       "{\n\x90\n",
       textHeader("     Without case sensitivity.\n") + block("1.TXT", "2.TXT", "[\n", "{\n") +
           block("1.TXT", "2.TXT", "\x82\n", "\x90\n") + "2 differences encountered.",
       2},
      {"CR LF against LF",
       {"1.txt", "2.txt"},
       "a\r\nb\r\n",
       "a\nb\n",
       textHeader() + "1.TXT longer than 2.TXT.\nNo differences encountered.",
       0},
      {"lone CR",
       {"1.txt", "2.txt"},
       "a\rb\n",
       "ab\n",
       textHeader() + "1.TXT longer than 2.TXT.\nNo differences encountered.",
       0},
      {"Ctrl-Z hides the rest but it counts in the length",
       {"1.txt", "2.txt"},
       "abc\x1a"
       "def\n",
       "abc",
       textHeader() + "1.TXT longer than 2.TXT.\nNo differences encountered.",
       0},
      {"last line without LF",
       {"/n", "1.txt", "2.txt"},
       "a\nb",
       "a\nb\n",
       textHeader() + "***** 1.TXT " + kStars27 + "\n2: b***** 2.TXT\n2: b\n" + kClosing +
           "2.TXT longer than 1.TXT.\n1 difference encountered.",
       1},
      {"last line without LF in the second",
       {"1.txt", "2.txt"},
       "a\n",
       "a",
       textHeader() + "***** 1.TXT " + kStars27 + "\na\n***** 2.TXT\na" + kClosing +
           "1.TXT longer than 2.TXT.\n1 difference encountered.",
       1},
      {"second has more lines",
       {"1.txt", "2.txt"},
       "a\n",
       "a\nb\nc\n",
       textHeader() + "2.TXT longer than 1.TXT.\nNo differences encountered.",
       0},
      {"first has more lines",
       {"1.txt", "2.txt"},
       "a\nb\n",
       "a\n",
       textHeader() + "1.TXT longer than 2.TXT.\nNo differences encountered.",
       0},
      {"text after a zero byte plays no part",
       {"1.txt", "2.txt"},
       std::string("a\0x\n", 4),
       std::string("a\0y\n", 4),
       textHeader() + "No differences encountered.",
       0},
      {"piece written up to its zero byte",
       {"1.txt", "2.txt"},
       std::string("a\0x\n", 4),
       "b\n",
       textHeader() + "***** 1.TXT " + kStars27 + "\na***** 2.TXT\nb\n" + kClosing +
           "1.TXT longer than 2.TXT.\n1 difference encountered.",
       1},
      {"line of 1023: two pairs",
       {"/N", "1.txt", "2.txt"},
       std::string(1023, 'x') + "\nz\n",
       std::string(1023, 'x') + "\nZ\n",
       textHeader() + "***** 1.TXT " + kStars27 + "\n3: z\n***** 2.TXT\n3: Z\n" + kClosing +
           "1 difference encountered.",
       1},
      {"long line differs piece by piece",
       {"/N", "1.txt", "2.txt"},
       std::string(1023, 'a') + std::string(1023, 'b') + "c\nd\n",
       std::string(1023, 'A') + std::string(1023, 'b') + "C\nD\n",
       textHeader() + "***** 1.TXT " + kStars27 + "\n1: " + std::string(1023, 'a') +
           "***** 2.TXT\n1: " + std::string(1023, 'A') + kClosing + "***** 1.TXT " + kStars27 +
           "\n3: c\n***** 2.TXT\n3: C\n" + kClosing + "***** 1.TXT " + kStars27 +
           "\n4: d\n***** 2.TXT\n4: D\n" + kClosing + "3 differences encountered.",
       3},
      {"254 differences",
       {"1.txt", "2.txt"},
       lines(254, "a"),
       lines(254, "b"),
       textHeader() +
           [] {
             std::string s;
             // 254 is one below the 255 where the tally stops, so the message still gives the
             // number and the status equals it. The loop makes one block a pair, a1 against b1 up
             // to a254 against b254.
             for (int i = 1; i <= 254; ++i)
               s += block("1.TXT", "2.TXT", "a" + std::to_string(i) + "\n",
                          "b" + std::to_string(i) + "\n");
             return s;
           }() +
           "254 differences encountered.",
       254},
  };
}

TEST(TextComparison, GoldenRuns) {
  for (const Case& c : textCases()) {
    MemoryFileSystem fs;
    fs.add("1.txt", c.one);
    fs.add("2.txt", c.two);
    Outcome r = run(fs, c.args);
    EXPECT_EQ(r.output, c.output) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
  }
}

// The report and the tally part ways here: 300 blocks are written, the status stops at 255, and
// the message then says Differences encountered without a number.
TEST(TextComparison, ThreeHundredDifferencesAreAllShownAndCountedTo255) {
  MemoryFileSystem fs;
  fs.add("1.txt", lines(300, "a"));
  fs.add("2.txt", lines(300, "b"));
  Outcome r = run(fs, {"/n", "1.txt", "2.txt"});
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.output.find("300: b300\n" + kClosing + "Differences encountered."),
            std::string::npos);
  size_t blocks = 0;
  for (size_t at = r.output.find(kClosing); at != std::string::npos;
       at = r.output.find(kClosing, at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 300u);
}

TEST(TextComparison, FillerStarsPadTheFirstNameTo32) {
  const std::pair<size_t, size_t> cases[] = {{31, 1}, {32, 0}, {40, 0}, {5, 27}};
  for (auto [length, stars] : cases) {
    std::string name(length, 'n');
    MemoryFileSystem fs;
    fs.add(name, "a\n");
    fs.add("b", "b\n");
    Outcome r = run(fs, {name.c_str(), "b"});
    std::string upper(length, 'N');
    // The blank behind the first name is written even where no star follows it, and the second
    // name gets neither blank nor stars.
    EXPECT_EQ(r.output, "Text comparison of " + upper + " and B\n***** " + upper + " " +
                            std::string(stars, '*') + "\na\n***** B\nb\n" + kClosing +
                            "1 difference encountered.");
  }
}

TEST(TextComparison, PipeLengthIsCountedByReadingItToTheEnd) {
  MemoryFileSystem fs;
  fs.add("1.txt", "a\n");
  // The fields are the contents, the most bytes a read gives, the byte count at which reads fail
  // (-1: they do not) and whether the source states a size. Without one the pipe's length has to
  // be counted from its reads, here of 7 bytes at most; it holds 100006 bytes against 2.
  fs.files["pipe"] = {"a\r\nb\r\n" + std::string(100000, 'z'), 7, -1, false};
  EXPECT_EQ(run(fs, {"1.txt", "pipe"}).output,
            "Text comparison of 1.TXT and PIPE\nPIPE longer than 1.TXT.\n"
            "No differences encountered.");
  fs.files["pipe"] = {"a\r\n", 1, -1, false};
  EXPECT_EQ(run(fs, {"pipe", "1.txt"}).output,
            "Text comparison of PIPE and 1.TXT\nPIPE longer than 1.TXT.\n"
            "No differences encountered.");
  fs.files["pipe"] = {"a\n", 1, -1, false};
  EXPECT_EQ(run(fs, {"pipe", "1.txt"}).output,
            "Text comparison of PIPE and 1.TXT\nNo differences encountered.");
}

std::vector<Case> binaryCases() {
  // 65536 bytes are 64 whole blocks of 1024. In the last case the changed bytes lie at 0, at 65536
  // + 1, which is 00010001, and at 65536 + 2 + 65534 = 131072, which is 00020000: an offset counts
  // from the start of the file, not of a block.
  const std::string k64(65536, 'q');
  return {
      {"equal", {"1.bin", "2.bin"}, "abc", "abc", kBinHeader + "No differences encountered.", 0},
      {"empty", {"1.bin", "2.bin"}, "", "", kBinHeader + "No differences encountered.", 0},
      {"second longer, equal common part",
       {"1.bin", "2.bin"},
       std::string(100, 'x'),
       std::string(200, 'x'),
       kBinHeader + "2.BIN longer than 1.BIN.\nNo differences encountered.",
       0},
      {"first longer",
       {"1.bin", "2.bin"},
       "abcd",
       "abc",
       kBinHeader + "1.BIN longer than 2.BIN.\nNo differences encountered.",
       0},
      {"empty first",
       {"1.bin", "2.bin"},
       "",
       "z",
       kBinHeader + "2.BIN longer than 1.BIN.\nNo differences encountered.",
       0},
      {"00 against FF",
       {"1.bin", "2.bin"},
       std::string(1, '\0'),
       "\xff",
       kBinHeader + "00000000: 00 FF\n1 difference encountered.",
       1},
      {"byte values",
       {"1.bin", "2.bin"},
       "\x0a\x80\x7f\x10",
       "\xff\x01\x80\x10",
       kBinHeader + "00000000: 0A FF\n00000001: 80 01\n00000002: 7F 80\n3 differences encountered.",
       3},
      {"offset 1024",
       {"1.bin", "2.bin"},
       std::string(1024, 'a') + "b",
       std::string(1024, 'a') + "c",
       kBinHeader + "00000400: 62 63\n1 difference encountered.",
       1},
      {"text switches draw warnings",
       {"/C", "/N", "/N", "1.bin", "2.bin"},
       "ab",
       "aB",
       "Case sensitivity can only be turned off for ASCII comparisons.\n"
       "Line numbers are only displayed for ASCII comparisons.\n" +
           kBinHeader + "00000001: 62 42\n1 difference encountered.",
       1},
      {"/B on text names",
       {"/B", "1.txt", "2.txt"},
       "ab",
       "aB",
       "Binary comparison of 1.TXT and 2.TXT\n00000001: 62 42\n1 difference encountered.",
       1},
      {"/L keeps binary names in text",
       {"/L", "1.bin", "2.bin"},
       "ab",
       "aB",
       "Text comparison of 1.BIN and 2.BIN\n" + block("1.BIN", "2.BIN", "ab", "aB") +
           "1 difference encountered.",
       1},
      {"lengths a multiple of the block",
       {"1.bin", "2.bin"},
       k64 + k64,
       k64 + k64,
       kBinHeader + "No differences encountered.",
       0},
      {"first ends on a block boundary",
       {"1.bin", "2.bin"},
       k64,
       k64 + "r" + k64,
       kBinHeader + "2.BIN longer than 1.BIN.\nNo differences encountered.",
       0},
      {"differences around block boundaries",
       {"1.bin", "2.bin"},
       k64 + "ab" + k64.substr(2) + "c",
       "p" + k64.substr(1) + "aB" + k64.substr(2) + "C",
       kBinHeader + "00000000: 71 70\n00010001: 62 42\n00020000: 63 43\n"
                    "3 differences encountered.",
       3},
  };
}

TEST(BinaryComparison, GoldenRuns) {
  // How much one read may give: what is asked for, a little less than a block, or 3 bytes. A short
  // read is not the end of a file, so the output must be the same for the three.
  for (size_t maxRead : {SIZE_MAX, size_t{1000}, size_t{3}}) {
    for (const Case& c : binaryCases()) {
      MemoryFileSystem fs;
      for (const char* name : {"1.bin", "1.txt"}) fs.files[name] = {c.one, maxRead};
      for (const char* name : {"2.bin", "2.txt"}) fs.files[name] = {c.two, maxRead};
      Outcome r = run(fs, c.args);
      EXPECT_EQ(r.output, c.output) << c.name << " reading " << maxRead;
      EXPECT_EQ(r.status, c.status) << c.name;
    }
  }
}

TEST(BinaryComparison, EveryDifferingByteHasItsLineAndTheTallyStopsAt255) {
  MemoryFileSystem fs;
  fs.add("1.bin", std::string(70000, 'a'));
  fs.add("2.bin", std::string(70000, 'b'));
  Outcome r = run(fs, {"1.bin", "2.bin"});
  EXPECT_EQ(r.status, 255);
  // A line is 16 bytes: 8 digits, a colon and a blank, two digits, a blank, two digits and the LF.
  // So 70000 lines are 1120000 bytes between the header and the message.
  EXPECT_EQ(r.output.size(), kBinHeader.size() + 70000 * 16 + strlen("Differences encountered."));
  EXPECT_NE(r.output.find("\n0001116F: 61 62\nDifferences encountered."), std::string::npos);
}

// The header is written before the files are opened, so it precedes an open failure too. A failure
// gives status 1, the same as one counted difference; only the text tells them apart.
TEST(Failures, OpenAndReadFailuresAreReported) {
  const struct {
    const char* name;
    std::vector<const char*> args;
    std::string output;
  } cases[] = {
      {"first is a folder",
       {"dir", "1.txt"},
       "Text comparison of DIR and 1.TXT\nCan't open DIR for reading.\n\nCan't open file!"},
      {"second is a folder",
       {"1.txt", "dir"},
       "Text comparison of 1.TXT and DIR\nCan't open DIR for reading.\n\nCan't open file!"},
      {"binary, second is a folder",
       {"/b", "1.txt", "dir"},
       "Binary comparison of 1.TXT and DIR\nCan't open DIR for reading.\n\nCan't open file!"},
      {"text, first fails after a difference",
       {"bad", "1.txt"},
       "Text comparison of BAD and 1.TXT\n" + block("BAD", "1.TXT", "x\n", "a\n") +
           "Can't read BAD.\n\nCan't read file!"},
      {"text, second fails after a difference",
       {"/n", "1.txt", "bad"},
       "Text comparison of 1.TXT and BAD\n***** 1.TXT " + kStars27 + "\n1: a\n***** BAD\n1: x\n" +
           kClosing + "Can't read BAD.\n\nCan't read file!"},
      {"binary, first fails to read",
       {"/b", "bad", "1.txt"},
       "Binary comparison of BAD and 1.TXT\nCan't read BAD.\n\nCan't read file!"},
      {"binary, second fails to read",
       {"/b", "1.txt", "bad"},
       "Binary comparison of 1.TXT and BAD\nCan't read BAD.\n\nCan't read file!"},
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    fs.directories.insert("dir");
    fs.add("1.txt", "a\nb\n");
    // 4 bytes, a byte a read, failing once 3 are delivered: x and its LF make a whole line, and y
    // is left without its end. So text mode shows the first pair before it fails, while binary
    // mode is still filling its first block and has compared nothing.
    fs.files["bad"] = {"x\ny\n", 1, 3};
    Outcome r = run(fs, c.args);
    EXPECT_EQ(r.output, c.output) << c.name;
    EXPECT_EQ(r.status, 1) << c.name;
  }
}

TEST(BinaryComparison, ChunksAnswerAsALoopOverBlocksWould) {
  std::mt19937 rng(20261223);
  // Gives 0 to n, both included. The seed above is fixed, so a failing round comes back on the
  // next run.
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % (n + 1)); };
  for (int round = 0; round < 3000; ++round) {
    MemoryFileSystem::File f[2];
    for (auto& file : f) {
      // About half of the files have a length from 0 to 9000, the others a whole number of blocks
      // from 0 to 8, where the last full block does not yet show the end. The zero bytes make both
      // files alike before the changes below.
      size_t len = pick(1) ? pick(9000) : 1024 * pick(8);
      file.data.assign(len, '\0');
      file.maxRead = 1 + pick(3000);
      // Two files in three fail somewhere: mostly at a byte from 0 to the length itself, where the
      // read that would find the end fails instead, and one time in four on the edge of a block.
      if (pick(2))
        file.failAt = static_cast<long long>(pick(3) ? pick(len) : 1024 * pick(len / 1024));
    }
    // Up to 6 bytes of the first file get a value from 1 to 255, so they differ from the zero at
    // that place in the second, if it reaches that far. An empty file is left alone: its size less
    // 1 would wrap.
    for (size_t i = 0, n = pick(6); i < n && !f[0].data.empty(); ++i)
      f[0].data[pick(f[0].data.size() - 1)] = static_cast<char>(1 + pick(254));
    ModelRun expected = modelBinaryRun(f[0].data, f[1].data, "1.bin", "2.bin", false, false,
                                       f[0].failAt, f[1].failAt);
    // 2500: a buffer that is no whole number of blocks, of which the reader takes two blocks.
    for (size_t chunk : {1024, 2500, 3072, 65536}) {
      // Files, read a chunk at a time, and pipes, read as far as the comparison stands.
      for (int pipes = 0; pipes < 4; ++pipes) {
        MemoryFileSystem fs;
        fs.files["1.bin"] = f[0];
        fs.files["2.bin"] = f[1];
        // Bit 0 of pipes takes the size from the first file, bit 1 from the second: 0 is two
        // files, 3 is two pipes.
        fs.files["1.bin"].withSize = (pipes & 1) == 0;
        fs.files["2.bin"].withSize = (pipes & 2) == 0;
        Outcome r = runInMemory(fs, {"duet", "1.bin", "2.bin"}, TestBuffers(chunk));
        ASSERT_EQ(r.output, expected.output)
            << "round " << round << ", chunk " << chunk << ", pipes " << pipes << ", lengths "
            << f[0].data.size() << " " << f[1].data.size() << ", fail at " << f[0].failAt << " "
            << f[1].failAt;
        ASSERT_EQ(r.status, expected.status);
      }
    }
  }
}

// Sources that stall: a read where one stalls would wait for ever, and is counted instead. A
// pipe that has sent its first bytes and stalls, against a file that ends before them, is
// never read where it stalls, in either mode and in either place: the comparison has ended, and
// the pipe is the longer whatever it may still send. Where the comparison needs more of it,
// it is read there (and here seen to end).
TEST(Comparison, AStalledSourceIsReadOnlyWhereTheComparisonNeedsIt) {
  const std::string zeros(1024, '\0');
  std::string linesFirst, linesSecond;
  for (char digit = '0'; digit <= '9'; ++digit) {
    linesFirst += std::string("0000000") + digit + ": 00 3" + digit + "\n";
    linesSecond += std::string("0000000") + digit + ": 3" + digit + " 00\n";
  }
  const struct {
    std::vector<const char*> args;
    std::string file;  // the file against the pipe
    std::string output;
    // How many reads may come where the pipe stalls. 10 bytes of file against the 1024 sent settle
    // the matter with none; 1024 or 1025 bytes of file leave it open until the pipe is read once
    // more.
    int stalls;
  } cases[] = {
      {{"/b", "pipe", "ten"},
       "0123456789",
       "Binary comparison of PIPE and TEN\n" + linesFirst +
           "PIPE longer than TEN.\n10 differences encountered.",
       0},
      {{"/b", "ten", "pipe"},
       "0123456789",
       "Binary comparison of TEN and PIPE\n" + linesSecond +
           "PIPE longer than TEN.\n10 differences encountered.",
       0},
      {{"pipe", "ten"},
       "0123456789",
       "Text comparison of PIPE and TEN\n***** PIPE " + std::string(28, '*') +
           "\n***** TEN\n0123456789" + kClosing +
           "PIPE longer than TEN.\n1 difference encountered.",
       0},
      {{"ten", "pipe"},
       "0123456789",
       "Text comparison of TEN and PIPE\n***** TEN " + std::string(29, '*') +
           "\n0123456789***** PIPE\n" + kClosing +
           "PIPE longer than TEN.\n1 difference encountered.",
       0},
      // The pipe's first 1024 zero bytes against as many: its length is known only at its end.
      {{"ten", "pipe"}, zeros, "Text comparison of TEN and PIPE\nNo differences encountered.", 1},
      {{"/b", "pipe", "ten"},
       zeros + "x",
       "Binary comparison of PIPE and TEN\nTEN longer than PIPE.\nNo differences encountered.",
       1},
  };
  for (const auto& c : cases) {
    for (size_t maxRead : {SIZE_MAX, size_t{100}}) {
      MemoryFileSystem fs;
      fs.files["pipe"] = {zeros + "never sent", maxRead, -1, false};
      fs.files["pipe"].stallAt = 1024;
      fs.add("ten", c.file);
      Outcome r = run(fs, c.args);
      std::string what =
          std::string(c.args[0]) + " " + c.args[1] + ", reads of " + std::to_string(maxRead);
      EXPECT_EQ(r.output, c.output) << what;
      EXPECT_EQ(fs.stalls, c.stalls) << what;
    }
  }
}

// A terminal that has sent two lines and stays open, against a file of the first: the text
// comparison ends at the file's end, and the terminal keeps the size it states (0), for reading
// on may never end. Its own stated size serves too.
TEST(TextComparison, ATerminalKeepsTheSizeItStates) {
  const struct {
    std::vector<const char*> args;
    // The size the terminal gives for itself, -1 when the case sets none. 6 is the length of alpha
    // and its LF, as long as the file, so no length remark follows.
    long long stated;
    std::string output;
  } cases[] = {
      {{"tty", "one.txt"},
       -1,
       "Text comparison of TTY and ONE.TXT\nONE.TXT longer than TTY.\nNo differences encountered."},
      {{"one.txt", "tty"},
       -1,
       "Text comparison of ONE.TXT and TTY\nONE.TXT longer than TTY.\nNo differences encountered."},
      {{"tty", "one.txt"}, 6, "Text comparison of TTY and ONE.TXT\nNo differences encountered."},
  };
  for (size_t maxRead : {size_t{6}, SIZE_MAX}) {  // a line a read, or what it holds
    for (const auto& c : cases) {
      MemoryFileSystem fs;
      // Two lines of 6 and 5 bytes, 11 together. An unlimited read can bring both at once, yet the
      // terminal must still come out as the shorter by the size it states: what was delivered does
      // not enter the remark.
      fs.files["tty"] = {"alpha\nmore\n", maxRead, -1, true, c.stated, true, 11};
      fs.add("one.txt", "alpha\n");
      Outcome r = run(fs, c.args);
      EXPECT_EQ(r.output, c.output) << c.args[0] << " " << c.args[1] << " " << c.stated;
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(fs.stalls, 0) << c.args[0] << " " << c.args[1] << " " << c.stated;
    }
  }
}

// Two pipes' lengths are read on, the one that has sent less first, until one is known to be
// the longer or both have ended.
TEST(TextComparison, PipesAreReadOnUntilTheLongerIsKnown) {
  MemoryFileSystem fs;
  // p2 ends at 902 bytes. By then p1 has given its first line and a piece of 1023, 1025 bytes, and
  // is known to be the longer, so it must not be read as far as 3000, where it stalls.
  fs.files["p1"] = {"a\n" + std::string(5000, 'z'), 1000, -1, false};
  fs.files["p1"].stallAt = 3000;
  fs.files["p2"] = {"a\n" + std::string(900, 'y'), 100, -1, false};
  Outcome r = run(fs, {"p1", "p2"});
  EXPECT_EQ(r.output, "Text comparison of P1 and P2\n***** P1 " + std::string(30, '*') + "\n" +
                          std::string(1023, 'z') + "***** P2\n" + std::string(900, 'y') + kClosing +
                          "P1 longer than P2.\n1 difference encountered.");
  EXPECT_EQ(fs.stalls, 0);
}

TEST(Comparison, OneStreamNamedTwiceIsComparedWithItselfUnread) {
  for (const char* mode : {"/l", "/b"}) {
    MemoryFileSystem fs;
    fs.files["tty"] = {"abc\n", 1, 2, false};  // would fail if it were read
    fs.streams.insert("tty");
    Outcome r = run(fs, {mode, "tty", "tty"});
    EXPECT_EQ(r.output, std::string(mode[1] == 'b' ? "Binary" : "Text") +
                            " comparison of TTY and TTY\nNo differences encountered.");
    EXPECT_EQ(r.status, 0);
  }
}

// A source that may wait, read through: what standard output had received at each of its reads.
class WatchedSource : public ByteSource {
 public:
  WatchedSource(ByteSource& inner, const StringSink& sink, std::vector<std::string>& seen)
      : inner_(inner), sink_(sink), seen_(seen) {}
  virtual ~WatchedSource() = default;
  // The sink's text is noted before the read is passed on, so the entry shows what had gone out by
  // the time the program began to wait. Bytes still in the writer's buffer are not in it. The read
  // that finds the end makes an entry too.
  long long read(char* buf, size_t n) override {
    seen_.push_back(sink_.text);
    return inner_.read(buf, n);
  }
  long long size() override { return inner_.size(); }
  bool mayWait() override { return inner_.mayWait(); }
  bool mayNeverEnd() override { return inner_.mayNeverEnd(); }
  ByteSource& inner() { return inner_; }

 private:
  ByteSource& inner_;
  const StringSink& sink_;
  std::vector<std::string>& seen_;
};

// Files in memory whose sources that may wait (those without a size) are watched.
class WatchedFiles : public MemoryFileSystem {
 public:
  // The run's writer must be built on this sink, or the watchers see nothing go out; so the tests
  // below call duetMain with a writer of their own.
  StringSink sink;
  std::vector<std::string> seen;
  std::vector<std::string> atOpen;  // what had gone out at each open

  // The sink is noted before the base class opens anything. A failed open gives null, which goes
  // back as it is, like a source that does not wait; any other is wrapped, and the program gets
  // the watcher in its place.
  ByteSource* open(const char* path, int slot) override {
    atOpen.push_back(sink.text);
    ByteSource* source = MemoryFileSystem::open(path, slot);
    if (!source || !source->mayWait()) return source;
    watched_[slot] = std::make_unique<WatchedSource>(*source, sink, seen);
    return watched_[slot].get();
  }
  // The program hands back the pointer that open gave it, which for a pipe is the watcher, unknown
  // to the base class. So the source inside is closed first and the watcher dropped after, for it
  // is what leads to that source. A pointer that matches no watcher goes to the base class
  // directly.
  void close(ByteSource* source) override {
    for (auto& w : watched_) {
      if (w.get() != source) continue;
      MemoryFileSystem::close(&w->inner());
      w.reset();
      return;
    }
    MemoryFileSystem::close(source);
  }

 private:
  // One for each slot of open, so slot must be 0 or 1. The watcher is owned here, the source
  // inside it is not.
  std::unique_ptr<WatchedSource> watched_[2];
};

// Before each read of a source that may wait (a pipe), what the report holds so far has gone
// out: the header at the first read, a block as soon as the next read comes. Binary mode
// compares whole blocks, so while the first block fills only the header has gone out. A
// regular file's reads never flush.
TEST(Comparison, ASourceThatMayWaitIsReadAfterTheReportSoFarHasGoneOut) {
  const std::string text = "Text comparison of PIPE and FILE\n";
  const std::string block =
      text + "***** PIPE " + std::string(28, '*') + "\n2: BETA!\n***** FILE\n2: beta!\n" + kClosing;
  const std::string binary = "Binary comparison of PIPE and FILE\n";
  const struct {
    const char* mode;
    std::vector<std::string> seen;  // at each read of the pipe
  } cases[] = {
      {"/n", {text, text, block, block}},
      {"/b", {binary, binary, binary, binary}},
  };
  for (const auto& c : cases) {
    WatchedFiles fs;
    fs.files["pipe"] = {"alpha\nBETA!\ngamma\n", 6, -1, false};
    fs.add("file", "alpha\nbeta!\ngamma\n");
    std::vector<const char*> args = {"duet", c.mode, "pipe", "file"};
    TestBuffers buffers;
    {
      Writer out(fs.sink, buffers.ws.output, buffers.ws.outputSize);
      duetMain(static_cast<int>(args.size()), args.data(), fs, out, buffers.ws);
    }
    EXPECT_EQ(fs.seen, c.seen) << c.mode;
  }
}

// Binary mode compares the blocks that both sides hold as they come: a difference line has
// gone out before the pipe's next block is read. And the open of a source that may wait (a
// FIFO waits for its writer) comes after the header has gone out; a file's open flushes
// nothing.
TEST(Comparison, WhatWasFoundGoesOutBeforeAWait) {
  // 3000 bytes come as reads of 1024, 1024 and 952 and one that finds the end, four entries. The
  // difference at offset 5 lies in the first block, so its line is out from the second read on.
  std::string one(3000, 'a'), two = one;
  two[5] = 'B';
  const std::string header = "Binary comparison of PIPE and FILE\n";
  const std::string line = header + "00000005: 61 42\n";
  WatchedFiles fs;
  fs.files["pipe"] = {one, 1024, -1, false};
  fs.add("file", two);
  std::vector<const char*> args = {"duet", "/b", "pipe", "file"};
  TestBuffers buffers;
  {
    Writer out(fs.sink, buffers.ws.output, buffers.ws.outputSize);
    duetMain(static_cast<int>(args.size()), args.data(), fs, out, buffers.ws);
  }
  EXPECT_EQ(fs.seen, (std::vector<std::string>{header, line, line, line}));
  EXPECT_EQ(fs.atOpen, (std::vector<std::string>{header, header}));
  for (const char* mode : {"/b", "/l"}) {
    WatchedFiles files;
    files.add("1.txt", "a\n");
    files.files["fifo"] = {"a\n", SIZE_MAX, -1, false};
    files.add("2.txt", "a\n");
    for (auto names : {std::pair{"1.txt", "fifo"}, std::pair{"1.txt", "2.txt"}}) {
      // Both pairs of names share files and its sink, so the notes and text of the pair before are
      // dropped. That pair's writer has already sent its rest, when it went out of scope at the
      // end of the loop's body.
      files.atOpen.clear();
      files.sink.text.clear();
      std::vector<const char*> argv = {"duet", mode, names.first, names.second};
      Writer out(files.sink, buffers.ws.output, buffers.ws.outputSize);
      duetMain(static_cast<int>(argv.size()), argv.data(), files, out, buffers.ws);
      std::string shown =
          std::string(names.second) == "fifo"
              ? std::string(mode[1] == 'b' ? "Binary" : "Text") + " comparison of 1.TXT and FIFO\n"
              : "";
      EXPECT_EQ(files.atOpen, (std::vector<std::string>{"", shown})) << mode << " " << names.second;
    }
  }
}

// A tally kept from the first run would make the second report 2 differences and give status 2.
TEST(Runs, TwoRunsInOneProcessDoNotShareState) {
  MemoryFileSystem fs;
  fs.add("1.txt", "a\n");
  fs.add("2.txt", "b\n");
  Outcome first = run(fs, {"1.txt", "2.txt"});
  Outcome second = run(fs, {"1.txt", "2.txt"});
  EXPECT_EQ(first.output, second.output);
  EXPECT_EQ(second.status, 1);
}

}  // namespace

namespace {

TEST(BinaryComparison, OffsetsPast4GiBTakeTheDigitsTheyNeed) {
  StringSink sink;
  TestBuffers buffers;
  {
    // The writer ends with the inner block, and its destructor flushes; without that the lines
    // would still be in its buffer when the sink is read below.
    Writer out(sink, buffers.ws.output, buffers.ws.outputSize);
    // The offset has at least 8 digits and grows as needed: 8, then 9, then 16, the most that 64
    // bits can take. Calling the function directly spares the test a file of more than 4 GiB.
    writeDifferenceLine(0xFFFFFFFF, 0x00, 0xFF, out);
    writeDifferenceLine(0x100000010, 0x00, 0x01, out);
    writeDifferenceLine(0xFEDCBA9876543210, 0xAB, 0x0C, out);
  }
  EXPECT_EQ(sink.text, "FFFFFFFF: 00 FF\n100000010: 00 01\nFEDCBA9876543210: AB 0C\n");
}

}  // namespace
