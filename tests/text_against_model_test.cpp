// The text comparison, fast paths and all, against the plain model on random files that are
// mostly alike: CR LF against LF, CR, Ctrl-Z, zero bytes, case changes and lines around 1023
// characters and longer, read through buffers and reads of many sizes; the output must be the
// model's byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "golden_text.h"
#include "memory_files.h"
#include "run_in_memory.h"
#include "text_model.h"

namespace {

std::string randomLine(std::mt19937& rng) {
  static const size_t kLengths[] = {0,   1,   2,    5,    30,   63,   64,   65,   127,
                                    128, 300, 1021, 1022, 1023, 1024, 2046, 2047, 5000};
  static const char kRare[] = {'\r', '\0', '\t', '\xff'};
  size_t len = kLengths[rng() % (sizeof kLengths / sizeof kLengths[0])];
  std::string line;
  if (rng() % 12 == 0) {
    line.assign(len, '\0');  // a run of zero bytes
  } else {
    for (size_t i = 0; i < len; ++i) line += "abcXYZ[{ 09"[rng() % 11];
    if (!line.empty() && rng() % 10 == 0) line[rng() % line.size()] = kRare[rng() % 4];
  }
  if (!line.empty() && rng() % 300 == 0) line[rng() % line.size()] = '\x1a';
  return line;
}

// The same lines with their own ends: LF, CR LF, or either line by line.
struct Ends {
  int mode;  // 0: LF, 1: CR LF, 2: mixed
  std::string after(std::mt19937& rng) const {
    bool crLf = mode == 1 || (mode == 2 && rng() % 2);
    return crLf ? "\r\n" : "\n";
  }
};

// A change here and there: a letter's case, a byte, a CR, a line end, a line dropped.
std::string mutate(std::string text, std::mt19937& rng) {
  int changes = static_cast<int>(rng() % 4);
  for (int k = 0; k < changes && !text.empty(); ++k) {
    size_t at = rng() % text.size();
    switch (rng() % 6) {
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
      case 5: {
        size_t end = text.find('\n', at);
        if (end != std::string::npos) text.erase(at, end - at + 1);
        break;
      }
    }
  }
  return text;
}

// A name of so many characters, ending in .txt; around 32 the filler stars change, and from 121
// on the name lines no longer fit where they are made once per run.
std::string nameOf(size_t length, char letter) {
  return std::string(length - 4, letter) + ".txt";
}

TEST(TextAgainstModel, RandomFilesGiveTheModelsOutput) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 1500; ++round) {
    std::vector<std::string> lines(1 + rng() % 150);
    for (std::string& line : lines) line = randomLine(rng);
    Ends endsOne{static_cast<int>(rng() % 3)}, endsTwo{static_cast<int>(rng() % 3)};
    if (rng() % 2) endsTwo = endsOne;
    std::string one, two;
    for (const std::string& line : lines) {
      one += line + endsOne.after(rng);
      two += line + endsTwo.after(rng);
    }
    if (rng() % 5) two = mutate(two, rng);
    if (rng() % 4 == 0) one = mutate(one, rng);
    bool ignoreCase = rng() % 2, numbers = rng() % 4 != 0;
    size_t maxRead = std::vector<size_t>{1, 7, 100, 1000, 4096, SIZE_MAX}[rng() % 6];
    size_t inputSize = std::vector<size_t>{1024, 4096, 64 * 1024}[rng() % 3];
    size_t outputSize = std::vector<size_t>{Writer::kMinSize, 4096, 64 * 1024}[rng() % 3];
    static const size_t kNameLengths[] = {5, 31, 32, 33, 120, 121, 200};
    std::string nameOne = nameOf(kNameLengths[rng() % 7], 'a');
    std::string nameTwo = nameOf(kNameLengths[rng() % 7], 'b');

    MemoryFileSystem fs;
    fs.files[nameOne] = {one, maxRead};
    fs.files[nameTwo] = {two, maxRead};
    std::vector<const char*> args = {"duet", nameOne.c_str(), nameTwo.c_str()};
    if (ignoreCase) args.push_back("/C");
    if (numbers) args.push_back("/N");
    Outcome r = runInMemory(fs, args, TestBuffers(inputSize, outputSize));
    ASSERT_EQ(r.output, modelTextRun(one, two, nameOne, nameTwo, ignoreCase, numbers))
        << "round " << round;
    size_t differences = modelDifferences(one, two, ignoreCase).size();
    ASSERT_EQ(r.status, differences < 255 ? static_cast<int>(differences) : 255);
  }
}

// Lines of every length from 0 to 100 in turn, of letters in both cases.
std::string cycledLines(size_t count, const std::string& end) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    for (size_t k = 0; k < i % 101; ++k)
      out += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"[(i + k) % 52];
    out += end;
  }
  return out;
}

std::string swappedCase(std::string text) {
  for (char& c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
  return text;
}

// Text of CR LF lines against the same LF lines, and texts that differ in case alone, through
// read buffers of 1 KiB and more: a CR LF split between two buffers (the CR the first buffer's
// last byte), a CR before a Ctrl-Z split so too, CR CR LF, a lone CR and changed lines; with and
// without /C, the output must be the model's byte for byte.
TEST(TextAgainstModel, CrLfAgainstLfAndCaseFoldedGiveTheModelsOutput) {
  std::string lf = cycledLines(400, "\n");
  std::string crLf = withCrLf(lf);
  // The first line of 500 characters, the second of 521: its CR is byte 1023, the LF byte 1024.
  std::string split = std::string(500, 'x') + "\r\n" + std::string(521, 'y') + "\r\n" + crLf;
  std::string splitLf = std::string(500, 'x') + "\n" + std::string(521, 'y') + "\n" + lf;
  std::string ctrlZ = split.substr(0, 1023) + "\r\x1a" + crLf;
  std::string ctrlZLf = splitLf.substr(0, 1022) + "\x1a" + lf;
  std::string changed = lf;
  for (size_t at : {3000, 7000, 11000}) changed[at] = '#';
  std::string odd = crLf;
  odd.insert(5000, "\r");  // CR CR LF, or a lone CR
  odd.insert(odd.find('\n', 9000), "\r");
  odd.insert(14000, "\r");
  std::string crChanged = crLf;
  crChanged[crChanged.find('\r', 6000)] = '#';
  // Bytes 0x20 apart that are not letters.
  std::string neighbours = lf, neighboursTwo = lf;
  for (size_t i = 0; i < 4; ++i) {
    neighbours[2500 + 3000 * i] = "@[`{"[i];
    neighboursTwo[2500 + 3000 * i] = "`{@["[i];
  }
  std::string longLines;
  for (size_t length : {1021, 1022, 1023, 1024, 2046, 2047})
    longLines += cycledLines(30, "\n") + std::string(length, 'L') + "\n";
  struct Case {
    const char* name;
    std::string one, two;
  } cases[] = {
      {"CR LF against LF", crLf, lf},
      {"LF against CR LF", lf, crLf},
      {"a CR LF split between buffers", split, splitLf},
      {"a CR before a Ctrl-Z split between buffers", ctrlZ, ctrlZLf},
      {"changed lines", withCrLf(changed), lf},
      {"CR CR LF and lone CRs", odd, lf},
      {"a CR LF's CR changed", crChanged, lf},
      // The line behind them differs: its number shows the pieces counted before.
      {"lines around 1023 characters", withCrLf(longLines) + "one\r\n", longLines + "two\n"},
      {"neighbours of the letters", neighbours, withCrLf(neighboursTwo)},
      {"case changed", swappedCase(lf), lf},
      {"case changed, CR LF against LF", withCrLf(swappedCase(lf)), lf},
      {"case and lines changed", swappedCase(changed), withCrLf(lf)},
  };
  for (const Case& c : cases) {
    for (bool ignoreCase : {false, true}) {
      for (size_t inputSize : {1024, 4096, 64 * 1024}) {
        MemoryFileSystem fs;
        fs.files["one.txt"] = {c.one, SIZE_MAX};
        fs.files["two.txt"] = {c.two, SIZE_MAX};
        std::vector<const char*> args = {"duet", "one.txt", "two.txt", "/N"};
        if (ignoreCase) args.push_back("/C");
        Outcome r = runInMemory(fs, args, TestBuffers(inputSize));
        SCOPED_TRACE(std::string(c.name) + (ignoreCase ? ", /C" : "") + ", buffers of " +
                     std::to_string(inputSize));
        ASSERT_EQ(r.output, modelTextRun(c.one, c.two, "one.txt", "two.txt", ignoreCase, true));
        size_t differences = modelDifferences(c.one, c.two, ignoreCase).size();
        ASSERT_EQ(r.status, differences < 255 ? static_cast<int>(differences) : 255);
      }
    }
  }
}

}  // namespace
