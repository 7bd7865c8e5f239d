#include "line_reader.h"

#include <string.h>

#include <algorithm>

#include "byte_scan.h"

namespace {

constexpr char kLf = '\n';
constexpr char kCr = '\r';
constexpr char kCtrlZ = '\x1a';

}  // namespace

bool LineReader::refill() {
  long long got = source_.read(buffer_, bufferSize_);
  if (got <= 0) {
    ended_ = true;
    atEnd_ = got == 0;
    failed_ = got < 0;
    return false;
  }
  consumed_ += static_cast<uint64_t>(got);
  pos_ = buffer_;
  end_ = buffer_ + got;
  return true;
}

bool LineReader::next(Piece& piece) {
  if (ended_) return false;
  size_t len = 0;              // characters copied into piece_
  size_t nul = kMaxPiece + 1;  // offset of the first zero byte, if any
  for (;;) {
    if (pos_ == end_ && !refill()) break;
    const char* p = pos_;
    const char* limit = p + std::min(static_cast<size_t>(end_ - p), kMaxPiece - len);
    // A zero byte is stored like any other character; only the first one of a piece matters.
    const char* s = nul > kMaxPiece ? findSpecial(p, limit) : findBreak(p, limit);
    if (s < limit && *s == '\0') {
      nul = len + static_cast<size_t>(s - p);
      s = findBreak(s + 1, limit);
    }
    bool lf = s < limit && *s == kLf;
    bool ctrlZ = s < limit && *s == kCtrlZ;
    bool cr = s < limit && *s == kCr;
    size_t run = static_cast<size_t>(s - p) + lf;
    bool done = lf || ctrlZ || len + run == kMaxPiece;
    if (ctrlZ) ended_ = true;  // nothing after a Ctrl-Z is ever delivered
    if (done && len == 0) {    // the whole piece lies in the buffer: hand it out in place
      if (run == 0) return false;
      pos_ = p + run;
      piece.data = p;
      piece.size = run;
      piece.textSize = std::min(run, nul);
      return true;
    }
    memcpy(piece_ + len, p, run);
    len += run;
    pos_ = p + run + cr;  // a CR is dropped, even alone
    if (done) break;
  }
  if (failed_ || len == 0) return false;  // a failed read loses the piece it was reading
  piece.data = piece_;
  piece.size = len;
  piece.textSize = std::min(len, nul);
  return true;
}

bool LineReader::length(uint64_t& bytes) {
  // Some files claim a size that is not what they hold (sysfs says 4096): once the end has been
  // read, what was read is the length.
  if (atEnd_) {
    bytes = consumed_;
    return true;
  }
  long long size = source_.size();
  if (size >= 0) {
    bytes = static_cast<uint64_t>(size);
    return true;
  }
  uint64_t total = consumed_;
  for (;;) {
    long long got = source_.read(buffer_, bufferSize_);
    if (got < 0) {
      failed_ = true;
      return false;
    }
    if (got == 0) break;
    total += static_cast<uint64_t>(got);
  }
  ended_ = true;  // the buffer now holds the counted rest, not the text
  pos_ = end_ = nullptr;
  bytes = total;
  return true;
}

uint64_t skipSamePieces(LineReader& one, LineReader& two, bool ignoreCase) {
  if (one.ended_ || two.ended_) return 0;
  SameRun run = samePieces(one.pos_, static_cast<size_t>(one.end_ - one.pos_), two.pos_,
                           static_cast<size_t>(two.end_ - two.pos_), ignoreCase);
  one.pos_ += run.one;
  two.pos_ += run.two;
  return run.pieces;
}
