#include "writer.h"

void Writer::putDecimal(uint64_t n) {
  char digits[20];
  char* p = digits + sizeof digits;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  put(std::string_view(p, digits + sizeof digits - p));
}

void Writer::putLong(std::string_view s) {
  flush();
  if (s.size() >= kSize) {
    sink_.write(s.data(), s.size());
    return;
  }
  s.copy(buf_, s.size());
  used_ = s.size();
}

void Writer::flush() {
  if (used_ == 0) return;
  sink_.write(buf_, used_);
  used_ = 0;
}
