#pragma once

// A plain, byte-at-a-time model of the text reading rules, kept apart from the real reader so
// that the two can be checked against each other.

#include <stdint.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// The pieces of a file: CR dropped, the text ended by Ctrl-Z, a piece ended by its LF or by its
// 1023rd character; the first most of them. The characters between CRs and LFs are taken a run
// at a time, which the tests under an emulator wait for less than for one at a time.
inline std::vector<std::string> modelPieces(const std::string& bytes, size_t most = SIZE_MAX) {
  std::vector<std::string> pieces;
  std::string piece;
  const size_t end = std::min(bytes.find('\x1a'), bytes.size());
  for (size_t i = 0; i < end && pieces.size() < most;) {
    if (bytes[i] == '\r') {
      ++i;
      continue;
    }
    // Up to the next CR or LF, as far as the piece has room; then the LF, where it has room.
    size_t to = i;
    while (to < end && to - i < 1023 - piece.size() && bytes[to] != '\r' && bytes[to] != '\n') ++to;
    piece.append(bytes, i, to - i);
    i = to;
    if (piece.size() < 1023 && i < end && bytes[i] == '\n') {
      piece += '\n';
      ++i;
    }
    if (piece.size() == 1023 || piece.back() == '\n') {
      pieces.push_back(std::move(piece));
      piece.clear();
    }
  }
  if (!piece.empty() && pieces.size() < most) pieces.push_back(piece);
  return pieces;
}

// A piece as it is compared and written: up to its first zero byte.
inline std::string modelText(const std::string& piece) {
  return piece.substr(0, piece.find('\0'));
}

// Whether two characters are the same, with ignoreCase a-z taken as A-Z.
inline bool modelSameChar(char p, char q, bool ignoreCase) {
  if (ignoreCase) {
    if (p >= 'a' && p <= 'z') p -= 0x20;
    if (q >= 'a' && q <= 'z') q -= 0x20;
  }
  return p == q;
}

inline bool modelSame(const std::string& a, const std::string& b, bool ignoreCase) {
  // modelText of each, compared in place.
  const size_t n = std::min(a.find('\0'), a.size()), m = std::min(b.find('\0'), b.size());
  if (n != m) return false;
  for (size_t i = 0; i < n; ++i)
    if (!modelSameChar(a[i], b[i], ignoreCase)) return false;
  return true;
}

// The numbers (from 1) of the pairs that differ.
inline std::vector<size_t> modelDifferences(const std::string& one, const std::string& two,
                                            bool ignoreCase) {
  std::vector<std::string> a = modelPieces(one), b = modelPieces(two);
  std::vector<size_t> pairs;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (!modelSame(a[i], b[i], ignoreCase)) pairs.push_back(i + 1);
  }
  return pairs;
}

inline std::string modelUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c -= 0x20;
  return s;
}

// The outcome message, in either mode, for the tally (which stops at 255).
inline std::string modelSummary(int diff) {
  if (diff == 0) return "No differences encountered.";
  if (diff == 1) return "1 difference encountered.";
  if (diff < 255) return std::to_string(diff) + " differences encountered.";
  return "Differences encountered.";
}

// The whole output of a text comparison of two files named nameOne and nameTwo: the header, a
// block for each pair that differs, the length remark and the outcome message.
inline std::string modelTextRun(const std::string& one, const std::string& two,
                                const std::string& nameOne, const std::string& nameTwo,
                                bool ignoreCase, bool numbers) {
  std::string upperOne = modelUpper(nameOne), upperTwo = modelUpper(nameTwo);
  std::string out = "Text comparison of " + upperOne + " and " + upperTwo +
                    (ignoreCase ? "     Without case sensitivity.\n" : "\n");
  std::vector<std::string> a = modelPieces(one), b = modelPieces(two);
  int diff = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (modelSame(a[i], b[i], ignoreCase)) continue;
    if (diff < 255) ++diff;
    std::string number = numbers ? std::to_string(i + 1) + ": " : "";
    out += "***** " + upperOne + " " +
           std::string(nameOne.size() < 32 ? 32 - nameOne.size() : 0, '*') + "\n";
    out += number + modelText(a[i]);
    out += "***** " + upperTwo + "\n";
    out += number + modelText(b[i]);
    out += std::string(39, '*') + "\n";
  }
  if (one.size() > two.size()) out += upperOne + " longer than " + upperTwo + ".\n";
  if (two.size() > one.size()) out += upperTwo + " longer than " + upperOne + ".\n";
  return out + modelSummary(diff);
}
