#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// An open input file, read once from the front.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to n bytes into buf: the count delivered, 0 at the end, -1 when the read fails.
  virtual long long read(char* buf, size_t n) = 0;
  // The file's size as the file system gives it, or -1 when it gives none that can be trusted
  // (a pipe, a socket, a /proc file): then the length is found by reading to the end.
  virtual long long size() = 0;
};

// Where the names on the command line are looked up and opened.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The existence test: true when the path's attributes can be read (a directory passes).
  virtual bool exists(const std::string& path) = 0;
  // Opens a file for reading; null when it cannot be read as a file (a directory included).
  virtual std::unique_ptr<ByteSource> open(const std::string& path) = 0;
};
