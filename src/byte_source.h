#pragma once

#include <stddef.h>

// An open input file, read once from the front. Sources live in the file system that opened
// them, which also closes them: nothing is made or freed on the heap.
class ByteSource {
 public:
  // Reads up to n bytes into buf: the count delivered, 0 at the end, -1 when the read fails.
  virtual long long read(char* buf, size_t n) = 0;
  // The file's size as the file system gives it, or -1 when it gives none that can be trusted
  // (a pipe, a socket, a proc or sysfs file): then the length is found by reading to the end.
  virtual long long size() = 0;
  // True when a read may wait on something outside (a pipe, a terminal, a device): not a file.
  virtual bool mayWait() = 0;
  // True when reading on may never come to an end (a terminal, a character device): its length
  // is then the size it states, never what a read to its end would find. A pipe ends once its
  // writers have gone, a file at its size.
  virtual bool mayNeverEnd() = 0;

 protected:
  ~ByteSource() = default;
};
