#pragma once

// Texts that several test tables expect, spelled out once.

#include <string>

const std::string kUsage =
    "DUET [/B] [/L] [/C] [/N] [filename] [filename]\n"
    " /B Perform a binary comparison. \n"
    " /L Compare files as ASCII text.\n"
    " /C Disregard case in ASCII comparison.\n"
    " /N Display line numbers in ASCII comparison.\n"
    "\n"
    "DUET compares two files and displays the differences between them.\n"
    "Version 1.0         Free software under the MIT License.";

const std::string kClosing = "***************************************\n";

// The numbered lines PREFIX1 to PREFIXn, each with its LF.
inline std::string lines(int n, const char* prefix) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += prefix + std::to_string(i) + "\n";
  return out;
}

// The text with every LF after a CR: as a CR LF system writes it.
inline std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The text with the CR of every CR LF left out.
inline std::string withoutCrLf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// The text with the bytes behind its first Ctrl-Z changed, each to another that is no letter in
// the other case, while CR, LF and Ctrl-Z stay and none is made: the lines behind it keep their
// shape, but whatever reads past the Ctrl-Z finds other pieces there than the original has.
inline std::string withOtherBytesBehindCtrlZ(std::string text) {
  size_t ctrlZ = text.find('\x1a');
  if (ctrlZ == std::string::npos) return text;
  for (size_t i = ctrlZ + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\n' && c != '\r' && c != '\x1a' && c != '\x0b' && c != '\x0c' && c != '\x1b')
      text[i] = static_cast<char>(c ^ 1);
  }
  return text;
}
