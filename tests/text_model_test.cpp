// The text comparison, fast paths and all, against the plain model on random files that are
// mostly alike: CR, Ctrl-Z, zero bytes, case changes and lines around 1023 characters.
#include "text_model.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "memory_files.h"
#include "run_in_memory.h"

namespace {

std::string randomLine(std::mt19937& rng) {
  static const size_t kLengths[] = {0, 1, 2, 5, 30, 63, 64, 65, 1021, 1022, 1023, 1024, 2046, 2047};
  static const char kRare[] = {'\r', '\0', '\t', '\xff'};
  size_t len = kLengths[rng() % (sizeof kLengths / sizeof kLengths[0])];
  std::string line;
  for (size_t i = 0; i < len; ++i) line += "abcXYZ[{ 09"[rng() % 11];
  if (!line.empty() && rng() % 10 == 0) line[rng() % line.size()] = kRare[rng() % 4];
  if (!line.empty() && rng() % 300 == 0) line[rng() % line.size()] = '\x1a';
  if (rng() % 8 == 0) line += '\r';
  return line + '\n';
}

// A change here and there: a letter's case, a byte, a CR, a line dropped.
std::string mutate(std::string text, std::mt19937& rng) {
  int changes = static_cast<int>(rng() % 4);
  for (int k = 0; k < changes && !text.empty(); ++k) {
    size_t at = rng() % text.size();
    switch (rng() % 5) {
      case 0:
        text[at] = static_cast<char>(text[at] ^ 0x20);
        break;
      case 1:
        text[at] = 'q';
        break;
      case 2:
        text.insert(at, 1, '\r');
        break;
      case 3:
        text.erase(at, 1);
        break;
      case 4:
        text.insert(at, 1, '\n');
        break;
    }
  }
  return text;
}

// Pair numbers of the difference blocks in the output of a numbered run (pieces hold no '*').
std::vector<size_t> reportedPairs(const std::string& output) {
  std::vector<size_t> pairs;
  for (size_t at = output.find("***** 1 "); at != std::string::npos;
       at = output.find("***** 1 ", at + 1)) {
    size_t number = output.find('\n', at) + 1;
    pairs.push_back(std::stoul(output.substr(number)));
  }
  return pairs;
}

TEST(TextAgainstModel, RandomFilesReportTheModelsPairs) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 1000; ++round) {
    std::string one;
    int lines = 1 + static_cast<int>(rng() % 120);
    for (int i = 0; i < lines; ++i) one += randomLine(rng);
    std::string two = mutate(one, rng);
    bool ignoreCase = rng() % 2;
    size_t maxRead = std::vector<size_t>{1, 7, 100, 1000, 4096, SIZE_MAX}[rng() % 6];

    MemoryFileSystem fs;
    fs.files["1"] = {one, maxRead};
    fs.files["2"] = {two, maxRead};
    std::vector<const char*> args = {"duet", "/N", "1", "2"};
    if (ignoreCase) args.push_back("/C");
    Outcome r = runInMemory(fs, args);
    std::vector<size_t> expected = modelDifferences(one, two, ignoreCase);
    ASSERT_EQ(reportedPairs(r.output), expected) << "round " << round;
    ASSERT_EQ(r.status, expected.size() < 255 ? static_cast<int>(expected.size()) : 255);
  }
}

}  // namespace
