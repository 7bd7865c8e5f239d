#pragma once

#include <stddef.h>

#include "workspace.h"

// The buffers of a system that has memory to spare (POSIX, Windows), in static storage: for its
// platform module's workspace(). Big enough for the reads to run at the speed of memory, small
// enough for the L2 cache. On a cache line each, or their place would follow whatever else the
// program holds: 32 bytes off, every 64-byte vector load straddles two lines, and the
// comparisons run some 3% slower.
inline Workspace& staticWorkspace() {
  constexpr size_t kInputSize = 64 * 1024;
  constexpr size_t kOutputSize = 64 * 1024;
  alignas(64) static char output[kOutputSize];
  alignas(64) static char one[kInputSize];
  alignas(64) static char two[kInputSize];
  static Workspace buffers = {output, kOutputSize, one, two, kInputSize};
  return buffers;
}
