#pragma once

// Scans over runs of text and of binary blocks, in the form that suits the processor: the speed
// of both comparisons lives here. Each instruction set has a source of its own, named in its
// architecture's list (scan/forms_*.h); the build and the processor pick the one that serves
// these calls. The module is a leaf: it includes nothing of the program above it.

#include <stddef.h>
#include <stdint.h>

// A piece without LF ends at its kMaxPiece-th character.
constexpr size_t kMaxPiece = 1023;

// How far the fronts of two texts hold the same pieces.
struct SameRun {
  size_t one;       // bytes of the first text that those pieces take
  size_t two;       // bytes of the second
  uint64_t pieces;  // pairs of pieces
};

// The same whole pieces at the front of one (sizeOne bytes) and two (sizeTwo bytes), both of
// which start at a piece: equal bytes (with a-z folded onto A-Z when foldCase is set), no
// Ctrl-Z, each piece ended by its LF or by its kMaxPiece-th character (a CR does not count). A
// line may end in CR LF on one side where it ends in LF on the other. Only pieces that lie
// whole in both texts are taken.
SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);

// As samePieces, for a comparison that does not number its pieces: the pieces may be left
// uncounted (0), which spares a form that counts LFs one by one the count. Since every LF ends
// a piece, the same bytes up to an LF hold the same pieces on both sides, however they split.
SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase);

// The first LF, CR, Ctrl-Z or zero byte in [p, limit), or limit.
const char* findSpecial(const char* p, const char* limit);

// The first LF, CR or Ctrl-Z in [p, limit), or limit: findSpecial once a zero byte has been met.
const char* findBreak(const char* p, const char* limit);

// The bytes that differingBytes looks at: bit i of its mask stands for byte i.
constexpr size_t kDiffBytes = 32;

// Bit i is set where one[i] and two[i] differ, for kDiffBytes bytes: the mask of the binary
// comparison's walk over a run that differs.
uint32_t differingBytes(const unsigned char* one, const unsigned char* two);
