#pragma once

// Test doubles for the program's seams: files served from memory, output collected in a string,
// and buffers for a run.

#include <stdint.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "file_system.h"
#include "output/writer.h"
#include "workspace.h"

// Bytes in memory served as a file.
class MemorySource : public ByteSource {
 public:
  // maxRead caps what one read delivers; failAt makes reads fail once that many bytes are
  // delivered (-1: never); withSize false makes it a file without a size, like a pipe; size, when
  // not -1, is the size the file claims whatever it holds (as sysfs files do). device makes it a
  // terminal: it may wait, may never end, and states the claimed size or 0. stallAt makes a
  // source that stalls once so many bytes are delivered: a read there would wait for ever, and
  // is counted in *stalls instead, delivering nothing.
  explicit MemorySource(std::string data, size_t maxRead = SIZE_MAX, long long failAt = -1,
                        bool withSize = true, long long claimedSize = -1, bool device = false,
                        long long stallAt = -1, int* stalls = nullptr);
  virtual ~MemorySource() = default;
  long long read(char* buf, size_t n) override;
  long long size() override;
  bool mayWait() override { return !withSize_ || device_; }
  bool mayNeverEnd() override { return device_; }

 private:
  std::string data_;
  size_t pos_ = 0;
  size_t maxRead_;
  long long failAt_;
  bool withSize_;
  long long claimedSize_;
  bool device_;
  long long stallAt_;
  int* stalls_;
};

// A set of named in-memory files; names listed in directories exist but cannot be opened; names
// listed in streams are one stream, whichever name opens it. Arguments that begin with "/" are
// taken by the POSIX rule, or, with slashPathsAllowed made false, as on DOS and Windows.
class MemoryFileSystem : public FileSystem {
 public:
  struct File {
    std::string data;
    size_t maxRead = SIZE_MAX;
    long long failAt = -1;
    bool withSize = true;
    long long claimedSize = -1;
    bool device = false;
    long long stallAt = -1;
  };
  std::map<std::string, File> files;
  std::set<std::string> directories;
  std::set<std::string> streams;
  bool slashPathsAllowed = true;
  int stalls = 0;  // reads of a source that stalls, made where it stalls: each would wait for ever

  virtual ~MemoryFileSystem() = default;
  void add(const std::string& name, std::string data) { files[name].data = std::move(data); }
  bool exists(const char* path) override;
  // Opening any source that may wait may wait too, as a FIFO's open does.
  bool openMayWait(const char* path) override;
  ByteSource* open(const char* path, int slot) override;
  void close(ByteSource* source) override;
  bool sameStream(ByteSource& one, ByteSource& two) override;
  bool slashArgumentIsPath(const char* arg) override {
    return slashPathsAllowed && slashPathRule(arg);
  }

 private:
  std::unique_ptr<MemorySource> open_[2];
  std::string openName_[2];
};

class StringSink : public OutputSink {
 public:
  explicit StringSink(LineEnd ends = LineEnd::kLf) : ends_(ends) {}
  std::string text;
  virtual ~StringSink() = default;
  LineEnd lineEnd() const override { return ends_; }
  bool write(const char* data, size_t n) override {
    text.append(data, n);
    return true;
  }

 private:
  LineEnd ends_;
};

// The buffers of one run, on the heap; small sizes push the reading and the writing through
// their refills.
class TestBuffers {
 public:
  explicit TestBuffers(size_t inputSize = 64 * 1024, size_t outputSize = 64 * 1024)
      : output_(outputSize), one_(inputSize), two_(inputSize) {
    ws = {output_.data(), outputSize, one_.data(), two_.data(), inputSize};
  }
  Workspace ws;

 private:
  std::vector<char> output_, one_, two_;
};
