#pragma once

#include <stdint.h>

#include "file_system.h"
#include "output/writer.h"
#include "run_state.h"

// What the text and the binary comparison share: opening the pair, the closing remarks.

// "KIND comparison of ONE and TWO", without a line end; written before either file is opened.
void writeHeader(const char* kind, const RunState& rs, Writer& out);

// The two open files of a comparison.
struct OpenPair {
  FileSystem& fs;
  ByteSource* one = nullptr;
  ByteSource* two = nullptr;
  // Both names open one stream: it is compared with itself, and need not be read at all.
  bool sameStream = false;
  // For a file that may wait (a pipe, a terminal), the writer whose report so far is written out
  // before each of its reads, so that a user sees what was found while it waits; else null.
  Writer* shownOne = nullptr;
  Writer* shownTwo = nullptr;

  explicit OpenPair(FileSystem& files) : fs(files) {}
  OpenPair(const OpenPair&) = delete;
  OpenPair& operator=(const OpenPair&) = delete;
  // Closes the first file, then the second.
  ~OpenPair();
};

// Opens the first file, then the second; when either fails, closes what is open, writes
// "Can't open" naming it and returns false.
bool openBoth(const RunState& rs, OpenPair& files, Writer& out);

// "X longer than Y." when the lengths differ, the longer file first.
void writeLengthRemark(const RunState& rs, uint64_t lenOne, uint64_t lenTwo, Writer& out);

// "Can't read X." for the file whose read failed; returns the outcome code kCantRead.
int readFailure(const char* name, Writer& out);
