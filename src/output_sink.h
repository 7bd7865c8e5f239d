#pragma once

#include <stddef.h>

// Where the writer's bytes end up: standard output, or a string in tests.
class OutputSink {
 public:
  // Takes all n bytes, or returns false: a write failed (after retrying what may be retried),
  // and the writer then sends nothing more.
  virtual bool write(const char* data, size_t n) = 0;

 protected:
  ~OutputSink() = default;
};
