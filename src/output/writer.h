#pragma once

#include <stddef.h>
#include <stdint.h>

#include "output_sink.h"
#include "short_copy.h"
#include "string_functions.h"
#include "text_view.h"

// The decimal digits of n, without leading zeros, put in front of end (at most kMaxDigits of
// them); returns where they begin.
constexpr size_t kMaxDigits = 20;
char* decimalDigits(uint64_t n, char* end);

// Buffered output: everything the program writes goes through one writer, in a buffer that the
// caller provides. Where the sink's lines end in CR LF, the writer puts CR LF for every LF it is
// given, as it copies: the sink only writes.
class Writer {
 public:
  // The buffer must hold at least kMinSize bytes.
  Writer(OutputSink& sink, char* buffer, size_t size)
      : sink_(sink), buf_(buffer), size_(size), crLf_(sink.lineEnd() == LineEnd::kCrLf) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { flush(); }

  LineEnd lineEnd() const { return crLf_ ? LineEnd::kCrLf : LineEnd::kLf; }

  // Any text: each LF in it becomes the line end. Messages go this way; the comparisons' many
  // parts go by putPlain and putLine, in line.
  void put(TextView s);
  void put(char c) {
    if (c == '\n' && crLf_) {
      putLineEnd();
      return;
    }
    if (used_ == size_) flush();
    buf_[used_++] = c;
  }
  // Text that holds no LF, or that a FixedText of this line end made: copied as it stands.
  void putPlain(TextView s) {
    if (s.size() > size_ - used_) {
      putLong(s);
      return;
    }
    copy(buf_ + used_, s);
    used_ += s.size();
  }
  // Text whose only LF, if it has one, is its last byte, as in a piece of a text file.
  void putLine(TextView s) {
    if (crLf_ && !s.empty() && s[s.size() - 1] == '\n') {
      putPlain(TextView(s.data(), s.size() - 1));
      putLineEnd();
      return;
    }
    putPlain(s);
  }
  void putLineEnd() { commit(static_cast<size_t>(endLine(reserve(2)) - (buf_ + used_))); }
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
  // The line end at p, in room reserved for two bytes; returns where it ends.
  char* endLine(char* p) const {
    if (crLf_) *p++ = '\r';
    *p++ = '\n';
    return p;
  }
  void commit(size_t n) { used_ += n; }
  void flush();

  static constexpr size_t kMinSize = 256;

 private:
  void putLong(TextView s);
  // Room left in the buffer, after a flush when it is full.
  size_t room() {
    if (used_ == size_) flush();
    return size_ - used_;
  }
  // Text with LFs in it, written in CR LF, upper-cased or not.
  void putLines(TextView s, bool upper);
  void putUpperPlain(TextView s);
  // Most of what the comparisons write comes in short parts: those are copied here, in words
  // that may overlap, not by a call.
  static void copy(char* to, TextView s) {
    if (s.size() <= 16)
      copyShort(to, s.data(), s.size());
    else
      memcpy(to, s.data(), s.size());
  }

  OutputSink& sink_;
  char* buf_;
  size_t size_;
  size_t used_ = 0;
  bool crLf_;
  bool failed_ = false;  // a write has failed: nothing more is sent, so the output is cut short
                         // but never holed
};

// Text that is written again and again, made once into an array of its own with the same put
// functions as a writer's; fits() says whether all of it found room.
class FixedText {
 public:
  static constexpr size_t kCapacity = 128;

  // Its LFs are put as the line end given, as a writer of that line end puts them.
  explicit FixedText(LineEnd lineEnd = LineEnd::kLf) : crLf_(lineEnd == LineEnd::kCrLf) {}

  void put(TextView s);
  void put(char c) {
    if (c == '\n' && crLf_)
      append("\r\n", 2);
    else
      append(&c, 1);
  }
  void putUpper(TextView s);
  void putRepeated(char c, size_t n);

  bool fits() const { return fits_; }
  TextView text() const { return TextView(text_, size_); }

 private:
  void append(const char* s, size_t n);

  char text_[kCapacity];
  size_t size_ = 0;
  bool fits_ = true;
  bool crLf_;
};
