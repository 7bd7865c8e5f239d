#pragma once
// Byte copies and comparisons for the program linked with musl, whose memcmp goes a byte at a
// time and whose memcpy (on x86) starts a string instruction even for a few bytes: the binary
// comparison's equal runs and the writer's short copies run on them. string_functions.cpp beside it
// gives them the C library's names; the tests hold them against the system's own.
//
// Every load and store lies inside [p, p + n): the short cases and the tails use stretches that
// overlap rather than reading past the end.

#include <stddef.h>
#include <stdint.h>

#include "output/short_copy.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace runtime {

inline uint64_t load8(const unsigned char* p) {
  uint64_t v;
  __builtin_memcpy(&v, p, 8);
  return v;
}
inline void store8(unsigned char* p, uint64_t v) {
  __builtin_memcpy(p, &v, 8);
}
inline uint32_t load4(const unsigned char* p) {
  uint32_t v;
  __builtin_memcpy(&v, p, 4);
  return v;
}
inline void store4(unsigned char* p, uint32_t v) {
  __builtin_memcpy(p, &v, 4);
}

#if defined(__SSE2__)
inline __m128i load16(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store16(unsigned char* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline __m128i same16(const unsigned char* a, const unsigned char* b) {
  return _mm_cmpeq_epi8(load16(a), load16(b));
}
// Bit i set where byte i of the two 16-byte stretches is the same.
inline unsigned sameMask(const unsigned char* a, const unsigned char* b) {
  return static_cast<unsigned>(_mm_movemask_epi8(same16(a, b)));
}
#endif

inline void copyBytes(void* to, const void* from, size_t n) {
  unsigned char* d = static_cast<unsigned char*>(to);
  const unsigned char* s = static_cast<const unsigned char*>(from);
  if (n <= 16) {
    copyShort(to, from, n);
  } else {
#if defined(__SSE2__)
    for (size_t i = 0; i < n - 16; i += 16) store16(d + i, load16(s + i));
    store16(d + n - 16, load16(s + n - 16));
#else
    for (size_t i = 0; i < n - 8; i += 8) store8(d + i, load8(s + i));
    store8(d + n - 8, load8(s + n - 8));
#endif
  }
}

// The sign of the first byte that differs, compared as unsigned char; 0 when none does.
inline int compareBytes(const void* one, const void* two, size_t n) {
  const unsigned char* a = static_cast<const unsigned char*>(one);
  const unsigned char* b = static_cast<const unsigned char*>(two);
  size_t i = 0;
#if defined(__SSE2__)
  for (; n - i >= 64; i += 64) {
    __m128i same = _mm_and_si128(
        _mm_and_si128(same16(a + i, b + i), same16(a + i + 16, b + i + 16)),
        _mm_and_si128(same16(a + i + 32, b + i + 32), same16(a + i + 48, b + i + 48)));
    if (_mm_movemask_epi8(same) != 0xFFFF) break;
  }
  for (; n - i >= 16; i += 16) {
    unsigned differ = sameMask(a + i, b + i) ^ 0xFFFF;
    if (differ != 0) {
      size_t k = i + static_cast<size_t>(__builtin_ctz(differ));
      return a[k] - b[k];
    }
  }
#endif
  for (; n - i >= 8; i += 8) {
    if (load8(a + i) != load8(b + i)) break;
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) return a[i] - b[i];
  }
  return 0;
}

}  // namespace runtime
