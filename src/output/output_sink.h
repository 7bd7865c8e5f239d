#pragma once

#include <stddef.h>

// How the lines of an output end: in LF, or in CR LF (DOS and Windows, where standard output
// is a text stream and every LF the program writes goes out as CR LF).
enum class LineEnd { kLf, kCrLf };

// Where the writer's bytes end up: standard output, or a string in tests.
class OutputSink {
 public:
  // The writer puts the line ends in this form; the sink writes the bytes as they come.
  virtual LineEnd lineEnd() const { return LineEnd::kLf; }
  // Takes all n bytes, or returns false: a write failed (after retrying what may be retried),
  // and the writer then sends nothing more.
  virtual bool write(const char* data, size_t n) = 0;

 protected:
  ~OutputSink() = default;
};
