// The scans under the comparisons: every form that the build links gives the same answer, the
// one the model gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scan_forms.h"
#include "text_model.h"

namespace {

struct ScanForm {
  const char* name;
  size_t stretch;  // the bytes its skip looks at in one go: forms of one width agree exactly
  SameRun (*samePieces)(const char*, size_t, const char*, size_t, bool);
  const char* (*findSpecial)(const char*, const char*);
  const char* (*findBreak)(const char*, const char*);
  uint32_t (*differingBytes)(const unsigned char*, const unsigned char*);
};

// The forms this processor can run, and the one the build chose.
std::vector<ScanForm> forms() {
  std::vector<ScanForm> all = {{"words", 32, words::samePieces, words::findSpecial,
                                words::findBreak, words::differingBytes}};
#if DUET_SCAN_X86_64
  all.push_back(
      {"sse2", 64, sse2::samePieces, sse2::findSpecial, sse2::findBreak, sse2::differingBytes});
  if (avx2::available())
    all.push_back(
        {"avx2", 64, avx2::samePieces, sse2::findSpecial, sse2::findBreak, sse2::differingBytes});
  all.push_back({"chosen", 64, samePieces, findSpecial, findBreak, differingBytes});
#else
  all.push_back({"chosen", 32, samePieces, findSpecial, findBreak, differingBytes});
#endif
  return all;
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
  std::vector<std::string> wholeA = modelPieces(a), wholeB = modelPieces(b);
  std::vector<std::string> takenA = modelPieces(a.substr(0, run.one));
  std::vector<std::string> takenB = modelPieces(b.substr(0, run.two));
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
  std::vector<ScanForm> all = forms();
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
      if (last && last->stretch == form.stretch) {
        ASSERT_EQ(run.one, lastRun.one) << form.name << " " << round;
        ASSERT_EQ(run.two, lastRun.two) << form.name << " " << round;
        ASSERT_EQ(run.pieces, lastRun.pieces) << form.name << " " << round;
      }
      last = &form;
      lastRun = run;
    }
  }
}

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

struct SkipCase {
  const char* name;
  std::string a, b;
  SameRun expected;
};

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
  for (const ScanForm& form : forms()) {
    for (const SkipCase& c : cases) {
      std::vector<char> a(c.a.begin(), c.a.end()), b(c.b.begin(), c.b.end());
      SameRun run = form.samePieces(a.data(), a.size(), b.data(), b.size(), false);
      EXPECT_EQ(run.one, c.expected.one) << form.name << ": " << c.name;
      EXPECT_EQ(run.two, c.expected.two) << form.name << ": " << c.name;
      EXPECT_EQ(run.pieces, c.expected.pieces) << form.name << ": " << c.name;
      SCOPED_TRACE(form.name);
      expectSound(c.a, c.b, false, run, 0);
    }
  }
}

TEST(FindSpecial, FindsTheFirstLfCrCtrlZOrZeroByte) {
  for (const ScanForm& form : forms()) {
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

TEST(FindBreak, PassesZeroBytesAndFindsTheFirstLfCrOrCtrlZ) {
  for (const ScanForm& form : forms()) {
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
  for (const ScanForm& form : forms()) {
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
