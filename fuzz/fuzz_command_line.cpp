// The command-line rules on arbitrary argument vectors: no crash, and every run ends in exactly
// one of the usage screen, an invalid switch, or a comparison.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "memory_files.h"
#include "run_in_memory.h"

namespace {

const std::string kUsageStart = "DUET [/B] [/L] [/C] [/N] [filename] [filename]\n";

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// What may stand before a comparison's header: the two warnings, each at most once, in order.
size_t afterWarnings(const std::string& s) {
  size_t at = 0;
  for (const char* w : {"Case sensitivity can only be turned off for ASCII comparisons.\n",
                        "Line numbers are only displayed for ASCII comparisons.\n"}) {
    if (s.compare(at, std::string(w).size(), w) == 0) at += std::string(w).size();
  }
  return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = {"duet"};
  std::string word;
  for (size_t i = 0; i < size && words.size() < 20; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());

  MemoryFileSystem fs;
  for (const char* name : {"a", "b", "X.EXE", "/d", "/dev/x", "-B"}) fs.add(name, "a\nb\n");
  fs.directories.insert("dir");
  Outcome run = runInMemory(fs, argv);
  const std::string& out = run.output;
  int status = run.status;
  if (status < 0 || status > 255) abort();

  bool usage = startsWith(out, kUsageStart);
  bool invalid = startsWith(out, "Invalid switch, \"");
  size_t header = afterWarnings(out);
  bool compared = out.compare(header, 19, "Text comparison of ") == 0 ||
                  out.compare(header, 21, "Binary comparison of ") == 0;
  if (usage + invalid + compared != 1) abort();
  if ((usage || invalid) && status != 1) abort();
  if (invalid && out.find("\"\n" + kUsageStart) == std::string::npos) abort();
  return 0;
}
