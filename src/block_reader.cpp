/*
 * Gathers reads of any size into one block, overwriting the block before it.
 */
#include "block_reader.h"

long long BlockReader::fill() {
  size_t have = 0;
  while (have < kBlockSize) {
    long long got = source_.read(reinterpret_cast<char*>(buffer_) + have, kBlockSize - have);
    // The count of bytes already gathered is lost here.
    if (got < 0) return -1;
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  return static_cast<long long>(have);
}
