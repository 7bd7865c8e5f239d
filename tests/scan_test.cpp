// The scans under the comparisons: every form that the build links gives the same answer, the
// one the model gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "golden_text.h"
#include "scan/tally.h"
#include "scan_form_list.h"
#if defined(__x86_64__) || defined(__i386__)
#include "scan/x86_processor.h"
#endif
#if defined(__riscv)
#include "scan/riscv_processor.h"
#endif
#if defined(__s390x__)
#include <sys/auxv.h>

#include "scan/s390x_processor.h"
#endif
#include "text_model.h"

namespace {

std::string repeatChar(char c, size_t n) {
  return std::string(n, c);
}

std::string randomLine(std::mt19937& rng) {
  static const size_t kLengths[] = {0,   1,   40,   62,   63,   64,   126,  127,  128,
                                    255, 256, 1021, 1022, 1023, 1024, 1500, 2046, 5000};
  size_t len = kLengths[rng() % (sizeof kLengths / sizeof kLengths[0])];
  // Lines without CR, with a CR now and then, and zero bytes only.
  const char* alphabet = rng() % 3 == 0 ? "abcXYZ\r\0 " : rng() % 4 == 0 ? "\0" : "abcXYZ 09";
  size_t letters = alphabet[1] == '\0' ? 1 : 9;
  std::string line;
  for (size_t i = 0; i < len; ++i) line += alphabet[rng() % letters];
  return line;
}

// Mostly equal texts: lines of many lengths, ended in LF or CR LF on either side, a case change,
// a Ctrl-Z or a byte changed now and then.
void makePair(std::mt19937& rng, std::string& a, std::string& b) {
  a.clear();
  b.clear();
  int crLf = static_cast<int>(rng() % 4);  // 0: LF both, 1: CR LF in a, 2: in b, 3: line by line
  while (a.size() < 12000) {
    std::string line = randomLine(rng);
    bool crA = crLf == 1 || (crLf == 3 && rng() % 2), crB = crLf == 2 || (crLf == 3 && rng() % 2);
    a += line + (crA ? "\r\n" : "\n");
    b += line + (crB ? "\r\n" : "\n");
  }
  if (rng() % 2) b[rng() % b.size()] ^= 0x20;
  if (rng() % 4 == 0) b[rng() % b.size()] = 'q';
  if (rng() % 8 == 0) a[rng() % a.size()] = '\x1a';
  if (rng() % 8 == 0) b[rng() % b.size()] = '\x1a';
  // A line end spoiled on one side: the byte behind a CR, or a CR put before a line's last byte.
  if (rng() % 4 == 0) {
    std::string& s = rng() % 2 ? a : b;
    size_t at = s.find('\n', rng() % s.size());
    if (at != std::string::npos) {
      if (rng() % 2)
        s[at] = 'q';
      else if (at > 0)
        s[at - 1] = '\r';
    }
  }
}

// The skip is sound when the bytes it took hold exactly the pieces it counted, the same on both
// sides, and those are the pieces that the whole texts begin with.
void expectSound(const std::string& a, const std::string& b, bool fold, const SameRun& run,
                 int round) {
  std::vector<std::string> takenA = modelPieces(a.substr(0, run.one));
  std::vector<std::string> takenB = modelPieces(b.substr(0, run.two));
  // Only the whole texts' first pieces are looked at.
  std::vector<std::string> wholeA = modelPieces(a, run.pieces), wholeB = modelPieces(b, run.pieces);
  ASSERT_EQ(takenA.size(), run.pieces) << round;
  ASSERT_EQ(takenB.size(), run.pieces) << round;
  for (size_t i = 0; i < run.pieces; ++i) {
    ASSERT_EQ(takenA[i], wholeA[i]) << round << " piece " << i << " is not whole";
    ASSERT_EQ(takenB[i], wholeB[i]) << round << " piece " << i << " is not whole";
    ASSERT_TRUE(modelSame(takenA[i], takenB[i], fold)) << round << " piece " << i;
  }
}

// How much of a text the buffer holds: all of it, a random part, or a part that ends just
// behind a CR or an LF, where a line end is cut in two.
size_t window(std::mt19937& rng, const std::string& s) {
  switch (rng() % 4) {
    case 0:
      return rng() % (s.size() + 1);
    case 1: {
      size_t at = s.find_first_of("\r\n", rng() % s.size());
      return at == std::string::npos ? s.size() : at + 1;
    }
    default:
      return s.size();
  }
}

TEST(SamePieces, EveryFormAgreesAndIsSound) {
  std::mt19937 rng(7);
  std::string a, b;
  std::vector<ScanForm> all = linkedScanForms();
  for (int round = 0; round < 3000; ++round) {
    makePair(rng, a, b);
    bool fold = rng() % 2;
    size_t sizeA = window(rng, a), sizeB = window(rng, b);
    // Buffers of just that size, so that a sanitizer sees any read behind them.
    std::vector<char> bufA(a.begin(), a.begin() + sizeA), bufB(b.begin(), b.begin() + sizeB);
    const ScanForm* last = nullptr;
    SameRun lastRun{0, 0, 0};
    for (const ScanForm& form : all) {
      SameRun run = form.samePieces(bufA.data(), sizeA, bufB.data(), sizeB, fold);
      ASSERT_LE(run.one, sizeA) << form.name;
      ASSERT_LE(run.two, sizeB) << form.name;
      SCOPED_TRACE(form.name);
      expectSound(a.substr(0, sizeA), b.substr(0, sizeB), fold, run, round);
      if (last && last->stretch == form.stretch && last->crLfWidth == form.crLfWidth) {
        ASSERT_EQ(run.one, lastRun.one) << form.name << " " << round;
        ASSERT_EQ(run.two, lastRun.two) << form.name << " " << round;
        ASSERT_EQ(run.pieces, lastRun.pieces) << form.name << " " << round;
      }
      last = &form;
      lastRun = run;
    }
  }
}

// The skip for a comparison without numbers may leave its pieces uncounted: what it takes is
// sound all the same, whole pieces, the same on both sides, those the texts begin with, however
// long their lines (the uncounted skips take lines of any length up to the last LF), on every
// form.
TEST(SamePieces, UncountedTakesWholePiecesOfTheSameBytes) {
  std::mt19937 rng(11);
  std::string a, b;
  const std::vector<ScanForm> forms = linkedScanForms();
  for (int round = 0; round < 3000; ++round) {
    makePair(rng, a, b);
    if (round % 3 == 0) {  // lines far longer than a piece, the same on both sides
      std::string longLines = repeatChar('x', 3000) + "\n" + repeatChar('y', 1023) + "\nz\n";
      a = longLines + a;
      b = longLines + b;
    }
    bool fold = rng() % 2;
    size_t sizeA = window(rng, a), sizeB = window(rng, b);
    std::vector<char> bufA(a.begin(), a.begin() + sizeA), bufB(b.begin(), b.begin() + sizeB);
    std::vector<std::string> wholeA = modelPieces(a.substr(0, sizeA));
    std::vector<std::string> wholeB = modelPieces(b.substr(0, sizeB));
    for (const ScanForm& form : forms) {
      SCOPED_TRACE(form.name);
      SameRun run = form.samePiecesUncounted(bufA.data(), sizeA, bufB.data(), sizeB, fold);
      ASSERT_LE(run.one, sizeA);
      ASSERT_LE(run.two, sizeB);
      std::vector<std::string> takenA = modelPieces(a.substr(0, run.one));
      std::vector<std::string> takenB = modelPieces(b.substr(0, run.two));
      ASSERT_EQ(takenA.size(), takenB.size()) << round;
      if (run.pieces != 0) {
        ASSERT_EQ(takenA.size(), run.pieces) << round;
      }
      for (size_t i = 0; i < takenA.size(); ++i) {
        ASSERT_EQ(takenA[i], wholeA[i]) << round << " piece " << i << " is not whole";
        ASSERT_EQ(takenB[i], wholeB[i]) << round << " piece " << i << " is not whole";
        ASSERT_TRUE(modelSame(takenA[i], takenB[i], fold)) << round << " piece " << i;
      }
      // Never less than the lines the counted skip takes, where those end in LF.
      SameRun counted = form.samePieces(bufA.data(), sizeA, bufB.data(), sizeB, fold);
      if (counted.one > 0 && a[counted.one - 1] == '\n' && counted.one == counted.two) {
        ASSERT_GE(run.one, counted.one) << round;
      }
    }
  }
}

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

struct SkipCase {
  std::string name, a, b;
  SameRun expected;
};

// The skip of form on each case, with fold as given, in buffers of exactly the cases' sizes:
// just the expected run, and a sound one. The skip that may leave its pieces uncounted takes a
// sound run too, and where the expected one ends in an LF, at least as much.
template <typename Cases>
void expectSkips(const ScanForm& form, const Cases& cases, bool fold = false) {
  for (const SkipCase& c : cases) {
    std::vector<char> a(c.a.begin(), c.a.end()), b(c.b.begin(), c.b.end());
    SameRun run = form.samePieces(a.data(), a.size(), b.data(), b.size(), fold);
    EXPECT_EQ(run.one, c.expected.one) << form.name << ": " << c.name;
    EXPECT_EQ(run.two, c.expected.two) << form.name << ": " << c.name;
    EXPECT_EQ(run.pieces, c.expected.pieces) << form.name << ": " << c.name;
    SCOPED_TRACE(form.name);
    SCOPED_TRACE(c.name);
    expectSound(c.a, c.b, fold, run, 0);
    SameRun lines = form.samePiecesUncounted(a.data(), a.size(), b.data(), b.size(), fold);
    if (lines.pieces == 0) lines.pieces = modelPieces(c.a.substr(0, lines.one)).size();
    SCOPED_TRACE("uncounted");
    expectSound(c.a, c.b, fold, lines, 0);
    if (c.expected.one > 0 && c.a[c.expected.one - 1] == '\n') {
      EXPECT_GE(lines.one, c.expected.one) << form.name << " uncounted: " << c.name;
    }
    // A Ctrl-Z ends the text: nothing behind it is taken.
    EXPECT_LE(lines.one, std::min(c.a.find('\x1a'), c.a.size())) << form.name << ": " << c.name;
    EXPECT_LE(lines.two, std::min(c.b.find('\x1a'), c.b.size())) << form.name << ": " << c.name;
  }
}

TEST(SamePieces, TakesWholePiecesOfEveryShape) {
  std::string line = "line of text\n";  // 13 bytes
  std::string longLine = std::string(5000, 'x') + "\n";
  std::string tailOne(300, '1'), tailTwo(300, '2');
  const SkipCase cases[] = {
      // 100 lines, 1300 bytes: only whole stretches of 64 are looked at, and the last LF in the
      // first 1280 bytes ends line 98.
      {"equal short lines", repeat(line, 100), repeat(line, 100), {1274, 1274, 98}},
      {"zero bytes: a piece every 1023",
       std::string(5000, '\0'),
       std::string(5000, '\0'),
       {4092, 4092, 4}},
      {"a line of 5000: four pieces of 1023, the rest waits for its LF",
       longLine + longLine,
       longLine + longLine,
       {5001 + 4 * 1023, 5001 + 4 * 1023, 5 + 4}},
      {"1023 characters and an LF: the LF is a piece of its own",
       repeat(std::string(1023, 'y') + "\n", 4),
       repeat(std::string(1023, 'y') + "\n", 4),
       {4096, 4096, 8}},
      // Behind the lines, texts that differ: enough bytes for the scan to look at.
      {"CR LF against LF",
       repeat("ab\r\n", 300) + tailOne,
       repeat("ab\n", 300) + tailTwo,
       {1200, 900, 300}},
      {"LF against CR LF",
       repeat("ab\n", 300) + tailOne,
       repeat("ab\r\n", 300) + tailTwo,
       {900, 1200, 300}},
      {"CR LF against LF in lines of 100",
       repeat(std::string(100, 'z') + "\r\n", 20) + tailOne,
       repeat(std::string(100, 'z') + "\n", 20) + tailTwo,
       {20 * 102, 20 * 101, 20}},
      {"CR LF against LF in lines of 900",
       repeat(std::string(900, 'z') + "\r\n", 5) + tailOne,
       repeat(std::string(900, 'z') + "\n", 5) + tailTwo,
       {5 * 902, 5 * 901, 5}},
      // The CR side ends between the CR and the LF of its last line, which is not taken.
      {"CR LF against LF, lines of 63, cut behind a CR",
       repeat(std::string(63, 'z') + "\r\n", 5).substr(0, 5 * 65 - 1),
       repeat(std::string(63, 'z') + "\n", 5) + tailTwo,
       {4 * 65, 4 * 64, 4}},
      {"CR LF against LF, lines of 127, cut behind a CR",
       repeat(std::string(127, 'z') + "\r\n", 5).substr(0, 5 * 129 - 1),
       repeat(std::string(127, 'z') + "\n", 5) + tailTwo,
       {4 * 129, 4 * 128, 4}},
      {"LF against CR LF, lines of 128, cut behind a CR",
       repeat(std::string(128, 'z') + "\n", 5) + tailOne,
       repeat(std::string(128, 'z') + "\r\n", 5).substr(0, 5 * 130 - 1),
       {4 * 129, 4 * 130, 4}},
      {"CR LF against LF, then equal CR LF",
       repeat("ab\r\n", 50) + repeat("cd\r\n", 50) + tailOne,
       repeat("ab\n", 50) + repeat("cd\r\n", 50) + tailTwo,
       {400, 350, 100}},
      // A CR inside a long line moves where its pieces end: the skip leaves such a piece to the
      // reader.
      {"a CR in a long line",
       std::string(700, 'c') + "\r" + std::string(2000, 'c'),
       std::string(700, 'c') + "\r" + std::string(2000, 'c'),
       {0, 0, 0}},
      {"a Ctrl-Z ends what is taken",
       repeat(line, 10) + "\x1a" + repeat(line, 10),
       repeat(line, 10) + "\x1a" + repeat(line, 10),
       {130, 130, 10}},
      {"a difference in the first line",
       "abc\n" + repeat(line, 10),
       "abd\n" + repeat(line, 10),
       {0, 0, 0}},
  };
  for (const ScanForm& form : linkedScanForms()) expectSkips(form, cases);
}

// Where the texts part behind lines near the length that ends a piece, or near the end of the
// last whole stretch: the sizes at which a skip by lines gives way to the whole loop.
TEST(SamePieces, TakesThePiecesBeforeWhereTheTextsPart) {
  auto line = [](size_t n) { return std::string(n, 'y') + "\n"; };
  std::string tailOne = "q" + std::string(100, 't'), tailTwo = "r" + std::string(100, 't');
  std::string ab = repeat("ab\n", 21);  // 63 bytes
  const SkipCase cases[] = {
      {"a line of 1021", line(1021) + tailOne, line(1021) + tailTwo, {1022, 1022, 1}},
      {"a line of 1022", line(1022) + tailOne, line(1022) + tailTwo, {1023, 1023, 1}},
      {"a line of 1023: a piece, and its LF another",
       line(1023) + tailOne,
       line(1023) + tailTwo,
       {1024, 1024, 2}},
      {"1022 characters, then the texts part",
       std::string(1022, 'y') + tailOne,
       std::string(1022, 'y') + tailTwo,
       {0, 0, 0}},
      {"1023 characters, then the texts part",
       std::string(1023, 'y') + tailOne,
       std::string(1023, 'y') + tailTwo,
       {1023, 1023, 1}},
      {"the texts part at the last byte of the last whole stretch",
       ab + "q",
       ab + "r",
       {63, 63, 21}},
      {"the texts part behind the last whole stretch", ab + "aq", ab + "ar", {63, 63, 21}},
      {"a CR where the texts part",
       line(40) + "\rx" + tailOne,
       line(40) + "x" + tailTwo,
       {41, 41, 1}},
      {"the texts part at an LF in the first stretch",
       "abc\nx" + tailOne,
       "abcQx" + tailTwo,
       {0, 0, 0}},
      {"a Ctrl-Z before they part",
       line(40) + "\x1a" + tailOne,
       line(40) + "\x1a" + tailTwo,
       {41, 41, 1}},
  };
  for (const ScanForm& form : linkedScanForms()) expectSkips(form, cases);
}

TEST(FindSpecial, FindsTheFirstLfCrCtrlZOrZeroByte) {
  for (const ScanForm& form : linkedScanForms()) {
    std::string s(100, 'x');
    s[70] = '\t';  // below Ctrl-Z, but ordinary
    s[71] = '\x1b';
    for (char special : {'\n', '\r', '\x1a', '\0'}) {
      for (size_t at : {0, 3, 4, 7, 8, 15, 16, 90, 99}) {
        std::string t = s;
        t[at] = special;
        t[at < 99 ? at + 1 : 0] = at < 99 ? '\n' : 'x';  // a second one behind it
        std::vector<char> buf(t.begin(), t.end());       // exactly its size
        const char* end = buf.data() + buf.size();
        EXPECT_EQ(form.findSpecial(buf.data(), end) - buf.data(), static_cast<long>(at))
            << form.name << " " << int(special) << " at " << at;
        EXPECT_EQ(form.findSpecial(buf.data(), buf.data() + at) - buf.data(), static_cast<long>(at))
            << form.name;
      }
    }
    std::vector<char> plain(s.begin(), s.end());
    EXPECT_EQ(form.findSpecial(plain.data(), plain.data() + plain.size()) - plain.data(), 100)
        << form.name;
  }
}

// Only LF, CR, Ctrl-Z and the zero byte stop findSpecial, and only the first three findBreak:
// every byte value, in a text long enough for whole vectors and in one shorter than any.
TEST(FindSpecial, StopsAtNoOtherByteValue) {
  for (const ScanForm& form : linkedScanForms()) {
    for (size_t size : {40, 9}) {
      for (int v = 0; v < 256; ++v) {
        std::vector<char> t(size, 'x');
        t[size / 2] = static_cast<char>(v);
        const char* end = t.data() + t.size();
        bool isBreak = v == '\n' || v == '\r' || v == 0x1a;
        long expected = isBreak || v == 0 ? static_cast<long>(size / 2) : static_cast<long>(size);
        EXPECT_EQ(form.findSpecial(t.data(), end) - t.data(), expected) << form.name << " " << v;
        expected = isBreak ? static_cast<long>(size / 2) : static_cast<long>(size);
        EXPECT_EQ(form.findBreak(t.data(), end) - t.data(), expected) << form.name << " " << v;
      }
    }
  }
}

TEST(FindBreak, PassesZeroBytesAndFindsTheFirstLfCrOrCtrlZ) {
  for (const ScanForm& form : linkedScanForms()) {
    std::string s(100, '\0');
    for (char special : {'\n', '\r', '\x1a'}) {
      for (size_t at : {0, 3, 4, 7, 8, 15, 16, 90, 99}) {
        std::vector<char> t(s.begin(), s.end());
        t[at] = special;
        EXPECT_EQ(form.findBreak(t.data(), t.data() + t.size()) - t.data(), static_cast<long>(at))
            << form.name << " " << int(special) << " at " << at;
      }
    }
    std::vector<char> zeros(s.begin(), s.end());
    EXPECT_EQ(form.findBreak(zeros.data(), zeros.data() + zeros.size()) - zeros.data(), 100)
        << form.name;
  }
}

TEST(DifferingBytes, SetsTheBitOfEachByteThatDiffers) {
  const std::vector<size_t> cases[] = {{}, {0}, {31}, {3, 4}, {0, 7, 8, 15, 16, 30, 31}};
  for (const ScanForm& form : linkedScanForms()) {
    for (const std::vector<size_t>& differ : cases) {
      std::vector<unsigned char> a(kDiffBytes, 'a'), b(kDiffBytes, 'a');
      uint32_t expected = 0;
      for (size_t at : differ) {
        b[at] = at % 2 ? 0x80 : 'b';  // a high bit too
        expected |= uint32_t{1} << at;
      }
      EXPECT_EQ(form.differingBytes(a.data(), b.data()), expected) << form.name;
    }
  }
}

}  // namespace

namespace {

// A text of n bytes: c repeated, then the given end.
std::string filled(size_t n, char c, const std::string& end) {
  return std::string(n - end.size(), c) + end;
}

// Cases where a block of the skip begins or ends (four stretches; blocks are tried from the
// first stretch on): a piece that ends by its length at a block's end, a CR as a block's last
// byte, a line end split between two blocks.
TEST(SamePieces, TakesWholePiecesAtBlockEdges) {
  for (const ScanForm& form : linkedScanForms()) {
    const size_t s = form.stretch, block = 4 * s;
    const std::string tailOne(300, '1'), tailTwo(300, '2');
    // A line whose LF begins the first block, then a piece that ends by its length where a
    // block and the buffer end.
    std::string byLength = filled(s + 1, 'y', "\n") + std::string(1023, 'x');
    // A block whose last LF is its last byte but one, and whose last byte is a CR: the piece
    // in progress holds a CR, so it may not be ended by its length.
    std::string crLast = filled(s + block, 'a', "\n\r") + std::string(1100, 'b') + "\n";
    // A CR LF split between two blocks, then lines that end at a stretch's end.
    std::string split = filled(s + block, 'a', "\r") + filled(block, 'c', "\n");
    const SkipCase cases[] = {
        {"a piece ends by its length at a block's end",
         byLength,
         byLength,
         {s + 1024, s + 1024, 2}},
        {"a CR as a block's last byte",
         crLast + tailOne,
         crLast + tailTwo,
         {s + block - 1, s + block - 1, 1}},
        {"a CR LF split between two blocks", split, split, {split.size(), split.size(), 1}},
        {"CR CR LF at a block's end",
         filled(s + block, 'd', "\r\r\n") + tailOne,
         filled(s + block, 'd', "\r\r\n") + tailTwo,
         {s + block, s + block, 1}},
        {"a CR before a Ctrl-Z at a block's end",
         filled(s + block, 'e', "\n\r\x1a"),
         filled(s + block, 'e', "\n\r\x1a"),
         {s + block - 2, s + block - 2, 1}},
        {"CR LF against LF split between two blocks",
         filled(s + block, 'f', "\r") + "\n" + tailOne,
         filled(s + block, 'f', "\n") + tailTwo,
         {s + block + 1, s + block, 1}},
    };
    expectSkips(form, cases);
  }
}

}  // namespace

namespace {

// Every form on the cases, with fold as given (expectSkips).
void expectRuns(const std::vector<SkipCase>& cases, bool fold) {
  for (const ScanForm& form : linkedScanForms()) expectSkips(form, cases, fold);
}

// Lines of the given lengths, made of letters, each ended by end.
std::string linesOf(const std::vector<size_t>& lengths, const std::string& end) {
  std::string out;
  for (size_t i = 0; i < lengths.size(); ++i) {
    for (size_t k = 0; k < lengths[i]; ++k) out += static_cast<char>('a' + (i + k) % 26);
    out += end;
  }
  return out;
}

size_t total(const std::vector<size_t>& lengths) {
  size_t n = 0;
  for (size_t l : lengths) n += l;
  return n;
}

// CR LF lines against the same LF lines, taken 32 bytes of the LF side at a time: lines of every
// length from 0 to 100 put the CR and the LF at every place of a vector (a CR as its last byte,
// a CR LF split between two), vectors with none to many LFs, lines near 1023 characters, and
// the things that stop such a run: a difference, a Ctrl-Z, a lone CR, CR CR LF.
TEST(SamePieces, TakesCrLfLinesAgainstLfLinesAVectorAtATime) {
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  std::vector<SkipCase> cases;
  for (size_t length = 0; length <= 100; ++length) {
    std::vector<size_t> lengths(40, length);
    size_t n = total(lengths);
    cases.push_back({"lines of " + std::to_string(length),
                     linesOf(lengths, "\r\n") + tailOne,
                     linesOf(lengths, "\n") + tailTwo,
                     {n + 80, n + 40, 40}});
    cases.push_back({"LF against CR LF, lines of " + std::to_string(length),
                     linesOf(lengths, "\n") + tailOne,
                     linesOf(lengths, "\r\n") + tailTwo,
                     {n + 40, n + 80, 40}});
  }
  std::vector<size_t> mixed;  // lengths 0 to 99, in an order that mixes short and long lines
  for (size_t i = 0; i < 400; ++i) mixed.push_back(i * 37 % 100 / (i % 3 + 1));
  size_t mixedSize = total(mixed);
  cases.push_back({"mixed lines",
                   linesOf(mixed, "\r\n") + tailOne,
                   linesOf(mixed, "\n") + tailTwo,
                   {mixedSize + 800, mixedSize + 400, 400}});
  for (size_t length : {1020, 1021, 1022, 1023, 1024, 2046, 2047}) {
    // A line of 1023 characters or more is two pieces or more, taken the other way.
    std::vector<size_t> lengths = {10, length, 30, length, 5};
    size_t pieces = 0;
    for (size_t l : lengths) pieces += l / 1023 + 1;
    cases.push_back({"lines around 1023: " + std::to_string(length),
                     linesOf(lengths, "\r\n") + tailOne,
                     linesOf(lengths, "\n") + tailTwo,
                     {total(lengths) + 10, total(lengths) + 5, pieces}});
  }
  std::string many = linesOf(std::vector<size_t>(200, 20), "\r\n");
  std::string manyLf = linesOf(std::vector<size_t>(200, 20), "\n");
  // What stops the run stands in line 150 (its start: 149 lines of 21 or 22 bytes), in its
  // third byte.
  auto spoil = [](std::string s, size_t at, const std::string& with) {
    return s.replace(at, 1, with);
  };
  const size_t at = 149 * 22 + 2, atLf = 149 * 21 + 2;
  cases.push_back({"a difference", many, spoil(manyLf, atLf, "#"), {at - 2, atLf - 2, 149}});
  cases.push_back({"a Ctrl-Z on both sides",
                   spoil(many, at, "\x1a"),
                   spoil(manyLf, atLf, "\x1a"),
                   {at - 2, atLf - 2, 149}});
  cases.push_back({"a CR before a Ctrl-Z",
                   spoil(many, at, "\r\x1a"),
                   spoil(manyLf, atLf, "\x1a"),
                   {at - 2, atLf - 2, 149}});
  cases.push_back(
      {"a lone CR", spoil(many, at, "\r"), spoil(manyLf, atLf, ""), {at - 2, atLf - 2, 149}});
  cases.push_back(
      {"CR CR LF", spoil(many, 149 * 22 + 20, "\r\r"), manyLf, {at - 2, atLf - 2, 149}});
  // A line that ends in CR LF on both sides is taken in step, and the lines behind it as before.
  cases.push_back({"CR LF on both sides",
                   many + tailOne,
                   spoil(manyLf, 149 * 21 + 20, "\r\n") + tailTwo,
                   {4400, 4201, 200}});
  // The CR of a CR LF changed: in lines of 20, and in lines of one character, many to a vector.
  cases.push_back(
      {"a CR LF's CR changed", spoil(many, 149 * 22 + 20, "#"), manyLf, {at - 2, atLf - 2, 149}});
  std::string ones = linesOf(std::vector<size_t>(200, 1), "\r\n");
  cases.push_back({"a CR LF's CR changed, lines of one character",
                   spoil(ones, 150 * 3 + 1, "#"),
                   linesOf(std::vector<size_t>(200, 1), "\n"),
                   {150 * 3, 150 * 2, 150}});
  // 32 empty lines in one vector of the LF side, then lines of two LFs, then of three.
  std::vector<size_t> dense(64, 0);
  for (size_t i = 0; i < 64; ++i) dense.push_back(i % 3 == 0 ? 14 : 0);
  for (size_t i = 0; i < 64; ++i) dense.push_back(i % 2 == 0 ? 9 : 1);
  size_t denseSize = total(dense);
  cases.push_back({"many LFs in a vector",
                   linesOf(dense, "\r\n") + tailOne,
                   linesOf(dense, "\n") + tailTwo,
                   {denseSize + 2 * dense.size(), denseSize + dense.size(), dense.size()}});
  expectRuns(cases, false);
}

// What stops a run of CR LF lines against LF lines, in each of the vectors that are taken in one
// go (on the CR LF side four of 64 bytes, or 32 bytes of the LF side): in each of 26 lines of 20
// characters in a row (572 bytes of the CR LF side, over two such blocks), in its first, eighth
// and last character and in its CR. The run stops at the start of that line. An LF without CR on
// the CR LF side stops no run: that line is the same on both sides.
TEST(SamePieces, StopsCrLfLinesAtEveryPlaceOfAVector) {
  const std::string many = linesOf(std::vector<size_t>(200, 20), "\r\n");
  const std::string manyLf = linesOf(std::vector<size_t>(200, 20), "\n");
  auto spoil = [](std::string s, size_t at, const std::string& with) {
    return s.replace(at, 1, with);
  };
  std::vector<SkipCase> cases;
  for (size_t line = 100; line < 126; ++line) {
    const size_t start = line * 22, startLf = line * 21;
    const SameRun stop = {start, startLf, line};
    const std::string where = " in line " + std::to_string(line);
    for (size_t at : {0, 7, 19}) {
      const std::string there = where + ", character " + std::to_string(at);
      cases.push_back({"a difference" + there, many, spoil(manyLf, startLf + at, "#"), stop});
      cases.push_back({"a Ctrl-Z on both sides" + there, spoil(many, start + at, "\x1a"),
                       spoil(manyLf, startLf + at, "\x1a"), stop});
      cases.push_back({"a lone CR" + there, spoil(many, start + at, "\r"),
                       spoil(manyLf, startLf + at, ""), stop});
    }
    cases.push_back({"a CR LF's CR changed" + where, spoil(many, start + 20, "#"), manyLf, stop});
    cases.push_back({"an LF without CR" + where,
                     spoil(many, start + 20, "") + std::string(300, '1'),
                     manyLf + std::string(300, '2'),
                     {many.size() - 1, manyLf.size(), 200}});
  }
  expectRuns(cases, false);
}

// CR LF lines against LF lines placed against the halves of the 64-byte vectors in which a form
// drops the CRs (AVX-512's compress; AVX2's blends, where the pieces go uncounted, which take
// four CRs and more another way): 0 to 5 CRs in a 32-byte half, a CR as the last byte of a
// half and of the vector (its LF the next one's first byte), a CR LF
// across the two halves, CRs in both halves, and a vector that begins with a CR. Each layout
// of line lengths is taken whole, and stops at the start of the line where a difference is put
// in it, in its first character or its CR LF's CR (made a letter); the texts start at an offset
// from 0 to 7 so that the vectors fall at every place of those lines, and at every distance from
// a 64-bit word's alignment (where words load only from aligned addresses).
TEST(SamePieces, DropsTheCrsOfEveryLayoutOfAVector) {
  const std::vector<std::vector<size_t>> layouts = {
      {30, 31, 40},         // CRs at 30 and 63 of the 64 bytes: the last of a half, of the vector
      {29, 32, 40},         // a CR at 31, its LF at 32: across the halves
      {62, 20},             // a CR at 62, its LF at 63
      {63, 20},             // a CR as the vector's last byte, its LF the next one's first
      {0, 0, 0, 5, 60},     // three CRs in the first half
      {2, 2, 2, 2, 2, 60},  // five
      {10, 10, 10, 10, 10, 10, 10},  // three in each half
      {40, 1, 1, 1, 40},             // three in the second half
      {14, 14, 40},                  // two in the first half, one in the second
      {5, 40, 5, 40}};
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  std::vector<SkipCase> cases;
  for (const std::vector<size_t>& layout : layouts) {
    for (size_t from = 0; from < 8; ++from) {
      std::vector<size_t> lengths(20, 7);
      lengths.push_back(from);
      for (int round = 0; round < 8; ++round)
        lengths.insert(lengths.end(), layout.begin(), layout.end());
      const std::string crs = linesOf(lengths, "\r\n"), lfs = linesOf(lengths, "\n");
      const std::string name = "layout " + std::to_string(layout[0]) + "," +
                               std::to_string(layout[1]) + " from " + std::to_string(from);
      cases.push_back(
          {name, crs + tailOne, lfs + tailTwo, {crs.size(), lfs.size(), lengths.size()}});
      cases.push_back({"LF against CR LF, " + name,
                       lfs + tailOne,
                       crs + tailTwo,
                       {lfs.size(), crs.size(), lengths.size()}});
      // Differences in the lines of the fifth round of the layout.
      size_t start = 0, startLf = 0, line = 0;
      for (; line < 21 + 4 * layout.size(); ++line) {
        start += lengths[line] + 2;
        startLf += lengths[line] + 1;
      }
      for (size_t k = 0; k < layout.size(); ++k, ++line) {
        const SameRun stop = {start, startLf, line};
        const std::string where = name + ", line " + std::to_string(line);
        if (lengths[line] > 0) {
          std::string lfsChanged = lfs;
          lfsChanged[startLf] = '#';
          cases.push_back({"a difference in " + where, crs + tailOne, lfsChanged + tailTwo, stop});
        }
        std::string crsChanged = crs;
        crsChanged[start + lengths[line]] = 'x';
        cases.push_back({"a CR changed in " + where, crsChanged + tailOne, lfs + tailTwo, stop});
        start += lengths[line] + 2;
        startLf += lengths[line] + 1;
      }
    }
  }
  expectRuns(cases, false);
  expectRuns(cases, true);
}

// A Ctrl-Z at the same place on both sides of CR LF lines against LF lines, in a vector of the
// LF side that holds no LF, one, two or many: lines of 0 to 70 characters, the Ctrl-Z in the
// first, a middle or the last character of each of 40 lines in a row (for empty lines, a line
// of a Ctrl-Z alone), so that it stands at every place of a vector. The run stops at the start
// of that line.
TEST(SamePieces, StopsCrLfLinesAtACtrlZOnBothSidesWhateverLfsTheVectorHolds) {
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  std::vector<SkipCase> cases;
  for (size_t length : {0, 1, 2, 3, 5, 9, 14, 20, 31, 40, 70}) {
    std::vector<size_t> lengths(200, length);
    const std::string many = linesOf(lengths, "\r\n"), manyLf = linesOf(lengths, "\n");
    for (size_t line = 60; line < 100; ++line) {
      const size_t start = line * (length + 2), startLf = line * (length + 1);
      std::vector<size_t> places = {0, length / 2, length - 1};
      if (length == 0) places = {0};
      for (size_t at : places) {
        std::string a = many, b = manyLf;
        if (length == 0) {
          a.insert(start, "\x1a");
          b.insert(startLf, "\x1a");
        } else {
          a[start + at] = '\x1a';
          b[startLf + at] = '\x1a';
        }
        cases.push_back({"lines of " + std::to_string(length) + ", a Ctrl-Z in line " +
                             std::to_string(line) + ", character " + std::to_string(at),
                         a + tailOne,
                         b + tailTwo,
                         {start, startLf, line}});
      }
    }
  }
  expectRuns(cases, false);
  expectRuns(cases, true);
}

// CR LF lines against LF lines where the first 16 bytes of a vector of the LF side hold 0 to 16
// LFs, its last ones, and the other 16 none or 16 (NEON takes a vector as two halves of 16
// bytes, the second's matches as far on as the first's LFs put them, up to 32 bytes), and
// something stops the run at each of its 32 bytes: a difference or a Ctrl-Z on both sides in a
// character, or the CR of a CR LF made a letter. Three vectors of lines come before it, each
// ending with an LF. The run stops at the start of the line where the stop is, and without one
// takes every line.
TEST(SamePieces, StopsCrLfLinesInEitherHalfOfAVectorWhateverLfsItsHalvesHold) {
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  std::vector<SkipCase> cases;
  for (size_t first = 0; first <= 16; ++first) {
    for (size_t second : {0, 16}) {
      // The vector begins at byte 107 of the LF side, behind lines of 10, 31, 31 and 31, with a
      // line of 16 - first characters (16 or 40 where there are no LFs in its first half), and
      // empty lines for the rest of its LFs; lines of 40 and 20 follow.
      size_t lfs = first + second;
      std::vector<size_t> lengths = {10, 31, 31, 31, first > 0 ? 16 - first : second > 0 ? 16 : 40};
      for (size_t k = 1; k < lfs; ++k) lengths.push_back(0);
      for (size_t length : {40, 20, 20, 20, 20}) lengths.push_back(length);
      const std::string crText = linesOf(lengths, "\r\n"), lfText = linesOf(lengths, "\n");
      const std::string name =
          std::to_string(first) + " and " + std::to_string(second) + " LFs in its halves";
      cases.push_back({name,
                       crText + tailOne,
                       lfText + tailTwo,
                       {crText.size(), lfText.size(), lengths.size()}});
      size_t line = 0, start = 0, startLf = 0;  // the line that holds byte p of the vector
      for (size_t p = 0; p < 32; ++p) {
        const size_t atLf = 107 + p;
        while (startLf + lengths[line] < atLf) {
          start += lengths[line] + 2;
          startLf += lengths[line] + 1;
          ++line;
        }
        const SameRun stop = {start, startLf, line};
        const std::string where = name + ", byte " + std::to_string(p);
        const size_t at = start + (atLf - startLf);  // its place on the CR LF side
        std::string crChanged = crText, lfChanged = lfText;
        if (lfText[atLf] == '\n') {
          crChanged[at] = 'x';
          cases.push_back({"a CR changed, " + where, crChanged + tailOne, lfText + tailTwo, stop});
          continue;
        }
        lfChanged[atLf] = '#';
        cases.push_back({"a difference, " + where, crText + tailOne, lfChanged + tailTwo, stop});
        lfChanged[atLf] = '\x1a';
        crChanged[at] = '\x1a';
        cases.push_back(
            {"a Ctrl-Z on both sides, " + where, crChanged + tailOne, lfChanged + tailTwo, stop});
      }
    }
  }
  expectRuns(cases, false);
  expectRuns(cases, true);
}

// With case folded, the same letters in either case are the same, in CR LF against LF lines
// too; bytes 0x20 apart that are not both letters are not, wherever they stand: in the first
// stretch, or deep in a run of blocks.
TEST(SamePieces, FoldsOnlyTheCaseOfLetters) {
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  std::vector<size_t> lengths(100, 50);
  std::string lower = linesOf(lengths, "\n");
  std::string upper = lower;
  for (size_t i = 0; i < upper.size(); i += 3) upper[i] = static_cast<char>(upper[i] - 0x20);
  std::string upperCrLf = withCrLf(upper);
  std::vector<SkipCase> cases = {
      {"letters in either case", lower + tailOne, upper + tailTwo, {5100, 5100, 100}},
      {"letters in either case, CR LF against LF",
       upperCrLf + tailOne,
       lower + tailTwo,
       {5200, 5100, 100}},
  };
  // Pairs 0x20 apart: the letters' neighbours, a control character, and bytes above 0x7f.
  const char* pairs[][2] = {{"@", "`"},       {"[", "{"},      {"Z", "z"},  {"A", "a"},
                            {"]", "}"},       {"^", "~"},      {"\r", "-"}, {"\x01", "!"},
                            {"\xc1", "\xe1"}, {"\xda", "\xfa"}};
  for (size_t line : {0, 70}) {
    for (const auto& pair : pairs) {
      bool letters = pair[0][0] == 'Z' || pair[0][0] == 'A';
      size_t at = line * 51 + 20;
      std::string a = lower, b = lower;
      a.replace(at, 1, pair[0]);
      b.replace(at, 1, pair[1]);
      std::string name = std::string("0x") + "0123456789abcdef"[(pair[0][0] >> 4) & 15] +
                         "0123456789abcdef"[pair[0][0] & 15] + " in line " + std::to_string(line);
      SameRun expected = letters ? SameRun{5100, 5100, 100} : SameRun{line * 51, line * 51, line};
      cases.push_back({name, a + tailOne, b + tailTwo, expected});
    }
  }
  expectRuns(cases, true);
}

// With case folded, a byte against the byte 0x20 apart from it, for every byte value that is
// no LF, CR or Ctrl-Z either way: the same only for the letters, in the first stretch, deep in
// a run of blocks, and in CR LF lines against LF lines.
TEST(SamePieces, FoldsEveryByteValueAgainstTheOne0x20Apart) {
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  // Lines 0 and 70 of 100, and line 120 of 250, past the first 4 KiB, where a form with a long
  // block takes it.
  const std::string text = linesOf(std::vector<size_t>(100, 50), "\n"), crLfText = withCrLf(text);
  const std::string longText = linesOf(std::vector<size_t>(250, 50), "\n");
  auto special = [](int c) { return c == '\n' || c == '\r' || c == 0x1a; };
  std::vector<SkipCase> cases;
  for (int x = 0; x < 256; ++x) {
    const int y = x ^ 0x20;
    if (special(x) || special(y)) continue;
    const bool letter = (x | 0x20) >= 'a' && (x | 0x20) <= 'z';
    const std::string name = "byte " + std::to_string(x) + " against " + std::to_string(y);
    for (size_t line : {0, 70, 120}) {
      const bool deep = line >= 100;
      const size_t lines = deep ? 250 : 100;
      std::string a = deep ? longText : text, b = a, c = crLfText;
      a[line * 51 + 20] = static_cast<char>(x);
      b[line * 51 + 20] = static_cast<char>(y);
      const std::string where = " in line " + std::to_string(line);
      cases.push_back(
          {name + where, a + tailOne, b + tailTwo,
           letter ? SameRun{lines * 51, lines * 51, lines} : SameRun{line * 51, line * 51, line}});
      if (deep) continue;
      c[line * 52 + 20] = static_cast<char>(x);
      cases.push_back({name + where + ", CR LF against LF", c + tailOne, b + tailTwo,
                       letter ? SameRun{5200, 5100, 100} : SameRun{line * 52, line * 51, line}});
    }
  }
  expectRuns(cases, true);
}

// Every byte value but LF, CR and Ctrl-Z is an ordinary character in CR LF lines against LF lines
// too, with case folded or not: as each line's first and last character (just after an LF, just
// before a CR) and in its middle, at every place of a word as the lines go on; and it differs
// from a byte 0x40 apart there. The bytes from 0x9B up pass a two-step filter for those below
// 0x1B, and 0x0B and 0x0C one for an LF or a CR just before them.
TEST(SamePieces, PassesEveryOtherByteValueInCrLfLines) {
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  const std::string text = linesOf(std::vector<size_t>(100, 50), "\n");
  auto special = [](int c) { return c == '\n' || c == '\r' || c == 0x1a; };
  std::vector<SkipCase> cases;
  for (int x = 0; x < 256; ++x) {
    if (special(x)) continue;
    std::string lfs = text;
    for (size_t line = 0; line < 100; ++line)
      for (size_t at : {0, 23, 49}) lfs[line * 51 + at] = static_cast<char>(x);
    const std::string name = "byte " + std::to_string(x) + ", CR LF against LF";
    cases.push_back({name, withCrLf(lfs) + tailOne, lfs + tailTwo, {5200, 5100, 100}});
    std::string changed = lfs;
    const int y = special(x ^ 0x40) ? x ^ 0x41 : x ^ 0x40;
    changed[60 * 51 + 23] = static_cast<char>(y);
    cases.push_back({name + ", against " + std::to_string(y) + " in line 60",
                     withCrLf(lfs) + tailOne,
                     changed + tailTwo,
                     {60 * 52, 60 * 51, 60}});
  }
  expectRuns(cases, false);
  expectRuns(cases, true);
}

// Every byte value but LF, CR and Ctrl-Z is an ordinary character, in a block and in a stretch,
// with case folded or not; LFs are counted wherever they stand in a block: one in each 16th
// byte, or every byte an LF; a CR in each 16th byte is no Ctrl-Z, and a Ctrl-Z among them is.
TEST(SamePieces, CountsLfsAndPassesEveryOtherByteInABlock) {
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  std::string every;
  for (int i = 0; i < 4000; ++i) {
    char c = static_cast<char>(i % 256);
    if (c == '\n' || c == '\r' || c == '\x1a') c = 'x';
    every += i % 100 == 99 ? '\n' : c;
  }
  const std::string sixteenths = repeat(std::string(15, 's') + "\n", 300);
  const std::string empty(1000, '\n');
  const std::string crs = repeat(std::string(14, 'c') + "\r\n", 300);
  std::string ctrlZ = crs;
  ctrlZ[200 * 16 + 14] = '\x1a';
  std::vector<SkipCase> cases = {
      {"every byte value", every + tailOne, every + tailTwo, {4000, 4000, 40}},
      {"an LF in each 16th byte", sixteenths + tailOne, sixteenths + tailTwo, {4800, 4800, 300}},
      {"empty lines", empty + tailOne, empty + tailTwo, {1000, 1000, 1000}},
      {"a CR in each 16th byte", crs + tailOne, crs + tailTwo, {4800, 4800, 300}},
      {"a CR in each 16th byte but a Ctrl-Z", ctrlZ, ctrlZ, {3200, 3200, 200}},
  };
  expectRuns(cases, false);
  expectRuns(cases, true);
}

// A block that holds a CR and a Ctrl-Z, or either: the Ctrl-Z ends what is taken, the CR alone
// does not.
TEST(SamePieces, TellsACrFromACtrlZInABlock) {
  std::vector<size_t> lengths(100, 50);
  std::string text = linesOf(lengths, "\n");
  auto with = [&](size_t at, char c) {
    std::string s = text;
    s[at] = c;
    return s;
  };
  std::string crAndCtrlZ = with(60 * 51 + 10, '\r');
  crAndCtrlZ[60 * 51 + 30] = '\x1a';
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  // Past the first 4 KiB, where a form with a long block takes it.
  const std::string longText = linesOf(std::vector<size_t>(250, 50), "\n");
  std::string deepCtrlZ = longText;
  deepCtrlZ[120 * 51 + 30] = '\x1a';
  std::vector<SkipCase> cases = {
      {"a Ctrl-Z", with(60 * 51 + 30, '\x1a'), with(60 * 51 + 30, '\x1a'), {3060, 3060, 60}},
      {"a Ctrl-Z in a long block", deepCtrlZ + tailOne, deepCtrlZ + tailTwo, {6120, 6120, 120}},
      {"no Ctrl-Z in long blocks", longText + tailOne, longText + tailTwo, {12750, 12750, 250}},
      {"a CR and a Ctrl-Z", crAndCtrlZ, crAndCtrlZ, {3060, 3060, 60}},
      {"a CR",
       with(60 * 51 + 10, '\r') + tailOne,
       with(60 * 51 + 10, '\r') + tailTwo,
       {5100, 5100, 100}},
  };
  expectRuns(cases, false);
  expectRuns(cases, true);
}

// The bytes from CR to Ctrl-Z, and their neighbours, at every place of a block and of the
// stretches before a piece's end by its length: only a Ctrl-Z stops a run of short lines, and
// only a CR or a Ctrl-Z one of long lines, at the start of the piece that holds it; the others,
// which a block's filter for the two may let through to a second look, are ordinary bytes.
TEST(SamePieces, TellsCrAndCtrlZFromTheBytesAroundThem) {
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  const std::string shortLines = linesOf(std::vector<size_t>(40, 50), "\n");  // 51 bytes a line
  const std::string longLines = linesOf(std::vector<size_t>(4, 1100), "\n");  // two pieces each
  const char bytes[] = {'\0', '\t', '\x0c', '\r', '\x0e', '\x13', '\x19', '\x1a', '\x1b'};
  std::vector<SkipCase> cases;
  for (char b : bytes) {
    const std::string name = "byte " + std::to_string(static_cast<int>(b)) + " at ";
    for (size_t at = 1024; at < 1024 + 256; ++at) {
      if (at % 51 == 50) continue;  // an LF
      std::string text = shortLines;
      text[at] = b;
      size_t line = at / 51;
      SameRun expected =
          b == '\x1a' ? SameRun{line * 51, line * 51, line} : SameRun{text.size(), text.size(), 40};
      cases.push_back({name + std::to_string(at), text + tailOne, text + tailTwo, expected});
    }
    // In the first piece of the second line, which ends by its length at 1101 + 1023.
    for (size_t at = 1800; at < 1101 + 1023; ++at) {
      std::string text = longLines;
      text[at] = b;
      SameRun expected =
          b == '\x1a' || b == '\r' ? SameRun{1101, 1101, 2} : SameRun{text.size(), text.size(), 8};
      cases.push_back(
          {name + std::to_string(at) + " of long lines", text + tailOne, text + tailTwo, expected});
    }
  }
  expectRuns(cases, false);
  expectRuns(cases, true);
}

}  // namespace

namespace {

// What may stop a run of pieces, put at one place of two texts.
enum class Stop { difference, ctrlZBoth, ctrlZOne, loneCr, crCrLf, crBeforeCtrlZ, longLine };

const char* stopName(Stop s) {
  switch (s) {
    case Stop::difference:
      return "a difference";
    case Stop::ctrlZBoth:
      return "a Ctrl-Z on both sides";
    case Stop::ctrlZOne:
      return "a Ctrl-Z on one side";
    case Stop::loneCr:
      return "a lone CR";
    case Stop::crCrLf:
      return "CR CR LF";
    case Stop::crBeforeCtrlZ:
      return "a CR before a Ctrl-Z";
    case Stop::longLine:
      return "a line of 1021 to 1025 characters";
  }
  return "?";
}

// Where each piece of a text ends, by the model's rules, and how far two texts hold the same
// pieces: a cheap check of a run, made once for all forms.
struct ModelPieces {
  std::vector<size_t> endOne, endTwo;  // just past each piece's last byte
  size_t same;                         // the pairs at the front that are the same
};

std::vector<size_t> pieceEnds(const std::string& s) {
  std::vector<size_t> ends;
  size_t length = 0, i = 0;
  for (; i < s.size() && s[i] != '\x1a'; ++i) {
    if (s[i] == '\r') continue;
    ++length;
    if (s[i] == '\n' || length == kMaxPiece) {
      ends.push_back(i + 1);
      length = 0;
    }
  }
  if (length != 0) ends.push_back(i);  // a last piece without LF
  return ends;
}

// Whether piece k of one (ending at endsOne[k]) and of two are the same, as modelSame says of
// them without their CRs: compared in place, the CRs passed over, each up to a zero byte.
bool samePieceAt(const std::string& one, const std::vector<size_t>& endsOne, const std::string& two,
                 const std::vector<size_t>& endsTwo, size_t k, bool fold) {
  size_t i = k == 0 ? 0 : endsOne[k - 1], j = k == 0 ? 0 : endsTwo[k - 1];
  for (;;) {
    while (i < endsOne[k] && one[i] == '\r') ++i;
    while (j < endsTwo[k] && two[j] == '\r') ++j;
    const bool endOne = i == endsOne[k] || one[i] == '\0';
    const bool endTwo = j == endsTwo[k] || two[j] == '\0';
    if (endOne || endTwo) return endOne && endTwo;
    if (!modelSameChar(one[i++], two[j++], fold)) return false;
  }
}

ModelPieces modelOf(const std::string& one, const std::string& two, bool fold) {
  ModelPieces m{pieceEnds(one), pieceEnds(two), 0};
  while (m.same < m.endOne.size() && m.same < m.endTwo.size() &&
         samePieceAt(one, m.endOne, two, m.endTwo, m.same, fold))
    ++m.same;
  return m;
}

// The run holds whole pieces, the same on both sides: it ends where its last piece does (or
// behind CRs that follow that piece, which belong to no piece), on both sides.
bool endsAtPiece(const std::string& s, const std::vector<size_t>& ends, const SameRun& run,
                 size_t taken) {
  size_t end = run.pieces == 0 ? 0 : ends[run.pieces - 1];
  if (taken < end) return false;
  for (size_t i = end; i < taken; ++i)
    if (s[i] != '\r') return false;
  return true;
}

// A run of a skip that left its pieces uncounted, with the pieces whose ends it covers on the
// first side counted, for endsAtPiece to check on both.
SameRun withPiecesCounted(const SameRun& run, const std::vector<size_t>& endsOne) {
  size_t pieces = 0;
  while (pieces < endsOne.size() && endsOne[pieces] <= run.one) ++pieces;
  return SameRun{run.one, run.two, pieces};
}

// Lines of the given lengths, in turn, until the text holds at least size bytes; letters, the
// upper case on the second side where upper is set.
std::vector<std::string> linesTo(const std::vector<size_t>& lengths, size_t size) {
  std::vector<std::string> lines;
  for (size_t n = 0, i = 0; n < size; ++i) {
    std::string line;
    for (size_t k = 0; k < lengths[i % lengths.size()]; ++k)
      line += static_cast<char>('a' + (i * 7 + k) % 26);
    n += line.size() + 1;
    lines.push_back(line);
  }
  return lines;
}

// Puts the stop into line i of both texts (with its line end), at character j.
void putStop(Stop stop, size_t i, size_t j, std::string& one, std::string& two) {
  const bool twoHasCr = two.size() >= 2 && two[two.size() - 2] == '\r';
  const bool oneHasCr = one.size() >= 2 && one[one.size() - 2] == '\r';
  switch (stop) {
    case Stop::difference:
      two.insert(j, "#");
      break;
    case Stop::ctrlZBoth:
      one.insert(j, "\x1a");
      two.insert(j, "\x1a");
      break;
    case Stop::ctrlZOne:
      one.insert(j, "\x1a");
      break;
    case Stop::loneCr:
      one.insert(j, "\r");
      break;
    case Stop::crCrLf: {  // on the CR LF side, against an LF
      std::string& crSide = twoHasCr && !oneHasCr ? two : one;
      std::string& lfSide = twoHasCr && !oneHasCr ? one : two;
      crSide.replace(j, std::string::npos, "\r\r\n");
      lfSide.replace(j, std::string::npos, "\n");
      break;
    }
    case Stop::crBeforeCtrlZ:
      one.insert(j, "\r\x1a");
      two.insert(j, "\x1a");
      break;
    case Stop::longLine: {  // its first piece may end by its length
      std::string longer(1021 + i % 5 - j, 'L');
      one.insert(j, longer);
      two.insert(j, longer);
      break;
    }
  }
}

// Every thing that must stop a run of the skip, at every place in a window of some 300 bytes
// deep in the texts, so that it sits before the first LF of a vector, after its first, second,
// third and last, at a vector's last byte and across two, in each kind of block: in lines of
// lengths that give a vector of 32 bytes no LF, one, two, three or more, with lines ended in
// CR LF on one side and LF on the other, or alike, and with case folded. The skip must stop at
// the start of the piece that holds the stop or earlier, and take whole pieces the same on both
// sides. The bytes behind each stop differ, so that a run past one is also a wrong count. A
// line long enough to end a piece by its length need not stop the skip, but it must be taken
// whole. The skip that leaves its pieces uncounted is held to the same, but that a lone CR,
// which the reader drops (alone or before a CR LF), need not stop it either.
TEST(SamePieces, StopsAtEveryStopOnEveryPath) {
  const std::vector<std::vector<size_t>> shapes = {
      {100}, {70}, {40}, {31}, {20}, {15}, {9}, {5}, {2}, {0}, {0, 3, 1, 30, 7, 0, 12, 2, 61, 4}};
  const std::pair<std::string, std::string> ends[] = {
      {"\r\n", "\n"}, {"\n", "\r\n"}, {"\n", "\n"}, {"\r\n", "\r\n"}};
  const Stop stops[] = {Stop::difference, Stop::ctrlZBoth,     Stop::loneCr,  Stop::crCrLf,
                        Stop::ctrlZOne,   Stop::crBeforeCtrlZ, Stop::longLine};
  const std::vector<ScanForm> forms = linkedScanForms();
  constexpr size_t kFrom = 640, kWindow = 300, kSize = 1800;
  size_t failures = 0;
  for (const std::vector<size_t>& shape : shapes) {
    const std::vector<std::string> lines = linesTo(shape, kSize);
    for (const auto& end : ends) {
      for (bool fold : {false, true}) {
        if (fold && end.first == end.second && end.first == "\r\n") continue;  // as with LF
        // The texts before line i, line i, and the texts behind it.
        std::vector<std::string> linesOne, linesTwo;
        for (const std::string& line : lines) {
          linesOne.push_back(line + end.first);
          linesTwo.push_back(line + end.second);
          if (fold)
            for (char& c : linesTwo.back())
              if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
        }
        std::string headOne, headTwo;
        size_t i = 0;
        for (size_t start = 0; start < kFrom; start += lines[i].size() + 1, ++i) {
          headOne += linesOne[i];
          headTwo += linesTwo[i];
        }
        for (size_t start = kFrom; start < kFrom + kWindow; start += lines[i].size() + 1, ++i) {
          std::string tailOne, tailTwo;
          for (size_t n = i + 1; n < lines.size(); ++n) {
            tailOne += linesOne[n];
            tailTwo += linesTwo[n];
          }
          tailOne += std::string(300, '1');
          tailTwo += std::string(300, '2');
          for (Stop stop : stops) {
            const size_t length = lines[i].size();
            for (size_t j = 0; j <= length; ++j) {
              if ((stop == Stop::crCrLf || stop == Stop::longLine) != (j == length)) continue;
              std::string lineOne = linesOne[i], lineTwo = linesTwo[i];
              putStop(stop, i, j, lineOne, lineTwo);
              const std::string one = headOne + lineOne + tailOne,
                                two = headTwo + lineTwo + tailTwo;
              const ModelPieces model = modelOf(one, two, fold);
              std::vector<char> bufOne(one.begin(), one.end()), bufTwo(two.begin(), two.end());
              for (const ScanForm& form : forms)
                for (bool uncounted : {false, true}) {
                  // A form whose uncounted skip is its counted one is looked at once.
                  if (uncounted && form.samePiecesUncounted == form.samePieces) continue;
                  SameRun run = uncounted ? withPiecesCounted(form.samePiecesUncounted(
                                                                  bufOne.data(), one.size(),
                                                                  bufTwo.data(), two.size(), fold),
                                                              model.endOne)
                                          : form.samePieces(bufOne.data(), one.size(),
                                                            bufTwo.data(), two.size(), fold);
                  bool sound = run.pieces <= model.same && run.one <= one.size() &&
                               run.two <= two.size() &&
                               endsAtPiece(one, model.endOne, run, run.one) &&
                               endsAtPiece(two, model.endTwo, run, run.two);
                  // A lone CR (or the first of CR CR LF), dropped on its side, need not stop
                  // the uncounted skip.
                  if (sound && (run.pieces <= i || stop == Stop::longLine ||
                                (uncounted && (stop == Stop::loneCr || stop == Stop::crCrLf))))
                    continue;
                  if (++failures <= 20)
                    ADD_FAILURE() << form.name << (uncounted ? " uncounted" : "") << ": "
                                  << stopName(stop) << " in line " << i << ", character " << j
                                  << ", lines of " << shape[0]
                                  << (shape.size() > 1 ? " and others" : "") << ", ends "
                                  << (end.first == "\r\n" ? "CR LF" : "LF") << " against "
                                  << (end.second == "\r\n" ? "CR LF" : "LF")
                                  << (fold ? ", folded" : "") << ": took " << run.pieces
                                  << " pieces, " << run.one << " and " << run.two << " bytes"
                                  << (sound ? "" : ", not whole or not the same");
                }
            }
          }
          headOne += linesOne[i];
          headTwo += linesTwo[i];
        }
      }
    }
  }
  EXPECT_EQ(failures, 0u);
}

}  // namespace

namespace {

// Whether byte x of the first text and byte y of the second are the same with case folded: equal,
// or the same letter, a-z or A-Z, in the other case.
bool sameFolded(unsigned char x, unsigned char y) {
  unsigned char lower = static_cast<unsigned char>(x | 0x20);
  return x == y || (lower >= 'a' && lower <= 'z' && (x ^ y) == 0x20);
}

// Every pair of bytes with case folded, on every form: once in the first stretch, once deep in a
// block, and there also in a CR LF text against an LF one. Bytes that shape the pieces (LF, CR,
// Ctrl-Z) are left to the other tables. A pair that is the same is taken with the rest; any
// other stops the skip at the start of its line.
TEST(SamePieces, FoldsEveryPairOfBytesAsTheModelDoes) {
  constexpr size_t kLine = 50, kLines = 12;
  const std::string lfText = linesOf(std::vector<size_t>(kLines, kLine), "\n");
  const std::string crLfText = withCrLf(lfText);
  const std::string tailOne(300, '1'), tailTwo(300, '2');
  struct Place {
    const char* name;
    size_t line;
    bool crLf;  // the first text ends its lines in CR LF
  };
  const Place places[] = {
      {"in the first stretch", 0, false}, {"deep in a block", 8, false}, {"CR LF, deep", 8, true}};
  size_t failures = 0;
  for (const ScanForm& form : linkedScanForms()) {
    for (const Place& place : places) {
      std::string one = (place.crLf ? crLfText : lfText) + tailOne, two = lfText + tailTwo;
      const size_t lineOne = place.line * (kLine + (place.crLf ? 2 : 1));
      const size_t atOne = lineOne + 20, atTwo = place.line * (kLine + 1) + 20;
      for (unsigned x = 0; x < 256; ++x) {
        if (x == '\n' || x == '\r' || x == 0x1a) continue;
        for (unsigned y = 0; y < 256; ++y) {
          if (y == '\n' || y == '\r' || y == 0x1a) continue;
          one[atOne] = static_cast<char>(x);
          two[atTwo] = static_cast<char>(y);
          SameRun run = form.samePieces(one.data(), one.size(), two.data(), two.size(), true);
          SameRun lines =
              form.samePiecesUncounted(one.data(), one.size(), two.data(), two.size(), true);
          bool same = sameFolded(static_cast<unsigned char>(x), static_cast<unsigned char>(y));
          size_t pieces = same ? kLines : place.line;
          SameRun expected = {pieces * (kLine + (place.crLf ? 2 : 1)), pieces * (kLine + 1),
                              pieces};
          // The uncounted skip takes the same bytes, its pieces counted or not.
          if (run.one == expected.one && run.two == expected.two && run.pieces == expected.pieces &&
              lines.one == expected.one && lines.two == expected.two &&
              (lines.pieces == 0 || lines.pieces == expected.pieces))
            continue;
          if (++failures <= 10)
            ADD_FAILURE() << form.name << ": 0x" << std::hex << x << " against 0x" << y << std::dec
                          << " " << place.name << ": took " << run.pieces << " pieces ("
                          << lines.one << " bytes uncounted), expected " << expected.pieces;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0u);
}

}  // namespace

namespace {

// Every length of buffer up to 300 bytes, at every offset from an aligned start, and the byte
// looked for at every place: exact-size buffers, so that a sanitizer sees any read behind them.
TEST(FindSpecial, FindsEveryPlaceInEveryLengthAndOffset) {
  for (const ScanForm& form : linkedScanForms()) {
    for (size_t offset = 0; offset < 16; offset += 5) {
      for (size_t n = 0; n <= 300; ++n) {
        std::vector<char> buf(offset + n, 'x');
        const char* begin = buf.data() + offset;
        const char* end = begin + n;
        ASSERT_EQ(form.findSpecial(begin, end), end) << form.name << " " << n;
        ASSERT_EQ(form.findBreak(begin, end), end) << form.name << " " << n;
        for (size_t at = 0; at < n; ++at) {
          buf[offset + at] = '\0';
          ASSERT_EQ(form.findSpecial(begin, end) - begin, static_cast<ptrdiff_t>(at))
              << form.name << " zero byte at " << at << " of " << n;
          ASSERT_EQ(form.findBreak(begin, end), end) << form.name << " " << at << " of " << n;
          buf[offset + at] = at % 3 == 0 ? '\n' : at % 3 == 1 ? '\r' : '\x1a';
          ASSERT_EQ(form.findSpecial(begin, end) - begin, static_cast<ptrdiff_t>(at))
              << form.name << " " << at << " of " << n;
          ASSERT_EQ(form.findBreak(begin, end) - begin, static_cast<ptrdiff_t>(at))
              << form.name << " " << at << " of " << n;
          buf[offset + at] = 'x';
        }
      }
    }
  }
}

// Two equal texts of every length up to 700 bytes, in exact-size buffers, and a difference at
// every place: the skip takes whole pieces, the same on both sides, and never the piece that
// holds the difference.
TEST(SamePieces, StopsAtEveryPlaceInEveryLength) {
  const std::string text =
      linesOf({9, 0, 30, 1, 70, 3, 5, 120, 2, 15, 64, 63, 8, 200, 4, 40}, "\n");
  for (const ScanForm& form : linkedScanForms()) {
    for (size_t n = 0; n <= 700 && n <= text.size(); n += n < 300 ? 1 : 7) {
      std::vector<char> one(text.begin(), text.begin() + n), two = one;
      const std::string a(one.begin(), one.end());
      for (size_t at = 0; at <= n; ++at) {
        std::string b = a;
        if (at < n) b[at] = '#';
        std::copy(b.begin(), b.end(), two.begin());
        SameRun run = form.samePieces(one.data(), n, two.data(), n, false);
        const ModelPieces model = modelOf(a, b, false);
        size_t stopLine = at < n ? std::count(a.begin(), a.begin() + at, '\n') : n;
        bool sound = run.pieces <= model.same && run.pieces <= stopLine &&
                     endsAtPiece(a, model.endOne, run, run.one) &&
                     endsAtPiece(b, model.endTwo, run, run.two);
        ASSERT_TRUE(sound) << form.name << ": a difference at " << at << " of " << n << ": took "
                           << run.pieces << " pieces, " << run.one << " and " << run.two
                           << " bytes";
      }
    }
  }
}

}  // namespace

// The choice's rules, from the registry: a form that every processor of the build runs does the
// scans, each row has a skip of its own, and texts under 16 KiB on both sides take the form of
// the scans without asking the processor.
TEST(ScanChoice, TakesItsFormsFromTheRegistry) {
  EXPECT_EQ(kScanForms[kScansForm].needs, 0u) << kScanForms[kScansForm].name;
  EXPECT_EQ(kScanForms[kBaseForm].needs, 0u) << kScanForms[kBaseForm].name;
  EXPECT_EQ(formNamed("no such form"), kScanFormCount);
  for (size_t i = 0; i < kScanFormCount; ++i) {
    EXPECT_EQ(formNamed(kScanForms[i].name), i);
    // A row that pointed at another form's skip would test that one twice, and this one never.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_NE(kScanForms[i].samePieces, kScanForms[j].samePieces)
          << kScanForms[i].name << " has the skip of " << kScanForms[j].name;
      EXPECT_NE(kScanForms[i].samePiecesUncounted, kScanForms[j].samePiecesUncounted)
          << kScanForms[i].name << " has the uncounted skip of " << kScanForms[j].name;
    }
  }
}

TEST(ScanChoice, AsksTheProcessorOnlyFromSixteenKiBOnEitherSide) {
  struct Case {
    size_t sizeOne, sizeTwo;
    bool asks;
  };
  const Case cases[] = {{0, 0, false},        {16383, 16383, false}, {16384, 0, true},
                        {0, 16384, true},     {16383, 16384, true},  {16384, 16383, true},
                        {1 << 20, 100, true}, {100, 16383, false}};
  for (const Case& c : cases)
    EXPECT_EQ(asksProcessor(c.sizeOne, c.sizeTwo), c.asks) << c.sizeOne << " " << c.sizeTwo;
}

#if defined(__x86_64__) || defined(__i386__)
// The form that the choice takes for what a processor answers, each branch of the decoding and
// of the walk over the registry: what a processor of every kind prefers, whatever this one is.
TEST(ScanChoice, TakesTheFormThatEachAnswerOfCpuidAllows) {
  constexpr unsigned kLeaf1 = bit_SSE2, kLeaf1Ecx = bit_POPCNT | bit_OSXSAVE;
  constexpr unsigned kAvx2 = bit_AVX2 | bit_BMI, kWide = bit_AVX512F | bit_AVX512BW;
  struct Case {
    const char* what;
    CpuidAnswer answer;
    const char* on64;  // the form chosen on x86-64
    const char* on32;  // on 32-bit x86
  };
  const Case cases[] = {
      {"none", {0, 0, 0, 0, 0, 0}, "sse2", "strings"},
      {"SSE2", {1, 0, kLeaf1, 0, 0, 0}, "sse2", "sse2"},
      {"BMI", {7, kLeaf1Ecx, kLeaf1, bit_BMI, 0, 0x07}, "sse2", "sse2"},
      {"AVX2", {7, kLeaf1Ecx, kLeaf1, kAvx2, 0, 0x07}, "avx2", "avx2"},
      {"AVX2, YMM not saved", {7, kLeaf1Ecx, kLeaf1, kAvx2, 0, 0x03}, "sse2", "sse2"},
      {"AVX2 without POPCNT", {7, bit_OSXSAVE, kLeaf1, kAvx2, 0, 0x07}, "sse2", "sse2"},
      {"AVX2 without OSXSAVE", {7, bit_POPCNT, kLeaf1, kAvx2, 0, 0x07}, "sse2", "sse2"},
      {"AVX2, cpuid to leaf 6", {6, kLeaf1Ecx, kLeaf1, kAvx2, 0, 0x07}, "sse2", "sse2"},
      {"VBMI2", {7, kLeaf1Ecx, kLeaf1, kAvx2 | kWide, bit_AVX512VBMI2, 0xe7}, "avx512", "avx2"},
      {"VBMI2, ZMM not saved",
       {7, kLeaf1Ecx, kLeaf1, kAvx2 | kWide, bit_AVX512VBMI2, 0x07},
       "avx2",
       "avx2"},
      {"BW without VBMI2", {7, kLeaf1Ecx, kLeaf1, kAvx2 | kWide, 0, 0xe7}, "avx2", "avx2"},
      {"VBMI2 without BW",
       {7, kLeaf1Ecx, kLeaf1, kAvx2 | bit_AVX512F, bit_AVX512VBMI2, 0xe7},
       "avx2",
       "avx2"},
  };
  for (const Case& c : cases) {
    const char* expected = sizeof(void*) == 8 ? c.on64 : c.on32;
    EXPECT_STREQ(kScanForms[formFor(x86Features(c.answer))].name, expected) << c.what;
  }
}
#endif

#if defined(__riscv)
// The form that the choice takes for what a RISC-V system says: the vector form only where
// AT_HWCAP names V and the vector registers hold the 16 bytes that the form's vectors take a
// quarter of; the words elsewhere, whatever this processor is.
TEST(ScanChoice, TakesTheFormThatEachHwcapAndVlenbAllow) {
  constexpr unsigned long kRv64gc = 0x112d;  // I, M, A, F, D, C
  struct Case {
    const char* what;
    unsigned long hwcap, vlenb;
    const char* expected;
  };
  const Case cases[] = {
      {"RV64GC", kRv64gc, 0, "words"},
      {"V, registers of 128 bits", kRv64gc | kHwcapV, 16, "rvv"},
      {"V, registers of 256 bits", kRv64gc | kHwcapV, 32, "rvv"},
      {"V, registers of 1024 bits", kRv64gc | kHwcapV, 128, "rvv"},
      {"V, registers of 64 bits", kRv64gc | kHwcapV, 8, "words"},
      {"V, no vlenb", kRv64gc | kHwcapV, 0, "words"},
      {"registers of 128 bits without V", kRv64gc, 16, "words"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(kScanForms[formFor(riscvFeatures(c.hwcap, c.vlenb))].name, c.expected) << c.what;
}
#endif

#if defined(__s390x__)
// The form that the choice takes for what the system says of an IBM Z processor (AT_HWCAP):
// the vector form just where the vector facility is there, whatever else is.
TEST(ScanChoice, TakesTheFormThatEachAnswerOfHwcapAllows) {
  EXPECT_EQ(kHwcapVxrs, static_cast<unsigned long>(HWCAP_S390_VXRS));
  constexpr unsigned long kZ196 = HWCAP_S390_ESAN3 | HWCAP_S390_ZARCH | HWCAP_S390_STFLE |
                                  HWCAP_S390_MSA | HWCAP_S390_LDISP | HWCAP_S390_EIMM |
                                  HWCAP_S390_DFP | HWCAP_S390_HPAGE | HWCAP_S390_ETF3EH |
                                  HWCAP_S390_HIGH_GPRS;
  struct Case {
    const char* what;
    unsigned long hwcap;
    const char* expected;
  };
  const Case cases[] = {
      {"none", 0, "words"},
      {"a z196", kZ196, "words"},
      {"a z13", kZ196 | HWCAP_S390_TE | HWCAP_S390_VXRS, "zvector"},
      {"a z14", kZ196 | HWCAP_S390_VXRS | HWCAP_S390_VXRS_EXT, "zvector"},
      {"the vector facility alone", HWCAP_S390_VXRS, "zvector"},
      {"its enhancements without it", kZ196 | HWCAP_S390_VXRS_EXT | HWCAP_S390_VXRS_BCD, "words"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(kScanForms[formFor(s390xFeatures(c.hwcap))].name, c.expected) << c.what;
}
#endif

// The product's choice, once a long text has come, takes the form that this processor prefers.
TEST(ScanChoice, TakesTheFormThisProcessorPrefersOnALongText) {
  std::vector<char> one(20480, 'a');  // 640 lines of 31 characters and an LF
  for (size_t i = 31; i < one.size(); i += 32) one[i] = '\n';
  std::vector<char> two = one;
  SameRun run = samePieces(one.data(), one.size(), two.data(), two.size(), false);
  EXPECT_EQ(run.one, one.size());
  EXPECT_EQ(run.pieces, 640u);
  size_t preferred = kAsksProcessor ? formFor(processorFeatures()) : kFixedForm;
  EXPECT_STREQ(skipFormTaken().name, kScanForms[preferred].name);
  std::cout << "the skip's form on long texts here: " << skipFormTaken().name << "\n";
}

// Every form this processor runs is in the tests of this run (linkedScanForms): this says which,
// so that CI can hold the list against what the processor has.
TEST(ScanChoice, SaysWhichFormsRunHere) {
  std::string names;
  for (const ScanForm& form : kScanForms)
    if (runsHere(form)) names += std::string(names.empty() ? "" : " ") + form.name;
  std::cout << "scan forms tested here, of src/" << DUET_SCAN_LIST << ": " << names << "\n";
  EXPECT_EQ(linkedScanForms().size(),
            static_cast<size_t>(std::count(names.begin(), names.end(), ' ') + 2));
  EXPECT_TRUE(runsHere(kScanForms[kBaseForm]));
}

namespace {

// A form's skips that count what each way took (scan/tally.h), and the ways it takes most of a
// text of lines that end in CR LF against LF, counted and uncounted, as its source says.
struct TalliedForm {
  const char* name;
  SameRun (*samePieces)(const char*, size_t, const char*, size_t, bool);
  SameRun (*samePiecesUncounted)(const char*, size_t, const char*, size_t, bool);
  const SkipWay* crLfWay;
  const SkipWay* crLfWayUncounted;
};
#define DUET_SCAN_TALLIED_ROW(name, scans, stretch, crLfWidth, needs, options, cpuinfo) \
  {#name, name::samePiecesTallied, name::samePiecesUncountedTallied, &name::kCrLfWay,   \
   &name::kCrLfWayUncounted},
const TalliedForm kTalliedForms[] = {DUET_SCAN_FORMS(DUET_SCAN_TALLIED_ROW)};
#undef DUET_SCAN_TALLIED_ROW

// The share of a DOS text against its Unix copy that the form takes by its own way (crLfWay or
// crLfWayUncounted), either first, on texts of lines of length chars, with the case of one side
// swapped where foldCase is set. The rest is the first line, taken in step, and what lies too
// near the end for the form's vectors.
struct WayShare {
  size_t own, dos;  // the bytes of the DOS text taken by the form's own way, and its size
  SameRun run;
  size_t sizeOne;  // the first text's size
};
// With mixed set, the lines are of every length from 1 to length, in a scrambled order, so
// that vectors meet every mix of line ends.
WayShare ownWayShare(const TalliedForm& form, size_t length, bool counted, bool foldCase,
                     bool dosFirst, bool mixed = false) {
  std::string unix;
  const std::string letters = "lines of the Text, 0123456789; ";
  for (size_t i = 0; unix.size() < 8000; ++i) {
    size_t n = mixed ? 1 + (i * 37 + i / length) % length : length;
    for (size_t k = 0; k < n; ++k) unix += letters[(i * 7 + k) % letters.size()];
    unix += '\n';
  }
  std::string dos = withCrLf(unix);
  if (foldCase) dos = modelUpper(dos);
  const std::string& one = dosFirst ? dos : unix;
  const std::string& two = dosFirst ? unix : dos;
  std::vector<char> bufOne(one.begin(), one.end()), bufTwo(two.begin(), two.end());
  skipTally = SkipTally{};
  auto skip = counted ? form.samePieces : form.samePiecesUncounted;
  SameRun run = skip(bufOne.data(), bufOne.size(), bufTwo.data(), bufTwo.size(), foldCase);
  return WayShare{skipTally[counted ? *form.crLfWay : *form.crLfWayUncounted], dos.size(), run,
                  one.size()};
}

// Each form the processor runs, in ways, takes a DOS text against its Unix copy, either first:
// nearly all of it by its own way, and at most others bytes by another vector way.
void expectCrLfWays(bool counted, size_t others) {
  const SkipWay crLfWays[] = {SkipWay::droppedCrs, SkipWay::shiftedVectors, SkipWay::anyLfs};
  size_t checked = 0;
  for (const TalliedForm& form : kTalliedForms) {
    if (!runsHere(kScanForms[formNamed(form.name)])) continue;
    SkipWay own = counted ? *form.crLfWay : *form.crLfWayUncounted;
    for (bool dosFirst : {true, false}) {
      WayShare share = ownWayShare(form, 30, counted, false, dosFirst);
      EXPECT_GT(share.run.one, share.sizeOne - 200) << form.name;
      EXPECT_GT(share.own, share.dos * 9 / 10) << form.name << " " << dosFirst;
      for (SkipWay other : crLfWays) {
        if (other != own) {
          EXPECT_LE(skipTally[other], others) << form.name << " " << static_cast<int>(other);
        }
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 2 * (linkedScanForms().size() - 1));
}

}  // namespace

// Which way the skip takes a DOS text against its Unix copy, for each form the processor runs:
// the way its source declares (the AVX-512 form and the words by dropping CRs, AVX2 and SSE2 by
// shifted vectors, NEON by its vectors with any LFs, the 386's words by the line walk). A form
// that fell back to the line walk unseen fails here.
TEST(SkipWays, EachFormTakesCrLfLinesByItsOwnWay) {
  expectCrLfWays(true, 0);
}

// The same for the skip that leaves its pieces uncounted: every form but NEON drops every CR
// there (the 386's words, and the string instructions, take the line walk), NEON takes the way
// of its counted skip. Near the end of the text, where too few bytes are left for its vectors, a
// form may hand a line or two to the counted way.
TEST(SkipWays, EachFormTakesCrLfLinesUncountedByItsOwnWay) {
  expectCrLfWays(false, 200);
}

// Every line length from 1 to 100, and lines of every length from 1 to each of those mixed,
// counted and uncounted, with case folded and not, the DOS text first and second: each form
// takes at least 90 % of the DOS text by its own way. A sub-path for some shape of line (two CRs
// in a quarter, two LFs in half a vector) that gives up to a slower way fails here, though every
// answer stays right.
TEST(SkipWays, EachFormTakesEveryLineLengthByItsOwnWay) {
  for (const TalliedForm& form : kTalliedForms) {
    if (!runsHere(kScanForms[formNamed(form.name)])) continue;
    for (size_t length = 1; length <= 100; ++length)
      for (bool mixed : {false, true})
        for (bool counted : {true, false})
          for (bool foldCase : {false, true})
            for (bool dosFirst : {true, false}) {
              WayShare share = ownWayShare(form, length, counted, foldCase, dosFirst, mixed);
              EXPECT_GE(share.own * 10, share.dos * 9)
                  << form.name << ": lines of " << (mixed ? "1 to " : "") << length
                  << (counted ? ", counted" : ", uncounted") << (foldCase ? ", /C" : "")
                  << (dosFirst ? ", DOS text first" : ", LF text first") << ": " << share.own
                  << " of " << share.dos << " bytes by its own way";
            }
  }
}
