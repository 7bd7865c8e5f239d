#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string_view>

// Where the writer's bytes end up: standard output, or a string in tests.
class OutputSink {
 public:
  // Takes all n bytes; a failed write is not noticed.
  virtual void write(const char* data, size_t n) = 0;

 protected:
  ~OutputSink() = default;
};

// Buffered output: everything the program writes goes through one writer, in a buffer that the
// caller provides.
class Writer {
 public:
  // The buffer must hold at least kMinSize bytes.
  Writer(OutputSink& sink, char* buffer, size_t size) : sink_(sink), buf_(buffer), size_(size) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { flush(); }

  void put(std::string_view s) {
    if (s.size() > size_ - used_) {
      putLong(s);
      return;
    }
    memcpy(buf_ + used_, s.data(), s.size());
    used_ += s.size();
  }
  void put(char c) {
    if (used_ == size_) flush();
    buf_[used_++] = c;
  }
  // The text with a-z written as A-Z: how every message shows a file name.
  void putUpper(std::string_view s);
  // n copies of c.
  void putRepeated(char c, size_t n);
  // Decimal digits of n, without leading zeros.
  void putDecimal(uint64_t n);
  // Room for at least n bytes (n at most kMinSize), to be filled and then committed.
  char* reserve(size_t n) {
    if (n > size_ - used_) flush();
    return buf_ + used_;
  }
  void commit(size_t n) { used_ += n; }
  void flush();

  static constexpr size_t kMinSize = 256;

 private:
  void putLong(std::string_view s);

  OutputSink& sink_;
  char* buf_;
  size_t size_;
  size_t used_ = 0;
};
