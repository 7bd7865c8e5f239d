// MS-DOS, through INT 21h (src/dos/dos_calls.h). Handle reads and writes translate nothing, so
// the text reader sees CR and Ctrl-Z as bytes and standard output gets its CR LF from here.
#include "dos/dos_calls.h"
#include "platform.h"

namespace {

// DOS moves at most 64 KiB less one byte in a call; the buffers are smaller anyway.
constexpr size_t kMaxTransfer = 0x8000;

class HandleSource : public ByteSource {
 public:
  int handle = -1;

  long long read(char* buf, size_t n) override {
    return dos::read(handle, buf, static_cast<uint16_t>(n < kMaxTransfer ? n : kMaxTransfer));
  }

  // A disk file's size is found by moving to its end and back. A character device (CON, AUX,
  // NUL) has none and reports 0, as a device does on POSIX: it is never read on to an end
  // that may not come.
  long long size() override {
    if (isDevice()) return 0;
    long long here = dos::seek(handle, dos::kFromHere, 0);
    if (here < 0) return -1;
    long long end = dos::seek(handle, dos::kFromEnd, 0);
    if (end < 0 || dos::seek(handle, dos::kFromStart, static_cast<uint32_t>(here)) < 0) return -1;
    return end;
  }

  long info() const { return dos::deviceInfo(handle); }
  bool isDevice() const {
    long word = info();
    return word >= 0 && (word & dos::kIsCharacterDevice) != 0;
  }
};

class DiskFileSystem : public FileSystem {
 public:
  // By the path's attributes: read-only, hidden and system files pass, and so does a directory.
  bool exists(const char* path) override { return dos::hasAttributes(path); }

  // DOS refuses to open a directory for reading, as it should be refused.
  ByteSource* open(const char* path, int slot) override {
    int handle = dos::openForReading(path);
    if (handle < 0) return nullptr;
    sources_[slot].handle = handle;
    return &sources_[slot];
  }

  void close(ByteSource* source) override {
    HandleSource* s = static_cast<HandleSource*>(source);
    dos::close(s->handle);
    s->handle = -1;
  }

  // A file opened twice reads independently. A device opened twice is one stream (the keyboard
  // through CON); devices are told apart by their information words.
  bool sameStream(ByteSource& one, ByteSource& two) override {
    HandleSource& a = static_cast<HandleSource&>(one);
    HandleSource& b = static_cast<HandleSource&>(two);
    return a.isDevice() && b.isDevice() && a.info() == b.info();
  }

 private:
  HandleSource sources_[2];
};

// Standard output is a text stream: every LF goes out as CR LF, redirected or not.
class StdoutSink : public OutputSink {
 public:
  bool write(const char* data, size_t n) override {
    char out[512];
    size_t used = 0;
    for (size_t i = 0; i < n; ++i) {
      if (used + 2 > sizeof out) {
        if (!put(out, used)) return false;
        used = 0;
      }
      if (data[i] == '\n') out[used++] = '\r';
      out[used++] = data[i];
    }
    return put(out, used);
  }

 private:
  // False once a write fails or the output takes nothing (a full disk): the rest is dropped.
  static bool put(const char* data, size_t n) {
    while (n > 0) {
      long put = dos::write(1, data, static_cast<uint16_t>(n));
      if (put <= 0) return false;
      data += put;
      n -= static_cast<size_t>(put);
    }
    return true;
  }
};

DiskFileSystem disk;
StdoutSink standardOut;

// The data segment holds these, every other variable and the stack within 64 KiB.
constexpr size_t kInputSize = 8 * 1024;
constexpr size_t kOutputSize = 4 * 1024;
char outputBuffer[kOutputSize];
char inputOne[kInputSize], inputTwo[kInputSize];
Workspace buffers = {outputBuffer, kOutputSize, inputOne, inputTwo, kInputSize};

}  // namespace

FileSystem& diskFiles() {
  return disk;
}

OutputSink& standardOutput() {
  return standardOut;
}

Workspace& workspace() {
  return buffers;
}

// DOS paths use "\" and drive letters: every argument that begins with "/" is a switch.
bool slashArgumentIsPath(const char*) {
  return false;
}
