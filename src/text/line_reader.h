#pragma once

#include <stddef.h>
#include <stdint.h>

#include "byte_source.h"
#include "output/writer.h"
#include "scan/scan.h"

// One piece of a text file: a line with its LF, or at most kMaxPiece characters of a
// longer one, or the last line without its LF.
struct Piece {
  const char* data = nullptr;
  // Every character stored, zero bytes included: where the piece ends, which the comparison
  // needs only as textSize but the reader's tests check in full, past a zero byte too.
  size_t size = 0;
  size_t textSize = 0;  // the characters before the first zero byte: what is compared and shown
};

// Reads a file as DOS text mode does: CR bytes are dropped wherever they stand, Ctrl-Z ends the
// text, and a piece ends after its LF or after kMaxPiece characters.
class LineReader {
 public:
  // Reads through the given buffer, of any size, which it writes into: besides the reads,
  // next() puts the LF of a CR LF in the CR's place, to hand the piece out where it lies.
  // With shown, the source may wait: before each read, what that writer holds is written out.
  LineReader(ByteSource& source, char* buffer, size_t size, Writer* shown = nullptr)
      : source_(source), shown_(shown), buffer_(buffer), bufferSize_(size) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next piece, valid until the next call; false once the text has ended or a read failed.
  bool next(Piece& piece);
  // True when a read of the file failed; next() has then returned false.
  bool failed() const { return failed_; }
  // True when the buffer holds the whole next piece (or the text has ended): next() reads
  // nothing.
  bool holdsPiece() const;
  // True when next() would read a source that may wait: the buffer lacks the rest of the piece.
  bool mayWaitForPiece() const { return shown_ && !holdsPiece(); }

  // What is known of the file's length in bytes, whatever was read of it.
  struct Length {
    uint64_t bytes;
    bool exact;  // else the file holds at least so many bytes, and readOn() tells more
  };
  // The file's length: what was read when the file has been read to its end, else its size; a
  // terminal or a device keeps the size it states. A file without a size, or whose read came
  // back short of its size, is read on and counted: a file at once (its end is near), a source
  // that may wait or a file without a size only as far as readOn() is asked. False when a read
  // fails on the way.
  bool length(Length& len);
  // One read further toward the end of a file whose length is not exact; false when it fails.
  bool readOn(Length& len);

  // The bytes that the buffer holds and next() has not delivered yet; none once the text has
  // ended. A skip looks at them and take()s the whole pieces that it passes over.
  TextView unread() const {
    return ended_ ? TextView() : TextView(pos_, static_cast<size_t>(end_ - pos_));
  }
  // Passes over the first n bytes of unread(), which end a piece.
  void take(size_t n) { pos_ += n; }

 private:
  bool refill();

  ByteSource& source_;
  Writer* shown_;
  bool ended_ = false;      // nothing more is delivered: the end, a Ctrl-Z or a failed read
  bool atEnd_ = false;      // the source reported its end
  bool shortRead_ = false;  // a read delivered less than the buffer holds
  bool failed_ = false;
  uint64_t consumed_ = 0;  // bytes taken from the source so far
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  char* buffer_;  // next() writes an LF over the CR of a CR LF here (see next())
  size_t bufferSize_;
  char piece_[kMaxPiece];  // a piece that had to be copied: CR squeezed out, or split by a refill
};

// Moves both readers past the pieces that are the same in both, byte for byte (or with a-z
// folded onto A-Z when ignoreCase is set, and a line's CR LF against an LF), as far as both
// buffers reach; returns how many pairs it skipped. A skipped pair is one that next() would
// have delivered and found equal. Where counted is false, for a comparison that shows no
// numbers, the count may be left at 0.
uint64_t skipSamePieces(LineReader& one, LineReader& two, bool ignoreCase, bool counted);
