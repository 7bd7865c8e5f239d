/*
 * Text of any length passes through a buffer of fixed size here. Longer work is cut into parts of
 * at most kMinSize, which any permitted buffer has room for after a flush, and each part is
 * reserved, filled in place and committed.
 */
#include "writer.h"

#include "ascii_case.h"

void Writer::putUpper(std::string_view s) {
  while (!s.empty()) {
    size_t n = s.size() < kMinSize ? s.size() : kMinSize;
    char* p = reserve(n);
    for (size_t i = 0; i < n; ++i) p[i] = upperAscii(s[i]);
    commit(n);
    s.remove_prefix(n);
  }
}

void Writer::putRepeated(char c, size_t n) {
  while (n > 0) {
    size_t k = n < kMinSize ? n : kMinSize;
    char* p = reserve(k);
    for (size_t i = 0; i < k; ++i) p[i] = c;
    commit(k);
    n -= k;
  }
}

void Writer::putDecimal(uint64_t n) {
  char digits[20];
  char* p = digits + sizeof digits;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  put(std::string_view(p, static_cast<size_t>(digits + sizeof digits - p)));
}

void Writer::putLong(std::string_view s) {
  // What is buffered goes out first, to keep the order; a text as large as the buffer then goes
  // straight to the sink.
  flush();
  if (s.size() >= size_) {
    sink_.write(s.data(), s.size());
    return;
  }
  memcpy(buf_, s.data(), s.size());
  used_ = s.size();
}

void Writer::flush() {
  if (used_ == 0) return;
  sink_.write(buf_, used_);
  used_ = 0;
}
