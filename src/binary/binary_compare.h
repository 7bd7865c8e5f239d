#pragma once

#include <stddef.h>
#include <stdint.h>

#include "difference_line.h"
#include "file_system.h"
#include "output/writer.h"
#include "run_state.h"
#include "workspace.h"

// Compares the two files of the run state byte by byte in step; writes the header, a difference
// line per differing byte and the length remark; raises rs.diff. Returns the outcome code:
// kCompared, kCantOpen or kCantRead.
int cmpBin(RunState& rs, FileSystem& fs, Writer& out, const Workspace& ws);
