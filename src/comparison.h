#pragma once

#include <cstdint>
#include <memory>

#include "byte_source.h"
#include "run_state.h"
#include "writer.h"

// What the text and the binary comparison share: opening the pair, the closing remarks.

// "KIND comparison of ONE and TWO", without a line end; written before either file is opened.
void writeHeader(const char* kind, const RunState& rs, Writer& out);

struct OpenPair {
  std::unique_ptr<ByteSource> one, two;
};

// Opens the first file, then the second; when either fails, closes what is open, writes
// "Can't open" naming it and returns false.
bool openPair(const RunState& rs, FileSystem& fs, Writer& out, OpenPair& files);

// Closes the first file, then the second.
void closePair(OpenPair& files);

// "X longer than Y." when the lengths differ, the longer file first.
void writeLengthRemark(const RunState& rs, uint64_t lenOne, uint64_t lenTwo, Writer& out);

// "Can't read X." for the file whose read failed; returns the outcome code kCantRead.
int readFailure(const std::string& name, Writer& out);
