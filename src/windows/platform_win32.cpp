#include <stdint.h>
#include <string.h>
#include <windows.h>

#include "platform.h"
#include "static_workspace.h"
#include "utf8.h"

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
  // A character device (CON, NUL, COM1) has none and reports 0, as a device does on POSIX.
  long long size() override {
    DWORD type = GetFileType(h_);
    if (type == FILE_TYPE_PIPE) return -1;
    if (type == FILE_TYPE_CHAR) return 0;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h_, &size)) return -1;
    return size.QuadPart;
  }

  bool mayWait() override { return GetFileType(h_) != FILE_TYPE_DISK; }
  bool mayNeverEnd() override { return GetFileType(h_) == FILE_TYPE_CHAR; }
};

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

DiskFileSystem disk;

}  // namespace

FileSystem& diskFiles() {
  return disk;
}

Workspace& workspace() {
  return staticWorkspace();
}
