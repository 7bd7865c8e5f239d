#include <windows.h>

#include "platform.h"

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
};

class DiskFileSystem : public FileSystem {
 public:
  // By the path's attributes: a read-only, hidden or system file passes, and so does a folder.
  bool exists(const char* path) override {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
  }

  // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened, as it should not be.
  ByteSource* open(const char* path, int slot) override {
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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

 private:
  HandleSource sources_[2];
};

// Standard output is a text stream, as on DOS: every LF goes out as CR LF, redirected or not.
class StdoutSink : public OutputSink {
 public:
  void write(const char* data, size_t n) override {
    char out[8192];
    size_t used = 0;
    for (size_t i = 0; i < n; ++i) {
      if (used + 2 > sizeof out) {
        put(out, used);
        used = 0;
      }
      if (data[i] == '\n') out[used++] = '\r';
      out[used++] = data[i];
    }
    put(out, used);
  }

 private:
  static void put(const char* data, size_t n) {
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    while (n > 0) {
      DWORD put = 0;
      if (!WriteFile(h, data, static_cast<DWORD>(n), &put, nullptr) || put == 0) return;
      data += put;
      n -= put;
    }
  }
};

DiskFileSystem disk;
StdoutSink standardOut;

constexpr size_t kInputSize = 64 * 1024;
constexpr size_t kOutputSize = 64 * 1024;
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

// Windows paths use "\" and drive letters: every argument that begins with "/" is a switch.
bool slashArgumentIsPath(const char*) {
  return false;
}
