#pragma once

#include <stddef.h>
#include <stdint.h>

#include "difference_line.h"
#include "output/writer.h"
#include "run_state.h"
#include "scan/scan.h"  // differingBytes, the walk's mask of kDiffBytes bytes

// Counts and reports, as "OFFSET: AA BB" lines, every byte of the n at which one and two differ,
// in order; runningCnt is the file offset of their first byte. One source per kind of processor
// does it in the way that processor does best (binary_differences*.cpp, chosen by the build).
void reportDifferences(const unsigned char* one, const unsigned char* two, size_t n,
                       uint64_t runningCnt, RunState& rs, Writer& out);
