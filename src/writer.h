#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Where the writer's bytes end up: standard output, or a string in tests.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Takes all n bytes; a failed write is not noticed.
  virtual void write(const char* data, size_t n) = 0;
};

class StringSink : public OutputSink {
 public:
  std::string text;
  void write(const char* data, size_t n) override { text.append(data, n); }
};

// Buffered output: everything the program writes goes through one writer.
class Writer {
 public:
  explicit Writer(OutputSink& sink) : sink_(sink) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { flush(); }

  void put(std::string_view s) {
    if (s.size() > kSize - used_) {
      putLong(s);
      return;
    }
    s.copy(buf_ + used_, s.size());
    used_ += s.size();
  }
  void put(char c) {
    if (used_ == kSize) flush();
    buf_[used_++] = c;
  }
  // Decimal digits of n, without leading zeros.
  void putDecimal(uint64_t n);
  // Room for at least n bytes, to be filled and then committed.
  char* reserve(size_t n) {
    if (n > kSize - used_) flush();
    return buf_ + used_;
  }
  void commit(size_t n) { used_ += n; }
  void flush();

  static constexpr size_t kSize = 64 * 1024;

 private:
  void putLong(std::string_view s);

  OutputSink& sink_;
  size_t used_ = 0;
  char buf_[kSize];
};
