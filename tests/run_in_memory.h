#pragma once

// A whole run of the program on files in memory, for the tests and the fuzz targets.

#include <string>
#include <vector>

#include "command_line.h"
#include "memory_files.h"

struct Outcome {
  std::string output;
  int status;
};

// argv holds the program's name first, as the platform hands it to main.
inline Outcome runInMemory(MemoryFileSystem& fs, const std::vector<const char*>& argv,
                           const TestBuffers& buffers = TestBuffers()) {
  StringSink sink;
  Outcome r;
  {
    Writer out(sink, buffers.ws.output, buffers.ws.outputSize);
    r.status = duetMain(static_cast<int>(argv.size()), argv.data(), fs, out, buffers.ws);
  }
  r.output = sink.text;
  return r;
}
