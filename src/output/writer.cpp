#include "writer.h"

#include "ascii_case.h"

namespace {

// Where the first LF of s stands, or null.
const char* firstLf(TextView s) {
  return s.empty() ? nullptr : static_cast<const char*>(__builtin_memchr(s.data(), '\n', s.size()));
}

}  // namespace

void Writer::put(TextView s) {
  if (crLf_)
    putLines(s, false);
  else
    putPlain(s);
}

void Writer::putUpper(TextView s) {
  if (crLf_)
    putLines(s, true);
  else
    putUpperPlain(s);
}

void Writer::putLines(TextView s, bool upper) {
  for (;;) {
    const char* lf = firstLf(s);
    size_t before = lf ? static_cast<size_t>(lf - s.data()) : s.size();
    TextView part(s.data(), before);
    if (upper)
      putUpperPlain(part);
    else
      putPlain(part);
    if (!lf) return;
    putLineEnd();
    s.remove_prefix(before + 1);
  }
}

void Writer::putUpperPlain(TextView s) {
  while (!s.empty()) {
    size_t n = s.size() < room() ? s.size() : room();
    char* p = buf_ + used_;
    for (size_t i = 0; i < n; ++i) p[i] = upperAscii(s[i]);
    commit(n);
    s.remove_prefix(n);
  }
}

void Writer::putRepeated(char c, size_t n) {
  if (c == '\n' && crLf_) {
    for (; n > 0; --n) putLineEnd();
    return;
  }
  while (n > 0) {
    size_t k = n < room() ? n : room();
    char* p = buf_ + used_;
    for (size_t i = 0; i < k; ++i) p[i] = c;
    commit(k);
    n -= k;
  }
}

namespace {

// "00" to "99": decimal digits two at a time.
const char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

char* decimalDigits(uint64_t n, char* end) {
  // Two digits a step, and 32-bit steps as soon as the number fits: every difference block with
  // /N holds one number.
  for (; n > 0xffffffffu; n /= 100) {
    end -= 2;
    memcpy(end, kPairs + 2 * (n % 100), 2);
  }
  uint32_t m = static_cast<uint32_t>(n);
  for (; m >= 100; m /= 100) {
    end -= 2;
    memcpy(end, kPairs + 2 * (m % 100), 2);
  }
  if (m >= 10) {
    end -= 2;
    memcpy(end, kPairs + 2 * m, 2);
  } else {
    *--end = static_cast<char>('0' + m);
  }
  return end;
}

void Writer::putDecimal(uint64_t n) {
  char digits[kMaxDigits];
  char* p = decimalDigits(n, digits + kMaxDigits);
  putPlain(TextView(p, static_cast<size_t>(digits + kMaxDigits - p)));
}

// The buffer is filled to its end, so that every write is as long as it can be.
void Writer::putLong(TextView s) {
  size_t n = size_ - used_;
  memcpy(buf_ + used_, s.data(), n);
  used_ = size_;
  flush();
  s.remove_prefix(n);
  if (s.size() >= size_) {
    if (!failed_) failed_ = !sink_.write(s.data(), s.size());
    return;
  }
  memcpy(buf_, s.data(), s.size());
  used_ = s.size();
}

void Writer::flush() {
  if (used_ == 0) return;
  // After a failed write the buffer is still filled and emptied, unsent: the comparison runs on
  // to the same tally.
  if (!failed_) failed_ = !sink_.write(buf_, used_);
  used_ = 0;
}

void FixedText::put(TextView s) {
  // An LF inside a text would need its CR: such a text is left to the writer.
  if (crLf_ && firstLf(s))
    fits_ = false;
  else
    append(s.data(), s.size());
}

void FixedText::append(const char* s, size_t n) {
  if (n > kCapacity - size_) {
    fits_ = false;
    return;
  }
  memcpy(text_ + size_, s, n);
  size_ += n;
}

void FixedText::putUpper(TextView s) {
  if (s.size() > kCapacity - size_ || (crLf_ && firstLf(s))) {
    fits_ = false;
    return;
  }
  for (char c : s) text_[size_++] = upperAscii(c);
}

void FixedText::putRepeated(char c, size_t n) {
  if (n > kCapacity - size_ || (crLf_ && c == '\n')) {
    fits_ = false;
    return;
  }
  memset(text_ + size_, c, n);
  size_ += n;
}
