// Standard output on Windows: a file or a pipe gets the bytes as they stand, a console UTF-16.
#include <stdint.h>
#include <string.h>
#include <windows.h>

#include "platform.h"
#include "utf8.h"

namespace {

// UTF-16 for a console, gathered and written in parts; after a write fails, nothing more.
class ConsoleText {
 public:
  void setHandle(HANDLE h) { h_ = h; }

  void put(uint32_t c) {
    if (used_ + 2 > kSize) flush();
    used_ += putUtf16(c, buf_ + used_);
  }
  // Bytes that are no UTF-8, as the console's code page shows them.
  void putBytes(const unsigned char* p, size_t n) {
    if (used_ + n > kSize) flush();
    int got =
        MultiByteToWideChar(GetConsoleOutputCP(), 0, reinterpret_cast<const char*>(p),
                            static_cast<int>(n), buf_ + used_, static_cast<int>(kSize - used_));
    if (got > 0) used_ += static_cast<size_t>(got);
  }
  bool flush() {
    const wchar_t* p = buf_;
    for (size_t n = used_; ok_ && n > 0;) {
      DWORD put = 0;
      ok_ = WriteConsoleW(h_, p, static_cast<DWORD>(n), &put, nullptr) && put > 0;
      p += put;
      n -= put;
    }
    used_ = 0;
    return ok_;
  }

  static constexpr size_t kMaxRun = 1024;  // at most this many bytes to putBytes at once

 private:
  static constexpr size_t kSize = 4096;
  static_assert(kMaxRun <= kSize, "a run of bytes fits an empty buffer");
  HANDLE h_ = INVALID_HANDLE_VALUE;
  wchar_t buf_[kSize];
  size_t used_ = 0;
  bool ok_ = true;
};

// A file or a pipe: whole buffers through WriteFile, which may take a part of one at a time.
struct FileOutput {
  HANDLE handle = INVALID_HANDLE_VALUE;

  bool writeAll(const char* data, size_t n) {
    while (n > 0) {
      DWORD put = 0;
      if (!WriteFile(handle, data, static_cast<DWORD>(n), &put, nullptr) || put == 0) return false;
      data += put;
      n -= put;
    }
    return true;
  }
};

// Standard output is a text stream, as on DOS: every LF goes out as CR LF, redirected or not,
// which the writer puts. Into a file or a pipe the bytes go as they are, names in UTF-8, which
// holds every name. A console is written in UTF-16, so that it shows a name as the user typed
// it whatever its code page: what is UTF-8 (the names, and UTF-8 text from the files) is shown
// as such, every other byte as the console's code page shows it, as when it is written as it
// stands. Each write goes out whole before it returns, so nothing is left to write at the exit.
class StdoutSink : public OutputSink {
 public:
  LineEnd lineEnd() const override { return LineEnd::kCrLf; }
  bool write(const char* data, size_t n) override {
    if (!opened_) {
      HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
      DWORD mode;
      console_ = GetConsoleMode(h, &mode) != 0;
      file_.handle = h;
      consoleText_.setHandle(h);
      opened_ = true;
    }
    if (console_) return writeConsole(reinterpret_cast<const unsigned char*>(data), n);
    return file_.writeAll(data, n);
  }

 private:
  // A UTF-8 sequence cut at the end of one write is held and finished by the next: the last
  // thing ever written is a message of the program's own, so nothing stays held.
  bool writeConsole(const unsigned char* p, size_t n) {
    ConsoleText& out = consoleText_;
    const unsigned char* end = p + n;
    uint32_t c = 0;  // set by utf8Sequence wherever it is used
    if (held_ > 0) {
      unsigned char seq[4];
      size_t have = held_;
      memcpy(seq, heldBytes_, have);
      size_t take = leadLength(seq[0]) - have;
      if (take > n) take = n;
      memcpy(seq + have, p, take);
      held_ = 0;
      if (cutSequence(seq, have + take)) {  // a write of a byte or two: still not whole
        memcpy(heldBytes_, seq, have + take);
        held_ = have + take;
        return true;
      }
      if (utf8Sequence(seq, have + take, c) == have + take) {
        out.put(c);
        p += take;
      } else {  // no UTF-8 after all: the held bytes as they stand, and on with the rest
        out.putBytes(seq, have);
      }
    }
    while (p < end) {
      size_t len = utf8Sequence(p, static_cast<size_t>(end - p), c);
      if (len > 0) {
        out.put(c);
        p += len;
        continue;
      }
      if (cutSequence(p, static_cast<size_t>(end - p))) {
        held_ = static_cast<size_t>(end - p);
        memcpy(heldBytes_, p, held_);
        break;
      }
      const unsigned char* run = p;
      do {
        ++p;
      } while (p < end && static_cast<size_t>(p - run) < ConsoleText::kMaxRun &&
               utf8Sequence(p, static_cast<size_t>(end - p), c) == 0 &&
               !cutSequence(p, static_cast<size_t>(end - p)));
      out.putBytes(run, static_cast<size_t>(p - run));
    }
    return out.flush();
  }

  bool opened_ = false;
  bool console_ = false;
  FileOutput file_;
  ConsoleText consoleText_;
  unsigned char heldBytes_[3];
  size_t held_ = 0;
};

StdoutSink standardOut;

}  // namespace

OutputSink& standardOutput() {
  return standardOut;
}
