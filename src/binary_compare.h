#pragma once

#include <stddef.h>
#include <stdint.h>

#include "file_system.h"
#include "run_state.h"
#include "workspace.h"
#include "writer.h"

// Compares the two files of the run state byte by byte in step; writes the header, a difference
// line per differing byte and the length remark; raises rs.diff. Returns the outcome code:
// kCompared, kCantOpen or kCantRead.
int cmpBin(RunState& rs, FileSystem& fs, Writer& out, const Workspace& ws);

// "OFFSET: AA BB\n": the offset in at least eight upper-case hexadecimal digits, then both bytes.
void writeDifferenceLine(uint64_t offset, unsigned char one, unsigned char two, Writer& out);
