#include <stdint.h>
#include <string.h>
#include <windows.h>

#include "platform.h"
#include "static_workspace.h"

namespace {

class HandleSource : public ByteSource {
 public:
  HANDLE h_ = INVALID_HANDLE_VALUE;

  long long read(char* buf, size_t n) override {
    DWORD want = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
    DWORD got = 0;
    if (ReadFile(h_, buf, want, &got, nullptr)) return got;
    DWORD err = GetLastError();
    // The writing end of a pipe has closed: that is the end of the file, not a failure.
    if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return 0;
    return -1;
  }

  // A pipe has no size, and a size may not be had: then it is measured by reading to the end.
  long long size() override {
    if (GetFileType(h_) == FILE_TYPE_PIPE) return -1;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h_, &size)) return -1;
    return size.QuadPart;
  }

  bool mayWait() override { return GetFileType(h_) != FILE_TYPE_DISK; }
};

// The program holds names as UTF-8 (main_win32.cpp); the wide-character calls take UTF-16.

// The number of bytes of the UTF-8 sequence that b begins, or 0 when b begins none.
size_t leadLength(unsigned char b) {
  return b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
}

// True when b can be byte i (1 to 3) of the sequence that lead begins. An encoded surrogate
// passes, so that a name that holds a lone one comes back whole.
bool continues(unsigned char lead, size_t i, unsigned char b) {
  unsigned char low = 0x80, high = 0xBF;
  if (i == 1 && lead == 0xE0) low = 0xA0;
  if (i == 1 && lead == 0xF0) low = 0x90;
  if (i == 1 && lead == 0xF4) high = 0x8F;
  return b >= low && b <= high;
}

// The length of the UTF-8 sequence at p (of n bytes) and its value in c; 0 when there is none.
size_t utf8Sequence(const unsigned char* p, size_t n, uint32_t& c) {
  size_t len = leadLength(p[0]);
  if (len == 0 || n < len) return 0;
  c = len == 1 ? p[0] : p[0] & (0x7F >> len);
  for (size_t i = 1; i < len; ++i) {
    if (!continues(p[0], i, p[i])) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  return len;
}

// True when the n bytes at p begin a UTF-8 sequence that is longer than n.
bool cutSequence(const unsigned char* p, size_t n) {
  if (leadLength(p[0]) <= n) return false;
  for (size_t i = 1; i < n; ++i)
    if (!continues(p[0], i, p[i])) return false;
  return true;
}

// Puts c as one or two UTF-16 units at out; returns how many.
size_t putUtf16(uint32_t c, wchar_t* out) {
  if (c < 0x10000) {
    out[0] = static_cast<wchar_t>(c);
    return 1;
  }
  c -= 0x10000;
  out[0] = static_cast<wchar_t>(0xD800 + (c >> 10));
  out[1] = static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  return 2;
}

// A path may hold 32767 UTF-16 units, the \\?\ prefix included.
constexpr size_t kMaxPath = 32768;
wchar_t pathBuffer[kMaxPath];
wchar_t fullBuffer[kMaxPath + 8];
// Full paths this long or longer need the \\?\ prefix: the classic limit, with room for the
// 8.3 name of a file in a folder. The limit is on the full path: a short relative name in a
// deep folder passes it too.
constexpr size_t kLongPath = MAX_PATH - 12;

bool startsWith(const wchar_t* s, const wchar_t* prefix) {
  while (*prefix != 0)
    if (*s++ != *prefix++) return false;
  return true;
}

// The path in UTF-16 as the wide calls take it, or null when it cannot be one. A path whose
// full path is long is given as that full path with the \\?\ prefix, which lifts the limit; a
// path that has the prefix already is taken as it stands.
const wchar_t* widePath(const char* path) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(path);
  size_t n = strlen(path), used = 0;
  while (n > 0) {
    uint32_t c = 0xFFFD;  // no name holds it: the start-up makes only UTF-8
    size_t len = utf8Sequence(p, n, c);
    if (len == 0) len = 1;
    if (used + 3 > kMaxPath) return nullptr;
    used += putUtf16(c, pathBuffer + used);
    p += len;
    n -= len;
  }
  pathBuffer[used] = 0;
  if (startsWith(pathBuffer, L"\\\\?\\") || startsWith(pathBuffer, L"\\\\.\\")) return pathBuffer;
  // Room in front for \\?\UNC; a path whose full path is short stays as typed, and so does a
  // short one that has no full path.
  wchar_t* full = fullBuffer + 7;
  DWORD got = GetFullPathNameW(pathBuffer, kMaxPath, full, nullptr);
  if (got == 0 || got >= kMaxPath) return used < kLongPath ? pathBuffer : nullptr;
  if (got < kLongPath) return pathBuffer;
  if (startsWith(full, L"\\\\")) {  // \\server\share\... becomes \\?\UNC\server\share\...
    memcpy(fullBuffer + 1, L"\\\\?\\UNC", 7 * sizeof(wchar_t));
    return fullBuffer + 1;
  }
  memcpy(fullBuffer + 3, L"\\\\?\\", 4 * sizeof(wchar_t));
  return fullBuffer + 3;
}

class DiskFileSystem : public FileSystem {
 public:
  // By the path's attributes: a read-only, hidden or system file passes, and so does a folder.
  bool exists(const char* path) override {
    const wchar_t* wide = widePath(path);
    return wide && GetFileAttributesW(wide) != INVALID_FILE_ATTRIBUTES;
  }

  // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened, as it should not be.
  ByteSource* open(const char* path, int slot) override {
    const wchar_t* wide = widePath(path);
    if (!wide) return nullptr;
    HANDLE h = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    sources_[slot].h_ = h;
    return &sources_[slot];
  }

  void close(ByteSource* source) override {
    HandleSource* s = static_cast<HandleSource*>(source);
    CloseHandle(s->h_);
    s->h_ = INVALID_HANDLE_VALUE;
  }

  // Only files are opened by name here, and a file opened twice reads independently; a named
  // pipe opened twice gives two instances of it.
  bool sameStream(ByteSource&, ByteSource&) override { return false; }

  // Windows takes "/" in a path too, but its command lines begin switches with it.
  bool slashArgumentIsPath(const char*) override { return false; }

 private:
  HandleSource sources_[2];
};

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
    uint32_t c;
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

DiskFileSystem disk;
StdoutSink standardOut;

}  // namespace

FileSystem& diskFiles() {
  return disk;
}

OutputSink& standardOutput() {
  return standardOut;
}

Workspace& workspace() {
  return staticWorkspace();
}
