#pragma once

// Scans over runs of bytes, vectorised where the processor allows: the speed of both
// comparisons lives here.

#include <cstddef>
#include <cstdint>

// The length of the front of a and b (avail bytes each) that holds the same whole lines: equal
// bytes (with a-z folded onto A-Z when foldCase is set) up to and including an LF, no Ctrl-Z,
// and no line longer than maxLine bytes. The number of those lines goes to lines.
size_t skipSameLines(const char* a, const char* b, size_t avail, bool foldCase, size_t maxLine,
                     uint64_t& lines);

// The same as skipSameLines without the processor-specific forms, so that tests can hold the two
// against each other.
size_t skipSameLinesBaseline(const char* a, const char* b, size_t avail, bool foldCase,
                             size_t maxLine, uint64_t& lines);

// The first LF, CR, Ctrl-Z or zero byte in [p, limit), or limit.
const char* findSpecial(const char* p, const char* limit);

// The width of the masks below: bit i stands for byte i of a stretch of kMaskBytes bytes.
constexpr size_t kMaskBytes = 64;

// Bit i is set where a[i] and b[i] differ, for kMaskBytes bytes.
uint64_t differingBytes(const unsigned char* a, const unsigned char* b);
