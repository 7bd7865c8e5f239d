#include "block_reader.h"

void BlockReader::more(size_t want) {
  do {
    if (shown_) shown_->flush();
    long long got = source_.read(reinterpret_cast<char*>(buffer_) + held_, want - held_);
    if (got <= 0) {
      state_ = got == 0 ? State::kEnded : State::kFailed;
      return;
    }
    held_ += static_cast<size_t>(got);
  } while (!shown_ && held_ < want);  // a source that may wait: what one read gives is taken
}
