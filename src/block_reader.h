#pragma once

#include <cstddef>

#include "byte_source.h"

// Reads a file in blocks for the binary comparison. A block is short only at the end of the
// file: a pipe or terminal that delivers less is read again until the block is full.
class BlockReader {
 public:
  // A whole number of 1024-byte blocks; small enough to stay in the L2 cache.
  static constexpr size_t kBlockSize = 64 * 1024;

  explicit BlockReader(ByteSource& source) : source_(source) {}
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // Reads the next block: the number of bytes in it (below kBlockSize only at the end of the
  // file), or -1 when a read fails.
  long long fill();
  const unsigned char* data() const { return buffer_; }

 private:
  ByteSource& source_;
  unsigned char buffer_[kBlockSize];
};
