#pragma once

// A plain, byte-at-a-time model of the text reading rules, kept apart from the real reader so
// that the two can be checked against each other.

#include <string>
#include <vector>

// The pieces of a file: CR dropped, the text ended by Ctrl-Z, a piece ended by its LF or by its
// 1023rd character.
inline std::vector<std::string> modelPieces(const std::string& bytes) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : bytes) {
    if (c == '\x1a') break;
    if (c == '\r') continue;
    piece += c;
    if (c == '\n' || piece.size() == 1023) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// A piece as it is compared and written: up to its first zero byte.
inline std::string modelText(const std::string& piece) {
  return piece.substr(0, piece.find('\0'));
}

inline bool modelSame(const std::string& a, const std::string& b, bool ignoreCase) {
  std::string x = modelText(a), y = modelText(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    char p = x[i], q = y[i];
    if (ignoreCase) {
      if (p >= 'a' && p <= 'z') p -= 0x20;
      if (q >= 'a' && q <= 'z') q -= 0x20;
    }
    if (p != q) return false;
  }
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
