#pragma once

// The skip of texts compared exactly by the string instructions of a 32-bit x86 (DOS's choice,
// and on i686 Linux and 32-bit Windows the form of processors without SSE2): repe cmpsd finds
// where the two texts stop being the same, repne scasb looks for a Ctrl-Z before that and counts
// the LFs there, one instruction for each run of bytes between them. Where a piece could end by
// its length, a CR stands where the texts part or case is folded, it does not answer, and the
// word form's loop answers instead. DS and ES are the one data segment, as everywhere.

#include <stddef.h>
#include <stdint.h>

#include "scan/forms.h"
#include "scan/string_instructions_x86_32.h"

namespace {

constexpr size_t kNoStretch = ~size_t{0};

// Where the n bytes at one and two first differ, or n; n is a multiple of 4.
size_t firstDifference(const char* one, const char* two, size_t n) {
  const char* p = one;
  const char* q = two;
  size_t words = n / 4;
  if (words != 0 && !x86::compareWords(p, q, words)) p -= 4;
  size_t at = static_cast<size_t>(p - one);
  while (at < n && one[at] == two[at]) ++at;
  return at;
}

// Just past the last LF of the n bytes at text, or 0 when they hold none: repne scasb from the
// back, the direction flag put back at once.
size_t pastLastLf(const char* text, size_t n) {
  if (n == 0) return 0;
  const char* p = text + n - 1;
  bool found = x86::scanBackFor(p, n, '\n');
  return found ? static_cast<size_t>(p - text) + 2 : 0;
}

// Where the first byte c of the n bytes at text lies, or n.
size_t find(const char* text, size_t n, char c) {
  if (n == 0) return 0;
  const char* p = text;
  bool found = x86::scanFor(p, n, c);
  return found ? static_cast<size_t>(p - text) - 1 : static_cast<size_t>(p - text);
}

// How far the two texts stay the same, compared exactly, as the skip may take them: up to the
// first difference or Ctrl-Z, within whole stretches of the shorter text; n when a CR stands
// where they part, which may be a CR LF against an LF that the word form takes.
size_t sameStretch(const char* one, size_t sizeOne, const char* two, size_t sizeTwo) {
  // Like the word form's loop, only whole stretches of the shorter text.
  size_t n = (sizeOne < sizeTwo ? sizeOne : sizeTwo) & ~(words::kStretch - 1);
  size_t stop = firstDifference(one, two, n);
  stop = find(one, stop, '\x1a');  // a Ctrl-Z ends the text: it stops the skip like a difference
  if (stop < n && (one[stop] == '\r' || two[stop] == '\r')) return kNoStretch;
  return stop;
}

// The same pieces at the front of one and two, texts compared exactly, when every piece there
// ends with its LF (shorter than kMaxPiece bytes) and no CR stands where they part; false
// otherwise.
bool quickSamePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                     SameRun& run) {
  size_t stop = sameStretch(one, sizeOne, two, sizeTwo);
  if (stop == kNoStretch) return false;
  size_t start = 0;  // where the piece in progress begins
  uint64_t pieces = 0;
  for (;;) {
    size_t lf = start + find(one + start, stop - start, '\n');
    if (lf - start >= kMaxPiece) return false;  // it may end by its length
    if (lf == stop) break;
    start = lf + 1;
    ++pieces;
  }
  run = SameRun{start, start, pieces};
  return true;
}

// As quickSamePieces, uncounted: up to just past the last LF where the texts are the same,
// however long their lines; false when there is none.
bool quickSameLines(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                    SameRun& run) {
  size_t stop = sameStretch(one, sizeOne, two, sizeTwo);
  if (stop == kNoStretch) return false;
  size_t end = pastLastLf(one, stop);
  run = SameRun{end, end, 0};
  return end != 0;
}

}  // namespace
