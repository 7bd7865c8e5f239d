#pragma once

#include <stddef.h>

#include "output_sink.h"
#include "string_functions.h"

// Standard output as a text stream, for a system whose lines end in CR LF (DOS, Windows): every
// LF goes out as CR LF, redirected or not. The text is copied up to each LF into one buffer,
// which goes out whenever it is full and at flush(), so that every write but the last is a whole
// buffer. Once a write fails or takes less than it was given (a full disk), nothing more is
// written: the output is cut short but never holed.
//
// Raw is the system's own write: raw.writeAll(data, n) writes n bytes (n > 0) and is true when
// it took all of them. It is called directly, not through a pointer, so that on DOS the call
// costs no more than the system call itself. Raw::copyLine(to, from, n) copies the bytes of
// [from, from + n) that come before the first LF (all n when there is none, n > 0) and returns
// how many: a line's text in one go, done as the system does it fastest (CopyLineByMemchr does
// it with the C library).
template <class Raw>
class CrLfSink : public OutputSink {
 public:
  Raw raw;

  bool write(const char* data, size_t n) override {
    const char* end = data + n;
    while (data != end && !failed_) {
      size_t room = size_ - used_;
      if (room == 0) {
        if (put(size_)) used_ = 0;
        continue;
      }
      if (room == 1) {  // the buffer's last byte: a character, or the CR of an LF
        char c = *data;
        buffer_[used_++] = c == '\n' ? '\r' : c;
        if (c == '\n') {
          if (!put(size_)) break;
          buffer_[0] = '\n';
          used_ = 1;
        }
        ++data;
        continue;
      }
      // Up to the next LF, leaving room for its CR LF.
      size_t rest = static_cast<size_t>(end - data);
      size_t span = rest < room - 1 ? rest : room - 1;
      size_t k = Raw::copyLine(buffer_ + used_, data, span);
      used_ += k;
      data += k;
      if (k < span) {  // an LF, with two bytes of room left for it
        buffer_[used_] = '\r';
        buffer_[used_ + 1] = '\n';
        used_ += 2;
        ++data;
      }
    }
    return !failed_;
  }

  // Writes out what the buffer holds; false once the output has failed.
  bool flush() {
    if (used_ != 0 && !failed_) put(used_);
    used_ = 0;
    return !failed_;
  }

  // The buffer, of at least one byte, given before anything is written.
  void setBuffer(char* buffer, size_t size) {
    buffer_ = buffer;
    size_ = size;
  }

 private:
  // False, and so for good, once a write has failed.
  bool put(size_t n) {
    failed_ = failed_ || !raw.writeAll(buffer_, n);
    return !failed_;
  }

  char* buffer_ = nullptr;
  size_t size_ = 0;
  size_t used_ = 0;
  bool failed_ = false;
};

// copyLine for a CrLfSink, by the C library's memchr and memcpy.
struct CopyLineByMemchr {
  static size_t copyLine(char* to, const char* from, size_t n) {
    const char* lf = static_cast<const char*>(__builtin_memchr(from, '\n', n));
    size_t k = lf ? static_cast<size_t>(lf - from) : n;
    memcpy(to, from, k);
    return k;
  }
};
