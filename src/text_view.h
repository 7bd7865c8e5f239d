#pragma once

#include <stddef.h>

// A run of characters that lives elsewhere: a pointer and a count, nothing owned. Made from a
// pointer and a count, from a zero-ended text, or from anything with data() and size().
class TextView {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  constexpr TextView() = default;
  constexpr TextView(const char* data, size_t size) : data_(data), size_(size) {}
  constexpr TextView(const char* text) : data_(text), size_(__builtin_strlen(text)) {}
  template <typename Text, typename = decltype(static_cast<const char*>(
                               static_cast<const Text*>(nullptr)->data()))>
  constexpr TextView(const Text& text) : data_(text.data()), size_(text.size()) {}

  constexpr const char* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr char operator[](size_t i) const { return data_[i]; }
  constexpr const char* begin() const { return data_; }
  constexpr const char* end() const { return data_ + size_; }

  // Drops the first n characters (n at most size()).
  constexpr void remove_prefix(size_t n) {
    data_ += n;
    size_ -= n;
  }

  // Where the last c stands, or npos.
  constexpr size_t rfind(char c) const {
    for (size_t i = size_; i > 0; --i) {
      if (data_[i - 1] == c) return i - 1;
    }
    return npos;
  }

  friend constexpr bool operator==(TextView a, TextView b) {
    if (a.size_ != b.size_) return false;
    for (size_t i = 0; i < a.size_; ++i) {
      if (a.data_[i] != b.data_[i]) return false;
    }
    return true;
  }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};
