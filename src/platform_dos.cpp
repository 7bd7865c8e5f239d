// MS-DOS, through INT 21h (src/dos/dos_calls.h). Handle reads and writes translate nothing, so
// the text reader sees CR and Ctrl-Z as bytes and standard output gets its CR LF from here.
#include "crlf_sink.h"
#include "dos/dos_calls.h"
#include "platform.h"
#include "writer.h"

namespace {

// DOS moves at most 64 KiB less one byte in a call: 63 KiB is the most whole blocks.
constexpr size_t kMaxTransfer = 63 * 1024;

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

  bool mayWait() override { return isDevice(); }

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

  // DOS paths use "\" and drive letters.
  bool slashArgumentIsPath(const char*) override { return false; }

 private:
  HandleSource sources_[2];
};

// Standard output is a text stream: every LF goes out as CR LF (src/crlf_sink.h), whole
// buffers at a time, and what is left at the exit (dosFlushOutput). A short write is a full
// disk.
struct StdoutHandle {
  bool writeAll(const char* data, size_t n) {
    return dos::write(1, data, static_cast<uint16_t>(n)) == static_cast<long>(n);
  }

  // The line's end is found with repne scasb and its text copied with rep movsd, in line: a
  // call each would cost as much as a short line. DS and ES are the one data segment.
  static size_t copyLine(char* to, const char* from, size_t n) {
    const char* p = from;
    size_t left = n;
    bool found;
    asm("repne scasb" : "=@ccz"(found), "+D"(p), "+c"(left) : "a"('\n') : "memory");
    size_t k = found ? n - left - 1 : n;
    size_t words = k >> 2, bytes = k & 3;
    asm volatile("rep movsl\n\tmovl %%edx, %%ecx\n\trep movsb"
                 : "+D"(to), "+S"(from), "+c"(words)
                 : "d"(bytes)
                 : "memory");
    return k;
  }
};

DiskFileSystem disk;
CrLfSink<StdoutHandle> standardOut;

// The writer's own buffer only gathers the short parts it is given for the sink.
constexpr size_t kWriterSize = Writer::kMinSize;
char writerBuffer[kWriterSize];
Workspace buffers;

}  // namespace

FileSystem& diskFiles() {
  return disk;
}

OutputSink& standardOutput() {
  return standardOut;
}

// The buffers take what the data segment has left between the static storage and the stack
// (src/dos/duet.ld), which the start-up moves up when DOS has more memory (src/dos/entry.S).
// Larger reads pay most: each file gets as many whole blocks as leave the output at least
// kMinOutput, and the output buffer the rest.
extern "C" char __buffers_start[];
extern "C" char* __buffers_end;  // set by the start-up
constexpr size_t kMinOutput = 2 * 1024;

Workspace& workspace() {
  size_t room = static_cast<size_t>(__buffers_end - __buffers_start);
  size_t each = (room - kMinOutput) / 2 / 1024 * 1024;
  if (each > kMaxTransfer) each = kMaxTransfer;
  standardOut.setBuffer(__buffers_start + 2 * each, room - 2 * each);
  buffers = {writerBuffer, kWriterSize, __buffers_start, __buffers_start + each, each};
  return buffers;
}

// The platform's exit: what standard output still holds goes out before the program ends.
extern "C" void dosFlushOutput() {
  standardOut.flush();
}
