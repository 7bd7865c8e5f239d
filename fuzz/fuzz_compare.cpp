// The text and binary comparisons on two inputs cut from the fuzz data, with switches from it:
// no crash, no sanitizer report, and the tally and the reports agree with a plain model.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "memory_files.h"
#include "run_in_memory.h"
#include "text_model.h"

namespace {

size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint8_t flags = data[0];
  size_t split = (data[1] | data[2] << 8) % (size - 4 + 1);
  size_t maxRead = 1 + data[3] * 97;
  std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  std::string one = rest.substr(0, split), two = rest.substr(split);
  bool binary = flags & 1, ignoreCase = flags & 2, numbers = flags & 4;
  if (!binary) {  // keep '*' out of the pieces, so that the blocks can be counted
    for (std::string* s : {&one, &two})
      for (char& c : *s)
        if (c == '*') c = '+';
  }

  MemoryFileSystem fs;
  fs.files["1"] = {one, maxRead, -1, !(flags & 8)};
  fs.files["2"] = {two, maxRead, -1, !(flags & 16)};
  std::vector<const char*> args = {"duet", "1", "2"};
  if (binary) args.push_back("/B");
  if (ignoreCase) args.push_back("/C");
  if (numbers) args.push_back("/N");
  Outcome run = runInMemory(fs, args);
  const std::string& output = run.output;
  int status = run.status;

  size_t expected = 0, reported;
  if (binary) {
    for (size_t i = 0; i < one.size() && i < two.size(); ++i) expected += one[i] != two[i];
    reported = 0;
    for (size_t at = output.find('\n'); at != std::string::npos; at = output.find('\n', at + 1))
      reported += at + 17 <= output.size() && output[at + 9] == ':' && output[at + 16] == '\n';
  } else {
    expected = modelDifferences(one, two, ignoreCase).size();
    reported = countOf(output, "***** 2\n");
  }
  if (reported != expected) abort();
  if (status != static_cast<int>(expected < 255 ? expected : 255)) abort();
  // The length remark stands right before the summary, the output's last line.
  std::string before = output.substr(0, output.rfind('\n') + 1);
  if (endsWith(before, "\n1 longer than 2.\n") != (one.size() > two.size())) abort();
  if (endsWith(before, "\n2 longer than 1.\n") != (two.size() > one.size())) abort();
  return 0;
}
