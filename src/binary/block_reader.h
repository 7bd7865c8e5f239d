#pragma once

#include <stddef.h>

#include "byte_source.h"
#include "output/writer.h"

// Reads a file in chunks of whole 1024-byte blocks for the binary comparison. A chunk is short
// only at the end of the file or where a read failed: a pipe or terminal that delivers less is
// read again until the chunk is full.
class BlockReader {
 public:
  static constexpr size_t kBlock = 1024;

  // Reads through the given buffer, as many whole blocks as it holds (at least one); with shown,
  // writes out what that writer holds before each read (of a source that may wait).
  BlockReader(ByteSource& source, char* buffer, size_t size, Writer* shown = nullptr)
      : source_(source),
        shown_(shown),
        buffer_(reinterpret_cast<unsigned char*>(buffer)),
        size_(size / kBlock * kBlock) {}
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  struct Chunk {
    size_t count;  // bytes delivered
    bool failed;   // a read failed after them; otherwise a short chunk is the end of the file
  };
  // Reads the next chunk of at most `want` bytes (a whole number of blocks, at most size()).
  Chunk fill(size_t want);
  const unsigned char* data() const { return buffer_; }
  size_t size() const { return size_; }  // the bytes of the buffer's whole blocks

 private:
  ByteSource& source_;
  Writer* shown_;
  unsigned char* buffer_;
  size_t size_;
};
