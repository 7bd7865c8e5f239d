// MS-DOS, through INT 21h (src/dos/dos_calls.h). Handle reads and writes translate nothing, so
// the text reader sees CR and Ctrl-Z as bytes and standard output gets its CR LF from the writer.
#include "dos_calls.h"
#include "platform.h"

namespace {

// DOS moves at most 64 KiB less one byte in a call: 63 KiB is the most whole blocks.
constexpr size_t kMaxTransfer = 63 * 1024;

// A call to DOS costs far more than the bytes it moves (in DOSBox a read of 27 KiB takes as long
// as some 40,000 instructions, a write half that): where DOS has the memory free, each disk file
// is read ahead 63 KiB at a time into a segment of its own, outside the data segment, and handed
// out from there with rep movsd. The file buffers in the data segment are then small, and the
// writer gets the rest of it, so that it writes seldom too.
constexpr uint16_t kReadAheadParagraphs = kMaxTransfer / 16;
constexpr size_t kReadAheadInput = 8 * 1024;  // each file's buffer in the data segment then
// Without read-ahead the files get all of the data segment's room but kMinOutput.
constexpr size_t kMinOutput = 2 * 1024;

// The n bytes at offset `from` of segment `segment` to `to`, in the data segment.
void copyFromSegment(char* to, uint16_t segment, uint32_t from, size_t n) {
  size_t words = n >> 2, bytes = n & 3;
  asm volatile(
      "pushw %%ds\n\tmov %w4, %%ds\n\trep movsl\n\tmov %%edx, %%ecx\n\trep movsb\n\tpopw %%ds"
      : "+D"(to), "+S"(from), "+c"(words), "+d"(bytes)
      : "r"(segment)
      : "memory");
}

class HandleSource : public ByteSource {
 public:
  int handle = -1;
  long infoWord = -1;             // the device information word, asked once at the open
  uint16_t readAhead = 0;         // the segment a disk file is read ahead into, or 0
  uint32_t ahead = 0, taken = 0;  // bytes read ahead, and those handed out
  uint32_t position = 0;          // where the file stands: bytes read ahead in all
  bool faulted = false;           // a read ahead failed: the file is read on only to report it
  uint32_t unreadOfFault = 0;     // the bytes of the failed read not yet read again

  long long read(char* buf, size_t n) override {
    if (faulted) return readAfterFault(buf, n);
    if (readAhead == 0 || isDevice())
      return dos::read(handle, buf, static_cast<uint16_t>(n < kMaxTransfer ? n : kMaxTransfer));
    if (taken == ahead) {
      long got = dos::readFar(handle, readAhead, kMaxTransfer);
      if (got < 0) {
        // A fault somewhere ahead fails the file's read, whatever a second try gives. What lies
        // before the fault is delivered first, as without read-ahead: the bytes of the failed
        // read are read again as asked, from where it began, up to the first fault among them
        // or to their end, and then the read fails.
        faulted = true;
        unreadOfFault = kMaxTransfer;
        if (dos::seek(handle, dos::kFromStart, position) < 0) unreadOfFault = 0;
        return readAfterFault(buf, n);
      }
      if (got == 0) return 0;
      ahead = static_cast<uint32_t>(got);
      position += ahead;
      taken = 0;
    }
    size_t k = ahead - taken < n ? ahead - taken : n;
    copyFromSegment(buf, readAhead, taken, k);
    taken += static_cast<uint32_t>(k);
    return static_cast<long long>(k);
  }

  // A read of the bytes of a failed read-ahead: -1 once they are read, at their end or at the
  // file's, or when DOS fails it.
  long long readAfterFault(char* buf, size_t n) {
    long got = -1;
    if (unreadOfFault > 0)
      got = dos::read(handle, buf, static_cast<uint16_t>(n < unreadOfFault ? n : unreadOfFault));
    if (got <= 0) {
      unreadOfFault = 0;
      return -1;
    }
    unreadOfFault -= static_cast<uint32_t>(got);
    return got;
  }

  // A disk file's size is found by moving to its end and back. A character device (CON, AUX,
  // NUL) has none and reports 0, as a device does on POSIX: it is never read on to an end
  // that may not come.
  long long size() override {
    if (isDevice()) return 0;
    // Read ahead or not, the file's position and its end tell its size.
    long long here = dos::seek(handle, dos::kFromHere, 0);
    if (here < 0) return -1;
    long long end = dos::seek(handle, dos::kFromEnd, 0);
    if (end < 0 || dos::seek(handle, dos::kFromStart, static_cast<uint32_t>(here)) < 0) return -1;
    return end;
  }

  bool mayWait() override { return isDevice(); }
  bool mayNeverEnd() override { return isDevice(); }

  long info() const { return infoWord; }
  bool isDevice() const { return infoWord >= 0 && (infoWord & dos::kIsCharacterDevice) != 0; }
};

class DiskFileSystem : public FileSystem {
 public:
  // By the path's attributes: read-only, hidden and system files pass, and so does a directory.
  bool exists(const char* path) override { return dos::hasAttributes(path); }

  // DOS refuses to open a directory for reading, as it should be refused.
  ByteSource* open(const char* path, int slot) override {
    int handle = dos::openForReading(path);
    if (handle < 0) return nullptr;
    HandleSource& s = sources_[slot];
    s.handle = handle;
    s.infoWord = dos::deviceInfo(handle);
    s.ahead = s.taken = s.position = s.unreadOfFault = 0;
    s.faulted = false;
    return &s;
  }

  void close(ByteSource* source) override {
    HandleSource* s = static_cast<HandleSource*>(source);
    dos::close(s->handle);
    s->handle = -1;
  }

  // A segment for each file to be read ahead into, where DOS has them both.
  bool readAhead() {
    uint16_t one = dos::allocate(kReadAheadParagraphs);
    uint16_t two = one == 0 ? 0 : dos::allocate(kReadAheadParagraphs);
    if (two == 0) return false;
    sources_[0].readAhead = one;
    sources_[1].readAhead = two;
    return true;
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

// Standard output is a text stream: its lines end in CR LF, which the writer puts. A short
// write is a full disk.
class StdoutHandle : public OutputSink {
 public:
  LineEnd lineEnd() const override { return LineEnd::kCrLf; }
  bool write(const char* data, size_t n) override {
    return dos::write(1, data, static_cast<uint16_t>(n)) == static_cast<long>(n);
  }
};

DiskFileSystem disk;
StdoutHandle standardOut;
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
// With read-ahead each file gets kReadAheadInput; without, as many whole blocks as leave the
// writer kMinOutput. The writer gets the rest.
extern "C" char __buffers_start[];
extern "C" char* __buffers_end;  // set by the start-up

Workspace& workspace() {
  size_t room = static_cast<size_t>(__buffers_end - __buffers_start);
  size_t each = (room - kMinOutput) / 2 / 1024 * 1024;
  if (each > kReadAheadInput && disk.readAhead()) each = kReadAheadInput;
  buffers = {__buffers_start + 2 * each, room - 2 * each, __buffers_start, __buffers_start + each,
             each};
  return buffers;
}
