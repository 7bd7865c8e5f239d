#pragma once

// Every form of the scans of scan/scan.h (and of binary_differences.h's differingBytes), one
// namespace and one source for each instruction set. The build links those its processor may
// run and chooses one of them (scan/choice_*.cpp); the tests hold each one it links against the
// others and against the model.

#include "binary/binary_differences.h"
#include "scan/scan.h"

// Words: for processors without a vector unit that a form is written for, on either byte order;
// 64-bit words where the registers are that wide (s390x, POWER, RISC-V), 32-bit ones elsewhere
// (32-bit ARM). A 32-bit x86 (DOS, i686) has a form of its own (words_386.cpp) under the same
// name, which leaves lines that end in CR LF against LF to the line walk.
namespace words {
// The bytes its skip looks at in one go, eight words; it leaves those behind the shorter text's
// last whole stretch to the reader.
constexpr size_t kStretch = sizeof(void*) >= 8 ? 64 : 32;
// The bytes of lines that end in CR LF against LF that it looks at in one go (0: a line at a
// time).
constexpr size_t kCrLfWidth = DUET_SCAN_WORDS_386 ? 0 : 64;
SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);
SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase);
const char* findSpecial(const char* p, const char* limit);
const char* findBreak(const char* p, const char* limit);
uint32_t differingBytes(const unsigned char* a, const unsigned char* b);
}  // namespace words

// SSE2: every x86-64 processor.
namespace sse2 {
SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);
SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase);
const char* findSpecial(const char* p, const char* limit);
const char* findBreak(const char* p, const char* limit);
uint32_t differingBytes(const unsigned char* a, const unsigned char* b);
}  // namespace sse2

// Advanced SIMD (NEON): every aarch64 processor.
namespace neon {
SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);
const char* findSpecial(const char* p, const char* limit);
const char* findBreak(const char* p, const char* limit);
uint32_t differingBytes(const unsigned char* a, const unsigned char* b);
}  // namespace neon

// The widest vectors of the forms below that the processor can run, asked of it directly.
enum class Vectors { sse2, avx2, avx512 };
Vectors widestVectors();

// AVX2, for the skip alone: only where the processor has it (and POPCNT and BMI1).
namespace avx2 {
SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);
SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase);
}  // namespace avx2

// AVX-512 with its byte instructions (BW, and VBMI2 for the compress), for the skip alone.
namespace avx512 {
SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);
SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase);
}  // namespace avx512
