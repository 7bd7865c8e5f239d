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
// costs no more than the system call itself.
template <class Raw>
class CrLfSink : public OutputSink {
 public:
  Raw raw;

  bool write(const char* data, size_t n) override {
    const char* end = data + n;
    while (data != end && !failed_) {
      const char* lf =
          static_cast<const char*>(__builtin_memchr(data, '\n', static_cast<size_t>(end - data)));
      if (lf == nullptr) {
        append(data, static_cast<size_t>(end - data));
        break;
      }
      append(data, static_cast<size_t>(lf - data));
      if (size_ - used_ >= 2) {
        buffer_[used_] = '\r';
        buffer_[used_ + 1] = '\n';
        used_ += 2;
      } else {
        append("\r\n", 2);
      }
      data = lf + 1;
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
  void append(const char* data, size_t n) {
    while (n > size_ - used_) {
      size_t room = size_ - used_;
      memcpy(buffer_ + used_, data, room);
      data += room;
      n -= room;
      used_ = 0;
      if (!put(size_)) return;
    }
    memcpy(buffer_ + used_, data, n);
    used_ += n;
  }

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
