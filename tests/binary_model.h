#pragma once

// A plain model of the binary comparison, a loop over 1024-byte blocks byte by byte, kept apart
// from the real one so that the two can be checked against each other.

#include <stdint.h>

#include <algorithm>
#include <string>

#include "text_model.h"

// Upper-case hexadecimal digits of value, at least so many of them.
inline std::string modelHex(uint64_t value, size_t digits) {
  std::string hex;
  for (; value != 0; value >>= 4) hex.insert(hex.begin(), "0123456789ABCDEF"[value & 15]);
  return std::string(hex.size() < digits ? digits - hex.size() : 0, '0') + hex;
}

struct ModelRun {
  std::string output;
  int status;
};

// True when the read of the block at start fails, for a file whose reads fail once failAt bytes
// of it are delivered (-1: never): a full block asks for nothing more, a short one asks again
// and meets a failure there.
inline bool modelReadFails(const std::string& bytes, long long failAt, uint64_t start) {
  uint64_t end = std::min<uint64_t>(bytes.size(), start + 1024);
  bool shortBlock = end < start + 1024;
  return failAt >= 0 && static_cast<uint64_t>(failAt) < end + shortBlock;
}

// The whole output and the exit status of a binary comparison of two files named nameOne and
// nameTwo: a warning for each text switch given, which bytes ignore, the header, a line for each
// differing byte of the compared range, the length remark and the outcome message. Where the
// reads of a file fail once failAtOne (failAtTwo) bytes of it are delivered, a read that fails
// ends the comparison, with nothing of its block compared.
inline ModelRun modelBinaryRun(const std::string& one, const std::string& two,
                               const std::string& nameOne, const std::string& nameTwo,
                               bool ignoreCase = false, bool numbers = false,
                               long long failAtOne = -1, long long failAtTwo = -1) {
  std::string upperOne = modelUpper(nameOne), upperTwo = modelUpper(nameTwo);
  std::string out;
  if (ignoreCase) out += "Case sensitivity can only be turned off for ASCII comparisons.\n";
  if (numbers) out += "Line numbers are only displayed for ASCII comparisons.\n";
  out += "Binary comparison of " + upperOne + " and " + upperTwo + "\n";
  int diff = 0;
  uint64_t runningCnt = 0;
  size_t cntOne, cntTwo;
  // Every block but the last is whole in both files; the loop ends after the first block that
  // either file fills short, which is an empty one when both end on a block's edge. Block k of
  // the first file is read before block k of the second.
  do {
    if (modelReadFails(one, failAtOne, runningCnt))
      return {out + "Can't read " + upperOne + ".\n\nCan't read file!", 1};
    if (modelReadFails(two, failAtTwo, runningCnt))
      return {out + "Can't read " + upperTwo + ".\n\nCan't read file!", 1};
    cntOne = std::min<size_t>(1024, one.size() - runningCnt);
    cntTwo = std::min<size_t>(1024, two.size() - runningCnt);
    size_t cnt = std::min(cntOne, cntTwo);
    for (size_t x = 0; x < cnt; ++x) {
      unsigned char a = one[runningCnt + x], b = two[runningCnt + x];
      if (a == b) continue;
      if (diff < 255) ++diff;
      out += modelHex(runningCnt + x, 8) + ": " + modelHex(a, 2) + " " + modelHex(b, 2) + "\n";
    }
    runningCnt += cnt;
  } while (cntOne == 1024 && cntTwo == 1024);
  if (cntOne > cntTwo) out += upperOne + " longer than " + upperTwo + ".\n";
  if (cntTwo > cntOne) out += upperTwo + " longer than " + upperOne + ".\n";
  return {out + modelSummary(diff), diff};
}
