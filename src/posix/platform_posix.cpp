// 64-bit file offsets and sizes on 32-bit systems too: without them stat and open fail on a
// file of 2 GiB or more (EOVERFLOW), and the existence test would pass it over.
#define _FILE_OFFSET_BITS 64

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include "platform.h"
#include "static_workspace.h"

namespace {

constexpr off_t kAdviseFrom = 64 * 1024;

// True when the file is one of those that the kernel makes as it is read (proc and sysfs), whose
// stated size says nothing of what it holds.
bool madeOnRead(int fd) {
#ifdef __linux__
  constexpr unsigned long kProc = 0x9fa0, kSysfs = 0x62656572;
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return false;
  unsigned long type = static_cast<unsigned long>(fs.f_type);
  return type == kProc || type == kSysfs;
#else
  (void)fd;
  return false;
#endif
}

class FdSource : public ByteSource {
 public:
  int fd = -1;
  struct stat opened = {};  // what fstat said at the open: which file or stream this is

  long long read(char* buf, size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd, buf, n);
      if (got >= 0) return got;
      if (errno != EINTR) return -1;
    }
  }

  // Pipes and sockets have no size; /proc files claim 0 and /sys files 4096 whatever they hold.
  // All are measured by reading them instead (an empty regular file then simply reads as empty).
  long long size() override {
    struct stat st;
    if (fstat(fd, &st) != 0) return -1;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return -1;
    if (S_ISREG(st.st_mode) && (st.st_size == 0 || madeOnRead(fd))) return -1;
    return st.st_size;
  }

  bool mayWait() override { return !S_ISREG(opened.st_mode); }
  // A terminal or another character device (/dev/kmsg) may be read for ever; it states no size
  // (0), which is what it keeps. A block device ends at its size.
  bool mayNeverEnd() override { return S_ISCHR(opened.st_mode); }
};

// True when two character devices are one device: two terminals by the terminal behind each,
// which tells the one that /dev/tty or /dev/console stands for; others by their st_rdev.
bool sameDevice(const FdSource& a, const FdSource& b) {
#ifdef TIOCGDEV
  unsigned int ttyA, ttyB;
  if (ioctl(a.fd, TIOCGDEV, &ttyA) == 0 && ioctl(b.fd, TIOCGDEV, &ttyB) == 0) return ttyA == ttyB;
#endif
#ifdef TIOCGSID
  // Where that cannot be asked (an older kernel, qemu-user), two terminals that both answer for
  // one session are both its controlling terminal. (qemu-user answers without the number.)
  pid_t sidA = 0, sidB = 0;
  if (ioctl(a.fd, TIOCGSID, &sidA) == 0 && ioctl(b.fd, TIOCGSID, &sidB) == 0) return sidA == sidB;
#endif
  return a.opened.st_rdev == b.opened.st_rdev;
}

// A standard descriptor that is closed at the start is opened on /dev/null before the first
// input is: else that input would be opened as descriptor 1 and the report written into it. It
// is done once the names have been tested, not at the start: with standard input closed,
// /dev/stdin does not exist, and must not be found open on /dev/null. One poll asks about all
// three.
void openClosedStandardDescriptors() {
  struct pollfd p[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  if (poll(p, 3, 0) <= 0) return;
  for (const struct pollfd& d : p) {
    // open() takes the lowest free descriptor: this one, as those below it are open.
    if ((d.revents & POLLNVAL) && ::open("/dev/null", O_RDWR) != d.fd) return;
  }
}

// True for the pipe that standard output writes into (/dev/stdout in "duet /dev/stdout a |
// cat"): read, it would give back the report, or wait for ever on DUET itself. It cannot be
// opened as an input. A terminal or a socket goes both ways, and a file is read as it stands.
bool intoStandardOutput(const struct stat& input) {
  struct stat out;
  return S_ISFIFO(input.st_mode) && fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == input.st_dev &&
         out.st_ino == input.st_ino;
}

class DiskFileSystem : public FileSystem {
 public:
  bool exists(const char* path) override {
    struct stat st;
    if (stat(path, &st) != 0) return false;
    // Kept for openMayWait: the names that pass are the two files, in turn.
    Tested& t = tested_[testedCount_++ % 2];
    t.path = path;
    t.mode = st.st_mode;
    return true;
  }

  // A FIFO waits at its open for a writer, and a device may wait too (a serial line for its
  // carrier); a file or a folder never does.
  bool openMayWait(const char* path) override {
    for (const Tested& t : tested_)
      if (t.path && strcmp(t.path, path) == 0) return !S_ISREG(t.mode) && !S_ISDIR(t.mode);
    return false;
  }

  ByteSource* open(const char* path, int slot) override {
    if (!standardOpened_) {
      openClosedStandardDescriptors();
      standardOpened_ = true;
    }
    int fd;
    do {
      fd = ::open(path, O_RDONLY);  // no O_CLOEXEC: the program starts no other
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    FdSource& source = sources_[slot];
    if (fstat(fd, &source.opened) != 0 || S_ISDIR(source.opened.st_mode) ||
        intoStandardOutput(source.opened)) {
      ::close(fd);
      return nullptr;
    }
    // Read-ahead advice is worth its call only for a file that one read does not take whole.
    if (source.opened.st_size > kAdviseFrom) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    source.fd = fd;
    return &source;
  }

  void close(ByteSource* source) override {
    FdSource* s = static_cast<FdSource*>(source);
    ::close(s->fd);
    s->fd = -1;
  }

  // A regular file opened twice gives two independent readers; anything else opened twice (a
  // pipe, a FIFO, a socket, a terminal) is one stream, and so is a proc or sysfs file, which
  // may say other things at each read (/proc/uptime). So are two nodes of one character device:
  // a terminal as /dev/tty and as /dev/pts/N (or /dev/stdin), which would deal its lines out
  // in turn.
  bool sameStream(ByteSource& one, ByteSource& two) override {
    const FdSource& a = static_cast<FdSource&>(one);
    const FdSource& b = static_cast<FdSource&>(two);
    if (a.opened.st_dev == b.opened.st_dev && a.opened.st_ino == b.opened.st_ino)
      return !S_ISREG(b.opened.st_mode) || madeOnRead(a.fd);
    return S_ISCHR(a.opened.st_mode) && S_ISCHR(b.opened.st_mode) && sameDevice(a, b);
  }

  bool slashArgumentIsPath(const char* arg) override { return slashPathRule(arg); }

 private:
  struct Tested {
    const char* path = nullptr;
    mode_t mode = 0;
  };
  FdSource sources_[2];
  Tested tested_[2];
  unsigned testedCount_ = 0;
  bool standardOpened_ = false;
};

class StdoutSink : public OutputSink {
 public:
  bool write(const char* data, size_t n) override {
    while (n > 0) {
      ssize_t put = ::write(STDOUT_FILENO, data, n);
      if (put < 0 && (errno == EINTR || (errno == EAGAIN && waitForRoom()))) continue;
      if (put <= 0) return false;
      data += put;
      n -= static_cast<size_t>(put);
    }
    return true;
  }

 private:
  // A non-blocking standard output that is full: wait until it can take more.
  static bool waitForRoom() {
    struct pollfd p = {STDOUT_FILENO, POLLOUT, 0};
    int r;
    do {
      r = poll(&p, 1, -1);
    } while (r < 0 && errno == EINTR);
    return r > 0;
  }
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
