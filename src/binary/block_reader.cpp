#include "block_reader.h"

BlockReader::Chunk BlockReader::fill(size_t want) {
  size_t have = 0;
  while (have < want) {
    if (shown_) shown_->flush();
    long long got = source_.read(reinterpret_cast<char*>(buffer_) + have, want - have);
    if (got < 0) return {have, true};
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  return {have, false};
}
