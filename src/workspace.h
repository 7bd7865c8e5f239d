#pragma once

#include <stddef.h>

// The program's large buffers, made once at the start and sized by the platform, so that no
// routine's frame holds more than a few KiB.
struct Workspace {
  char* output;  // the writer's buffer
  size_t outputSize;
  char* one;  // read buffers of the first and the second file
  char* two;
  size_t inputSize;  // the text reader takes it all, the binary reader its whole 1024-byte blocks
};
