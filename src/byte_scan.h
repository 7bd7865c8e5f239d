#pragma once

// Scans over runs of bytes, vectorised where the processor allows: the speed of both
// comparisons lives here.

#include <stddef.h>
#include <stdint.h>

// How far the fronts of two texts hold the same pieces.
struct SameRun {
  size_t one;       // bytes of the first text that those pieces take
  size_t two;       // bytes of the second
  uint64_t pieces;  // pairs of pieces
};

// The same whole pieces at the front of a (sizeA bytes) and b (sizeB bytes), both of which
// start at a piece: equal bytes (with a-z folded onto A-Z when foldCase is set), no Ctrl-Z, each
// piece ended by its LF or by its maxPiece-th character (a CR does not count; maxPiece is more
// than 512). A line may end in CR LF on one side where it ends in LF on the other. Only pieces
// that lie whole in both texts are taken.
SameRun skipSameLines(const char* a, size_t sizeA, const char* b, size_t sizeB, bool foldCase,
                      size_t maxPiece);

// The same as skipSameLines without the processor-specific forms, so that tests can hold the two
// against each other.
SameRun skipSameLinesBaseline(const char* a, size_t sizeA, const char* b, size_t sizeB,
                              bool foldCase, size_t maxPiece);

// The first LF, CR, Ctrl-Z or zero byte in [p, limit), or limit.
const char* findSpecial(const char* p, const char* limit);

// The first LF, CR or Ctrl-Z in [p, limit), or limit: findSpecial once a zero byte has been met.
const char* findBreak(const char* p, const char* limit);

// The width of the masks below: bit i stands for byte i of a stretch of kMaskBytes bytes.
constexpr size_t kMaskBytes = 64;

// Bit i is set where a[i] and b[i] differ, for kMaskBytes bytes.
uint64_t differingBytes(const unsigned char* a, const unsigned char* b);
