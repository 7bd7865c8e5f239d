#pragma once

#include <map>
#include <set>
#include <string>

#include "byte_source.h"

// Bytes in memory served as a file, for tests.
class MemorySource : public ByteSource {
 public:
  // maxRead caps what one read delivers; failAt makes reads fail once that many bytes are
  // delivered (-1: never); withSize false makes it a file without a size, like a pipe.
  explicit MemorySource(std::string data, size_t maxRead = SIZE_MAX, long long failAt = -1,
                        bool withSize = true);
  long long read(char* buf, size_t n) override;
  long long size() override;

 private:
  std::string data_;
  size_t pos_ = 0;
  size_t maxRead_;
  long long failAt_;
  bool withSize_;
};

// A set of named in-memory files; names listed in directories exist but cannot be opened.
class MemoryFileSystem : public FileSystem {
 public:
  struct File {
    std::string data;
    size_t maxRead = SIZE_MAX;
    long long failAt = -1;
    bool withSize = true;
  };
  std::map<std::string, File> files;
  std::set<std::string> directories;

  void add(const std::string& name, std::string data) { files[name].data = std::move(data); }
  bool exists(const std::string& path) override;
  std::unique_ptr<ByteSource> open(const std::string& path) override;
};
