#pragma once

#include <stddef.h>
#include <stdint.h>

#include "output_sink.h"
#include "string_functions.h"
#include "text_view.h"

// The decimal digits of n, without leading zeros, put in front of end (at most kMaxDigits of
// them); returns where they begin.
constexpr size_t kMaxDigits = 20;
char* decimalDigits(uint64_t n, char* end);

// Buffered output: everything the program writes goes through one writer, in a buffer that the
// caller provides.
class Writer {
 public:
  // The buffer must hold at least kMinSize bytes.
  Writer(OutputSink& sink, char* buffer, size_t size) : sink_(sink), buf_(buffer), size_(size) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { flush(); }

  void put(TextView s) {
    if (s.size() > size_ - used_) {
      putLong(s);
      return;
    }
    copy(buf_ + used_, s);
    used_ += s.size();
  }
  void put(char c) {
    if (used_ == size_) flush();
    buf_[used_++] = c;
  }
  // The text with a-z written as A-Z: how every message shows a file name.
  void putUpper(TextView s);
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
  // True once a write has failed: from then on nothing is sent, so the output is cut short but
  // never holed.
  bool failed() const { return failed_; }

  static constexpr size_t kMinSize = 256;

 private:
  void putLong(TextView s);
  // Most of what the comparisons write comes in short parts: those are copied here, in words
  // that may overlap, not by a call.
  static void copy(char* to, TextView s) {
    size_t n = s.size();
    const char* from = s.data();
    if (n >= 8 && n <= 16) {
      memcpy(to, from, 8);
      memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      memcpy(to, from, 4);
      memcpy(to + n - 4, from + n - 4, 4);
    } else if (n < 4) {
      for (size_t i = 0; i < n; ++i) to[i] = from[i];
    } else {
      memcpy(to, from, n);
    }
  }

  OutputSink& sink_;
  char* buf_;
  size_t size_;
  size_t used_ = 0;
  bool failed_ = false;
};

// Text that is written again and again, made once into an array of its own with the same put
// functions as a writer's; fits() says whether all of it found room.
class FixedText {
 public:
  static constexpr size_t kCapacity = 128;

  void put(TextView s) {
    if (s.size() > kCapacity - size_) {
      fits_ = false;
      return;
    }
    memcpy(text_ + size_, s.data(), s.size());
    size_ += s.size();
  }
  void put(char c) { put(TextView(&c, 1)); }
  void putUpper(TextView s);
  void putRepeated(char c, size_t n);

  bool fits() const { return fits_; }
  TextView text() const { return TextView(text_, size_); }

 private:
  char text_[kCapacity];
  size_t size_ = 0;
  bool fits_ = true;
};
