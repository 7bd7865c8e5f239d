#pragma once

#include <stddef.h>

// The smaller of two sizes.
constexpr size_t smaller(size_t a, size_t b) {
  return a < b ? a : b;
}
