#pragma once

#include <stddef.h>

// An open input file, read once from the front. Sources live in the file system that opened
// them, which also closes them: nothing is made or freed on the heap.
class ByteSource {
 public:
  // Reads up to n bytes into buf: the count delivered, 0 at the end, -1 when the read fails.
  virtual long long read(char* buf, size_t n) = 0;
  // The file's size as the file system gives it, or -1 when it gives none that can be trusted
  // (a pipe, a socket, a /proc file): then the length is found by reading to the end.
  virtual long long size() = 0;

 protected:
  ~ByteSource() = default;
};

// Where the names on the command line are looked up and opened.
class FileSystem {
 public:
  // The existence test: true when the path's attributes can be read (a directory passes).
  virtual bool exists(const char* path) = 0;
  // Opens a file for reading as the first (slot 0) or the second (slot 1) file of the pair;
  // null when it cannot be read as a file (a directory included).
  virtual ByteSource* open(const char* path, int slot) = 0;
  // Closes a source that open returned.
  virtual void close(ByteSource* source) = 0;
  // True when the two sources read one and the same stream (a pipe or a terminal named twice),
  // whose bytes they would split between them.
  virtual bool sameStream(ByteSource& one, ByteSource& two) = 0;

 protected:
  ~FileSystem() = default;
};
