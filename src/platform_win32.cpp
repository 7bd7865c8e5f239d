#include <windows.h>

#include "platform.h"

namespace {

class HandleSource : public ByteSource {
 public:
  explicit HandleSource(HANDLE h) : h_(h) {}
  ~HandleSource() override { CloseHandle(h_); }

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

 private:
  HANDLE h_;
};

class DiskFileSystem : public FileSystem {
 public:
  // By the path's attributes: a read-only, hidden or system file passes, and so does a folder.
  bool exists(const std::string& path) override {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened, as it should not be.
  std::unique_ptr<ByteSource> open(const std::string& path) override {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<HandleSource>(h);
  }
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

}  // namespace

FileSystem& diskFiles() {
  static DiskFileSystem disk;
  return disk;
}

OutputSink& standardOutput() {
  static StdoutSink out;
  return out;
}

// Windows paths use "\" and drive letters: every argument that begins with "/" is a switch.
bool slashArgumentIsPath(const char*) {
  return false;
}
