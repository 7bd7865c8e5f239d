#pragma once

#include "file_system.h"
#include "line_reader.h"
#include "output/writer.h"
#include "run_state.h"
#include "workspace.h"

// Compares the two files of the run state as text, piece by piece in step; writes the header, a
// difference block per differing pair and the length remark; raises rs.diff. Returns the
// outcome code: kCompared, kCantOpen or kCantRead.
int cmpTxt(RunState& rs, FileSystem& fs, Writer& out, const Workspace& ws);

// Equality of a pair: the texts before their first zero byte, with a-z folded onto A-Z when
// ignoreCase is set.
bool samePiece(const Piece& a, const Piece& b, bool ignoreCase);
