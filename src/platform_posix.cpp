#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform.h"

namespace {

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  ~FdSource() override { close(fd_); }

  long long read(char* buf, size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd_, buf, n);
      if (got >= 0) return got;
      if (errno != EINTR) return -1;
    }
  }

  // Pipes and sockets have no size; /proc and /sys files claim 0 whatever they hold. Both are
  // measured by reading them instead (an empty regular file then simply reads as empty).
  long long size() override {
    struct stat st;
    if (fstat(fd_, &st) != 0) return -1;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return -1;
    if (S_ISREG(st.st_mode) && st.st_size == 0) return -1;
    return st.st_size;
  }

 private:
  int fd_;
};

class DiskFileSystem : public FileSystem {
 public:
  bool exists(const std::string& path) override {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }

  std::unique_ptr<ByteSource> open(const std::string& path) override {
    int fd;
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      close(fd);
      return nullptr;
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return std::make_unique<FdSource>(fd);
  }
};

class StdoutSink : public OutputSink {
 public:
  void write(const char* data, size_t n) override {
    while (n > 0) {
      ssize_t put = ::write(STDOUT_FILENO, data, n);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return;
      data += put;
      n -= static_cast<size_t>(put);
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

// An absolute path such as /home/me/a.txt holds a further "/"; a switch never does.
bool slashArgumentIsPath(const char* arg) {
  return arg[0] == '/' && strchr(arg + 1, '/');
}
