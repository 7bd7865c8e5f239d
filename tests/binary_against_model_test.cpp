// The binary comparison, chunks and skips over equal runs and all, against the plain model on
// random files that are mostly alike: lengths around the 1024-byte blocks and the buffers, bytes
// of every value, a few or hundreds of differences, files and pipes read through buffers and
// reads of many sizes, now and then the text switches; the output and the exit status must be the
// model's.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "binary_model.h"
#include "memory_files.h"
#include "run_in_memory.h"

namespace {

const size_t kLengths[] = {0,    1,    63,   64,   65,   1023,  1024,  1025,  2047,
                           2048, 3000, 4095, 4096, 4097, 10000, 65535, 65536, 70001};

size_t randomLength(std::mt19937& rng) {
  return kLengths[rng() % (sizeof kLengths / sizeof kLengths[0])];
}

// Mostly a few byte values, so that runs of equal bytes are common, and now and then any.
char randomByte(std::mt19937& rng) {
  static const char kCommon[] = {'\0', '\x7f', '\x80', '\xff', 'a'};
  return rng() % 8 ? kCommon[rng() % 5] : static_cast<char>(rng());
}

// A copy with so many bytes changed, each to another value, and a length of its own now and then.
std::string changed(const std::string& bytes, std::mt19937& rng) {
  std::string out = bytes;
  static const int kChanges[] = {0, 1, 2, 5, 40, 300};
  int changes = kChanges[rng() % 6];
  for (int k = 0; k < changes && !out.empty(); ++k) {
    size_t at = rng() % out.size();
    out[at] = static_cast<char>(out[at] ^ (1 + rng() % 255));
  }
  if (rng() % 3 == 0) {
    size_t length = randomLength(rng);
    if (length < out.size())
      out.resize(length);
    else
      while (out.size() < length) out += randomByte(rng);
  }
  return out;
}

TEST(BinaryAgainstModel, RandomFilesGiveTheModelsOutput) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 2000; ++round) {
    std::string one(randomLength(rng), '\0');
    bool runs = rng() % 2;  // one byte repeated, or bytes of their own
    char fill = randomByte(rng);
    for (char& c : one) c = runs ? fill : randomByte(rng);
    std::string two = changed(one, rng);
    if (rng() % 2) std::swap(one, two);
    size_t maxRead = std::vector<size_t>{1, 7, 100, 1000, 1024, 4096, SIZE_MAX}[rng() % 7];
    size_t inputSize = std::vector<size_t>{1024, 4096, 64 * 1024}[rng() % 3];
    size_t outputSize = std::vector<size_t>{Writer::kMinSize, 4096, 64 * 1024}[rng() % 3];

    bool ignoreCase = rng() % 8 == 0, numbers = rng() % 8 == 0;

    MemoryFileSystem fs;
    fs.files["one.bin"] = {one, maxRead, -1, rng() % 4 != 0};
    fs.files["Two.dat"] = {two, maxRead, -1, rng() % 4 != 0};
    std::vector<const char*> args = {"duet", "/B", "one.bin", "Two.dat"};
    if (ignoreCase) args.push_back("/C");
    if (numbers) args.push_back("/N");
    Outcome r = runInMemory(fs, args, TestBuffers(inputSize, outputSize));
    ModelRun model = modelBinaryRun(one, two, "one.bin", "Two.dat", ignoreCase, numbers);
    ASSERT_EQ(r.output, model.output) << "round " << round;
    ASSERT_EQ(r.status, model.status) << "round " << round;
  }
}

}  // namespace
