/*
 * Serves named strings as files, with short reads, failures and missing sizes set per file.
 */
#include "memory_files.h"

#include <algorithm>
#include <cstring>

// A cap of 0 is raised to 1, because a read of 0 bytes means the end.
MemorySource::MemorySource(std::string data, size_t maxRead, long long failAt, bool withSize)
    : data_(std::move(data)),
      maxRead_(std::max<size_t>(maxRead, 1)),
      failAt_(failAt),
      withSize_(withSize) {}

long long MemorySource::read(char* buf, size_t n) {
  size_t limit = data_.size();
  // With 10 bytes, failAt 4 and maxRead 3, large reads return 3, 1, then -1; a failAt beyond the
  // data never takes effect.
  if (failAt_ >= 0) {
    if (pos_ >= static_cast<size_t>(failAt_)) return -1;
    limit = std::min(limit, static_cast<size_t>(failAt_));
  }
  size_t count = std::min({n, maxRead_, limit - pos_});
  memcpy(buf, data_.data() + pos_, count);
  pos_ += count;
  return static_cast<long long>(count);
}

long long MemorySource::size() {
  return withSize_ ? static_cast<long long>(data_.size()) : -1;
}

bool MemoryFileSystem::exists(const std::string& path) {
  return files.count(path) > 0 || directories.count(path) > 0;
}

std::unique_ptr<ByteSource> MemoryFileSystem::open(const std::string& path) {
  auto it = files.find(path);
  if (it == files.end()) return nullptr;
  const File& f = it->second;
  // The source gets its own copy of the data, so each open reads independently from the start.
  return std::make_unique<MemorySource>(f.data, f.maxRead, f.failAt, f.withSize);
}
