/*
 * Serves named byte strings as openable sources, with short reads, failures, stalls and odd sizes
 * on request. open() copies a file's settings into a source held in one of two slots, and read()
 * then advances that source's own position until close() frees the slot.
 */
#include "memory_files.h"

#include <string.h>

#include <algorithm>

// A maxRead of 0 becomes 1, since a read that delivers nothing would look like the end of the
// data.
MemorySource::MemorySource(std::string data, size_t maxRead, long long failAt, bool withSize,
                           long long claimedSize, bool device, long long stallAt, int* stalls)
    : data_(std::move(data)),
      maxRead_(std::max<size_t>(maxRead, 1)),
      failAt_(failAt),
      withSize_(withSize),
      claimedSize_(claimedSize),
      device_(device),
      stallAt_(stallAt),
      stalls_(stalls) {}

long long MemorySource::read(char* buf, size_t n) {
  size_t limit = data_.size();
  if (stallAt_ >= 0) {
    // Tested before failAt_, so a stall wins where both stand at the same byte.
    if (pos_ >= static_cast<size_t>(stallAt_)) {
      if (stalls_) ++*stalls_;
      return 0;
    }
    limit = std::min(limit, static_cast<size_t>(stallAt_));
  }
  if (failAt_ >= 0) {
    if (pos_ >= static_cast<size_t>(failAt_)) return -1;
    limit = std::min(limit, static_cast<size_t>(failAt_));
  }
  // pos_ never passes limit, so the subtraction cannot wrap. With 10 bytes, maxRead 3 and failAt
  // 4, large reads return 3, 1, then -1.
  size_t count = std::min({n, maxRead_, limit - pos_});
  memcpy(buf, data_.data() + pos_, count);
  pos_ += count;
  return static_cast<long long>(count);
}

long long MemorySource::size() {
  if (device_) return claimedSize_ >= 0 ? claimedSize_ : 0;
  if (!withSize_) return -1;
  return claimedSize_ >= 0 ? claimedSize_ : static_cast<long long>(data_.size());
}

bool MemoryFileSystem::exists(const char* path) {
  return files.count(path) > 0 || directories.count(path) > 0;
}

ByteSource* MemoryFileSystem::open(const char* path, int slot) {
  auto it = files.find(path);
  if (it == files.end()) return nullptr;
  const File& f = it->second;
  // Destroys whatever source the slot still held, so earlier pointers from this slot become
  // invalid.
  open_[slot] = std::make_unique<MemorySource>(f.data, f.maxRead, f.failAt, f.withSize,
                                               f.claimedSize, f.device, f.stallAt, &stalls);
  openName_[slot] = path;
  return open_[slot].get();
}

bool MemoryFileSystem::openMayWait(const char* path) {
  auto it = files.find(path);
  return it != files.end() && (!it->second.withSize || it->second.device);
}

void MemoryFileSystem::close(ByteSource* source) {
  for (auto& s : open_)
    if (s.get() == source) s.reset();
}

bool MemoryFileSystem::sameStream(ByteSource&, ByteSource&) {
  // Goes by the names last opened in slots 0 and 1, which close() leaves in place; the arguments
  // are not looked at.
  return streams.count(openName_[0]) > 0 && streams.count(openName_[1]) > 0;
}
