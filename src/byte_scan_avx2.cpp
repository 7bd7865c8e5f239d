// The AVX2 form of the equal-lines loop; this file alone is compiled with -mavx2, and the
// baseline code calls it only where the processor has AVX2.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "skip_loop.h"

namespace {

inline __m256i load32(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
inline uint64_t bits32(__m256i v) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(v));
}

// a-z become A-Z; every other byte stays.
inline __m256i foldCase32(__m256i x) {
  __m256i shifted = _mm256_sub_epi8(x, _mm256_set1_epi8('a'));
  __m256i lower = _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, _mm256_set1_epi8(25)), shifted);
  return _mm256_sub_epi8(x, _mm256_and_si256(lower, _mm256_set1_epi8(0x20)));
}

struct Avx2Scan {
  static StretchMasks compare(const char* a, const char* b, bool foldCase) {
    __m256i x0 = load32(a), x1 = load32(a + 32);
    __m256i y0 = load32(b), y1 = load32(b + 32);
    __m256i eq0, eq1;
    if (foldCase) {
      eq0 = _mm256_cmpeq_epi8(foldCase32(x0), foldCase32(y0));
      eq1 = _mm256_cmpeq_epi8(foldCase32(x1), foldCase32(y1));
    } else {
      eq0 = _mm256_cmpeq_epi8(x0, y0);
      eq1 = _mm256_cmpeq_epi8(x1, y1);
    }
    const __m256i lf = _mm256_set1_epi8('\n'), ctrlZ = _mm256_set1_epi8(0x1a);
    StretchMasks m;
    m.differ = ~(bits32(eq0) | bits32(eq1) << 32);
    m.lf = bits32(_mm256_cmpeq_epi8(x0, lf)) | bits32(_mm256_cmpeq_epi8(x1, lf)) << 32;
    m.ctrlZ = bits32(_mm256_cmpeq_epi8(x0, ctrlZ)) | bits32(_mm256_cmpeq_epi8(x1, ctrlZ)) << 32;
    return m;
  }
  static int count(uint64_t m) { return static_cast<int>(_mm_popcnt_u64(m)); }
};

}  // namespace

size_t skipSameLinesAvx2(const char* a, const char* b, size_t avail, bool foldCase, size_t maxLine,
                         uint64_t& lines) {
  return skipLines<Avx2Scan>(a, b, avail, foldCase, maxLine, lines);
}
