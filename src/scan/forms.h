#pragma once

// Every form of the scans that the build links, declared from its architecture's list
// (DUET_SCAN_LIST, one of scan/forms_*.h, which the build names): one namespace and one source
// for each instruction set. Each form's source defines its entry points with
// DUET_SCAN_ENTRY_POINTS (scan/skip.h); the registry (scan/registry.h) makes a row of each.

#include <stddef.h>
#include <stdint.h>

#include "scan/scan.h"
#include DUET_SCAN_LIST

constexpr bool sameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

// A form's widths, from its line of the list (its source ties them to its own constants), and
// its entry points: the skip, counted and uncounted, in every form; the other scans in those
// that do them (the others take another form's, as their line says).
#define DUET_SCAN_DECLARE(name, scans, stretch, crLfWidth, needs, options, cpuinfo)             \
  namespace name {                                                                              \
  constexpr size_t kStretch = stretch;     /* the bytes its skip looks at in one go */          \
  constexpr size_t kCrLfWidth = crLfWidth; /* those of lines that end in CR LF against LF */    \
  constexpr const char* kScansOf = #scans; /* the form whose other scans it takes */            \
  SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,          \
                     bool foldCase);                                                            \
  SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, \
                              bool foldCase);                                                   \
  const char* findSpecial(const char* p, const char* limit);                                    \
  const char* findBreak(const char* p, const char* limit);                                      \
  uint32_t differingBytes(const unsigned char* one, const unsigned char* two);                  \
  }
DUET_SCAN_FORMS(DUET_SCAN_DECLARE)
#undef DUET_SCAN_DECLARE
