#include "line_reader.h"

#include "scan/scan.h"
#include "smaller.h"
#include "string_functions.h"

namespace {

constexpr char kLf = '\n';
constexpr char kCr = '\r';
constexpr char kCtrlZ = '\x1a';

}  // namespace

bool LineReader::refill() {
  if (shown_) shown_->flush();
  long long got = source_.read(buffer_, bufferSize_);
  if (got <= 0) {
    ended_ = true;
    atEnd_ = got == 0;
    failed_ = got < 0;
    return false;
  }
  consumed_ += static_cast<uint64_t>(got);
  shortRead_ = static_cast<size_t>(got) < bufferSize_;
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
    const char* limit = p + smaller(static_cast<size_t>(end_ - p), kMaxPiece - len);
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
    // A CR LF that lies whole in the buffer, behind the whole piece: the LF is put in the CR's
    // place, so that the piece can be handed out in place all the same.
    if (cr && len == 0 && s + 1 < end_ && s[1] == kLf) {
      buffer_[s - buffer_] = kLf;
      pos_ = s + 2;
      piece.data = p;
      piece.size = run + 1;
      piece.textSize = smaller(run + 1, nul);
      return true;
    }
    if (done && len == 0) {  // the whole piece lies in the buffer: hand it out in place
      if (run == 0) return false;
      pos_ = p + run;
      piece.data = p;
      piece.size = run;
      piece.textSize = smaller(run, nul);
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
  piece.textSize = smaller(len, nul);
  return true;
}

bool LineReader::holdsPiece() const {
  if (ended_) return true;
  size_t chars = 0;  // of the piece, CRs dropped
  for (const char* p = pos_; p < end_;) {
    const char* limit = p + smaller(static_cast<size_t>(end_ - p), kMaxPiece - chars);
    const char* s = findBreak(p, limit);
    chars += static_cast<size_t>(s - p);
    if (s == limit) return chars == kMaxPiece;
    if (*s != kCr) return true;  // an LF ends the piece, a Ctrl-Z the text
    p = s + 1;
  }
  return false;
}

bool LineReader::length(Length& len) {
  // Once the end has been read, what was read is the length: some files claim a size that is
  // not what they hold. Before it, the size serves, unless the file has none (a pipe) or a read
  // came back short: the end is near then, and the size may be wrong (sysfs claims 4096 bytes
  // for every file). A terminal or a device keeps its size, for it may never end.
  if (!atEnd_) {
    if (source_.mayNeverEnd()) {
      long long size = source_.size();
      len = {size >= 0 ? static_cast<uint64_t>(size) : consumed_, true};
      return true;
    }
    long long size = shortRead_ ? -1 : source_.size();
    if (size >= 0) {
      len = {static_cast<uint64_t>(size), true};
      return true;
    }
    // What is still to come of a pipe, or of a proc file (/proc/self/pagemap holds 256 GiB),
    // is read only as far as the other file's length needs.
    if (shown_ || !shortRead_) {
      len = {consumed_, false};
      return true;
    }
    while (refill()) {
    }
    if (failed_) return false;
  }
  len = {consumed_, true};
  return true;
}

bool LineReader::readOn(Length& len) {
  bool more = refill();
  len = {consumed_, !more};
  return !failed_;
}

uint64_t skipSamePieces(LineReader& one, LineReader& two, bool ignoreCase, bool counted) {
  TextView a = one.unread(), b = two.unread();
  if (a.empty() || b.empty()) return 0;  // a text has ended, or a buffer wants a refill
  SameRun run = counted ? samePieces(a.data(), a.size(), b.data(), b.size(), ignoreCase)
                        : samePiecesUncounted(a.data(), a.size(), b.data(), b.size(), ignoreCase);
  one.take(run.one);
  two.take(run.two);
  return run.pieces;
}
