#pragma once

#include <stddef.h>

#include "byte_source.h"
#include "output/writer.h"

// Reads a file in chunks of whole 1024-byte blocks for the binary comparison, as far as the
// comparison asks. A file is read in big reads, until the chunk is full or its end comes. A
// source that may wait (a pipe, a terminal) is read once each time the comparison needs more of
// it, and what that read gives is taken: it is never waited for where a loop over single
// blocks would not wait.
class BlockReader {
 public:
  static constexpr size_t kBlock = 1024;
  static constexpr size_t kNever = ~size_t{0};

  // Reads through the given buffer, as many whole blocks as it holds (at least one). With
  // shown, the source may wait: before each read, what that writer holds is written out.
  BlockReader(ByteSource& source, char* buffer, size_t size, Writer* shown = nullptr)
      : source_(source),
        shown_(shown),
        buffer_(reinterpret_cast<unsigned char*>(buffer)),
        size_(size / kBlock * kBlock) {}
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // Reads on toward `want` bytes of the chunk (at most size()): a file until it holds them, its
  // end comes or a read fails; a source that may wait in one read. Only while open().
  void more(size_t want);
  // Starts the next chunk, once every byte held has been compared.
  void nextChunk() { held_ = 0; }

  const unsigned char* data() const { return buffer_; }
  size_t size() const { return size_; }  // the bytes of the buffer's whole blocks
  size_t held() const { return held_; }  // the bytes of the chunk read so far
  // Neither the end nor a failed read has come: there may be more.
  bool open() const { return state_ == State::kOpen; }
  // The read after the bytes held failed.
  bool failed() const { return state_ == State::kFailed; }
  // Where a loop over single blocks stops in this chunk, as far as is known: just past the
  // block in which the file ends, which it compares as far as it goes; at the block whose read
  // fails, of which it compares nothing; kNever while the file is open.
  size_t stop() const {
    size_t block = held_ / kBlock * kBlock;
    if (open()) return kNever;
    return failed() ? block : block + kBlock;
  }

 private:
  enum class State { kOpen, kEnded, kFailed };

  ByteSource& source_;
  Writer* shown_;
  unsigned char* buffer_;
  size_t size_;
  size_t held_ = 0;
  State state_ = State::kOpen;
};
