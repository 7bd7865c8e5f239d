// The text and binary comparisons on two inputs cut from the fuzz data, or on one input and a
// copy of it with other line ends or a byte changed (and other bytes behind a Ctrl-Z), with
// switches and buffer sizes from it: no crash, no sanitizer report, and the output and the exit
// status byte for byte the plain models'.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "binary_model.h"
#include "golden_text.h"
#include "memory_files.h"
#include "run_in_memory.h"
#include "text_model.h"

namespace {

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
  // The equal runs and the CR LF against LF runs that the fast paths take are rare in random
  // bytes: the second file can be made from the first.
  switch ((flags >> 5) & 3) {
    case 1:  // the same text with CR LF line ends
      one = rest;
      two = withCrLf(rest);
      break;
    case 2:  // the same text with LF line ends
      one = rest;
      two = withoutCrLf(rest);
      break;
    case 3:  // the same bytes, one of them changed
      one = two = rest;
      if (!two.empty()) two[split % two.size()] ^= 0x20;
      break;
  }
  // Behind a Ctrl-Z a copy holds other bytes: a text comparison that reads past one then reports
  // pieces that the model does not have.
  if ((flags >> 5) & 3) two = withOtherBytesBehindCtrlZ(two);

  MemoryFileSystem fs;
  fs.files["1"] = {one, maxRead, -1, !(flags & 8)};
  fs.files["2"] = {two, maxRead, -1, !(flags & 16)};
  std::vector<const char*> args = {"duet", "1", "2"};
  if (binary) args.push_back("/B");
  if (ignoreCase) args.push_back("/C");
  if (numbers) args.push_back("/N");
  // Small buffers put many refills and flushes in a short input.
  TestBuffers buffers = flags & 128 ? TestBuffers(1024, Writer::kMinSize) : TestBuffers();
  Outcome run = runInMemory(fs, args, buffers);
  const std::string& output = run.output;
  int status = run.status;

  if (binary) {
    ModelRun model = modelBinaryRun(one, two, "1", "2", ignoreCase, numbers);
    if (output != model.output || status != model.status) abort();
  } else {
    size_t expected = modelDifferences(one, two, ignoreCase).size();
    if (output != modelTextRun(one, two, "1", "2", ignoreCase, numbers)) abort();
    if (status != static_cast<int>(expected < 255 ? expected : 255)) abort();
  }
  // The length remark stands right before the summary, the output's last line.
  std::string before = output.substr(0, output.rfind('\n') + 1);
  if (endsWith(before, "\n1 longer than 2.\n") != (one.size() > two.size())) abort();
  if (endsWith(before, "\n2 longer than 1.\n") != (two.size() > one.size())) abort();
  return 0;
}
