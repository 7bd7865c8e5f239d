// The scans under the comparisons: every form the processor may choose gives the same answer,
// and the answer is sound.
#include "byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ascii_case.h"

namespace {

// Mostly equal buffers: lines of many lengths, a case change, a Ctrl-Z or a byte changed now and
// then.
void makePair(std::mt19937& rng, std::string& a, std::string& b) {
  a.clear();
  while (a.size() < 6000) {
    size_t len = std::vector<size_t>{0, 1, 40, 62, 63, 64, 1021, 1022, 1023, 1500}[rng() % 10];
    for (size_t i = 0; i < len; ++i) a += "abcXYZ\r\0 "[rng() % 9];
    a += '\n';
  }
  b = a;
  if (rng() % 2) b[rng() % b.size()] ^= 0x20;
  if (rng() % 4 == 0) b[rng() % b.size()] = 'q';
  if (rng() % 8 == 0) {
    size_t at = rng() % a.size();
    a[at] = b[at] = '\x1a';
  }
}

TEST(SkipSameLines, EveryFormAgreesAndIsSound) {
  std::mt19937 rng(7);
  std::string a, b;
  for (int round = 0; round < 3000; ++round) {
    makePair(rng, a, b);
    bool fold = rng() % 2;
    size_t avail = rng() % (a.size() + 1);
    uint64_t lines = 0, baselineLines = 0;
    size_t skipped = skipSameLines(a.data(), b.data(), avail, fold, 1023, lines);
    size_t baseline = skipSameLinesBaseline(a.data(), b.data(), avail, fold, 1023, baselineLines);
    ASSERT_EQ(skipped, baseline) << round;
    ASSERT_EQ(lines, baselineLines) << round;

    ASSERT_LE(skipped, avail);
    ASSERT_TRUE(skipped == 0 || a[skipped - 1] == '\n') << "whole lines only";
    uint64_t lfs = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i < skipped; ++i) {
      ASSERT_NE(a[i], '\x1a');
      ASSERT_EQ(fold ? upperAscii(a[i]) : a[i], fold ? upperAscii(b[i]) : b[i]) << i;
      if (a[i] == '\n') {
        ++lfs;
        ASSERT_LE(i + 1 - lineStart, 1023u) << "a line longer than a piece";
        lineStart = i + 1;
      }
    }
    ASSERT_EQ(lines, lfs);
  }
}

TEST(SkipSameLines, SkipsAllOfTwoEqualBuffersUpToTheirLastWholeStretch) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line of text\n";  // 1300 bytes, 20 whole stretches
  uint64_t lines = 0;
  size_t skipped = skipSameLines(text.data(), text.data(), text.size(), false, 1023, lines);
  EXPECT_EQ(skipped, 1274u);  // the last LF within the first 1280 bytes
  EXPECT_EQ(lines, 98u);
}

TEST(FindSpecial, FindsTheFirstLfCrCtrlZOrZeroByte) {
  std::string s(100, 'x');
  s[70] = '\t';  // below Ctrl-Z, but ordinary
  for (char special : {'\n', '\r', '\x1a', '\0'}) {
    s[90] = special;
    EXPECT_EQ(findSpecial(s.data(), s.data() + s.size()) - s.data(), 90) << int(special);
    EXPECT_EQ(findSpecial(s.data(), s.data() + 90) - s.data(), 90);
  }
}

}  // namespace
