// The built program run by bash in a temporary folder of fixture files: each case is a command
// line, the exact bytes it must write on standard output, and its exit status. Nothing may
// reach standard error. Built with DUET_ON_WINDOWS, the same table runs duet.exe under Wine,
// where every LF of the output arrives as CR LF and the cases that need POSIX are left out.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "end_to_end_cases.h"

#ifndef DUET_SANITIZED
#define DUET_SANITIZED 0
#endif
#ifndef DUET_ON_WINDOWS
#define DUET_ON_WINDOWS 0
#endif

namespace {

constexpr bool kWindows = DUET_ON_WINDOWS;

// What standard output carries for the given text: on Windows each LF goes out as CR LF.
std::string onStdout(const std::string& text) {
  if (!kWindows) return text;
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class EndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/duet-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    for (const Fixture& f : kFixtures) {
      std::ofstream(dir_ + "/" + f.name, std::ios::binary) << f.bytes;
    }
    ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0755), 0);
    std::string nested = longName();
    for (size_t slash = nested.find('/'); slash != std::string::npos;
         slash = nested.find('/', slash + 1))
      ASSERT_EQ(mkdir((dir_ + "/" + nested.substr(0, slash)).c_str(), 0755), 0);
    std::ofstream(dir_ + "/" + nested, std::ios::binary) << "alpha\nbeta\ngamma\n";
    ASSERT_EQ(symlink("nowhere.txt", (dir_ + "/broken").c_str()), 0);
    for (const char* folder : {"/sub2", "/dirx.exe"})
      ASSERT_EQ(mkdir((dir_ + folder).c_str(), 0755), 0);
    std::ofstream(dir_ + "/sub2/inner.txt", std::ios::binary) << "alpha\nbeta\ngamma\n";
    std::ofstream(dir_ + "/dirx.exe/a", std::ios::binary) << std::string("MZ\x90\x00", 4);
    if (kWindows) {
      // A Wine prefix of its own, made before the first case so that its messages stay out.
      // Wine writes menus and settings into HOME and the XDG folders: keep them in here too.
      for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        std::string folder = dir_ + "/.home/" + var;
        ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
        setenv(var, folder.c_str(), 1);
      }
      setenv("WINEPREFIX", (dir_ + "/.wine").c_str(), 1);
      setenv("WINEDEBUG", "-all", 1);
      setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);  // no offer to install Mono or Gecko
      sh("$DUET /? >/dev/null 2>&1; wineserver -w");
    }
  }
  static void TearDownTestSuite() {
    std::string rm = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(system(rm.c_str()), 0);
  }

  struct Result {
    std::string out, err;
    int status;
  };

  // Runs one bash command in the fixture folder, with $DUET naming the program.
  static Result sh(const std::string& command) {
    setenv("DUET", DUET_BINARY, 1);
    setenv("DUET_CASE", command.c_str(), 1);
    std::string line = "cd '" + dir_ + "' && bash -c \"$DUET_CASE\" 2>.stderr";
    Result r;
    FILE* p = popen(line.c_str(), "r");
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(dir_ + "/.stderr", std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    return r;
  }

  static std::string dir_;
};
std::string EndToEnd::dir_;

TEST_F(EndToEnd, GoldenTable) {
  for (const Case& c : kCases) {
    if (c.where == (kWindows ? kPosix : kNotPosix)) continue;
    Result r = sh(c.command);
    EXPECT_EQ(r.out, onStdout(c.output)) << c.command;
    EXPECT_EQ(r.status, c.status) << c.command;
    EXPECT_EQ(r.err, "") << c.command;
  }
}

TEST_F(EndToEnd, InputsKeepTheirBytesAndTimes) {
  Result r =
      sh("snap() { stat -c '%s %Y %Z' old.txt new.txt a.exe; md5sum old.txt new.txt a.exe; }; "
         "before=$(snap); sleep 0.01; "
         "for s in '' /c /n /l /b; do $DUET $s old.txt new.txt; $DUET $s a.exe old.txt; done "
         ">/dev/null; [ \"$before\" = \"$(snap)\" ] && echo kept");
  EXPECT_EQ(r.out, "kept\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(EndToEnd, DriveLetterPath) {
  if (!kWindows) GTEST_SKIP() << "drive letters are Windows names";
  // Wine shows the Unix root as drive Z:.
  std::string path = "Z:" + dir_ + "/old.txt";
  for (char& c : path) c = c == '/' ? '\\' : c;
  Result r = sh("$DUET '" + path + "' old.txt");
  EXPECT_EQ(r.out, onStdout("Text comparison of " + upper(path) +
                            " and OLD.TXT\n"
                            "No differences encountered."));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

// What follows needs POSIX: SIGPIPE, ulimit, sysfs, pseudo-terminals, O_NONBLOCK. Left out of
// the Wine run altogether, where each test would pay for a Wine start only to be skipped.
#if !DUET_ON_WINDOWS

TEST_F(EndToEnd, ClosedPipeEndsTheProgramLikeAnyFilter) {
  Result r = sh("$DUET /b zeros.bin ones.bin | head -c 21; echo \" ${PIPESTATUS[0]}\"");
  EXPECT_EQ(r.out, "Binary comparison of  141\n");
  EXPECT_EQ(r.err, "");
}

// Every mode and the usage screen run in a stack of 16 KiB: nothing large lives in a frame.
TEST_F(EndToEnd, SmallStack) {
  if (DUET_SANITIZED) GTEST_SKIP() << "the sanitizers' run-time needs a larger stack";
  const struct {
    std::string command, output;
    int status;
  } cases[] = {
      {"$DUET /b zeros.bin zeros1.bin",
       "Binary comparison of ZEROS.BIN and ZEROS1.BIN\n0001869F: 00 01\n1 difference encountered.",
       1},
      {"$DUET /n a300.txt a300up.txt | tail -n 4",
       "***** A300UP.TXT\n300: A300\n" + kClosing + "Differences encountered.", 0},
      {"$DUET /c a300.txt a300up.txt",
       "Text comparison of A300.TXT and A300UP.TXT     Without case sensitivity.\n"
       "No differences encountered.",
       0},
      {"$DUET old.txt", kUsage, 1},
  };
  for (const auto& c : cases) {
    Result r = sh("ulimit -s 16; " + c.command);
    EXPECT_EQ(r.out, c.output) << c.command;
    EXPECT_EQ(r.status, c.status) << c.command;
    EXPECT_EQ(r.err, "") << c.command;
  }
}

// Under the least address space in which cmp still compares two small files, DUET starts and
// compares them too: in text mode, in binary mode, and with the usage screen.
TEST_F(EndToEnd, SmallAddressSpace) {
  if (DUET_SANITIZED) GTEST_SKIP() << "the sanitizers' run-time reserves a vast address space";
  if (kWindows) GTEST_SKIP() << "Wine itself needs far more";
  if (sh("command -v cmp").status != 0) GTEST_SKIP() << "no cmp to measure against";
  auto limited = [](int kib, const std::string& command) {
    return "ulimit -v " + std::to_string(kib) + "; " + command;
  };
  // cmp's least limit in KiB, within 8 KiB, by halving the range.
  int works = 1 << 20, fails = 0;
  ASSERT_EQ(sh(limited(works, "cmp old.txt new.txt >/dev/null")).status, 1);
  while (works - fails > 8) {
    int mid = (works + fails) / 2;
    (sh(limited(mid, "cmp old.txt new.txt >/dev/null")).status == 1 ? works : fails) = mid;
  }
  const struct {
    std::string command, output;
    int status;
  } cases[] = {
      {"$DUET /N old.txt new.txt",
       "Text comparison of OLD.TXT and NEW.TXT\n" + kOldNewBlock + "1 difference encountered.", 1},
      {"$DUET /b zeros.bin zeros1.bin",
       "Binary comparison of ZEROS.BIN and ZEROS1.BIN\n0001869F: 00 01\n1 difference encountered.",
       1},
      {"$DUET old.txt", kUsage, 1},
  };
  for (const auto& c : cases) {
    Result r = sh(limited(works, c.command));
    EXPECT_EQ(r.out, c.output) << c.command << " under ulimit -v " << works;
    EXPECT_EQ(r.status, c.status) << c.command << " under ulimit -v " << works;
    EXPECT_EQ(r.err, "") << c.command;
  }
}

// A sysfs file claims 4096 bytes whatever it holds; read to its end, its length is what it held.
TEST_F(EndToEnd, SysfsFileHasTheLengthThatWasRead) {
  const char* online = "/sys/devices/system/cpu/online";
  if (access(online, R_OK) != 0) GTEST_SKIP() << "no " << online;
  Result r = sh(std::string("cat ") + online + " >online; $DUET " + online + " online");
  EXPECT_EQ(r.out,
            "Text comparison of /SYS/DEVICES/SYSTEM/CPU/ONLINE and ONLINE\n"
            "No differences encountered.");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

// Pseudo-terminals that deliver some bytes and then fail (EIO once the other side has closed).
// Binary mode answers as a loop over 1024-byte blocks would, whatever its chunk size: every
// whole block pair before the failing read is compared, and the failure named is the first in
// the order block k of the first file, block k of the second. The terminal's name is shown
// as PTYn.
const char kTerminals[] = R"(
import os, subprocess, sys, time, tty
duet, *feeds = sys.argv[1:]
pairs = [os.openpty() for _ in feeds]
names = []
for i, ((m, s), feed) in enumerate(zip(pairs, feeds)):
    tty.setraw(s)
    names.append(os.ttyname(s) if feed != "file" else "f")
open("f", "wb").write(bytes(5) + b"\1" + bytes(20000))
p = subprocess.Popen([duet, "/b"] + names, stdout=subprocess.PIPE)
# One terminal after the other: DUET is reading it when its other side closes, so that its read
# fails (EIO) rather than finding a terminal already hung up.
for (m, s), feed in zip(pairs, feeds):
    if feed != "file":
        time.sleep(0.5)
        left = int(feed)
        while left > 0:
            left -= os.write(m, bytes(min(left, 1024)))
        time.sleep(0.5)
        os.close(m)
out = p.stdout.read().decode()
for i, name in enumerate(names):
    if name != "f":
        out = out.replace(name.upper(), "PTY%d" % (i + 1))
sys.stdout.write(out)
sys.exit(p.wait())
)";

TEST_F(EndToEnd, FailedReadsKeepTheBlockOrder) {
  std::ofstream(dir_ + "/terminals.py") << kTerminals;
  const struct {
    const char* feeds;
    std::string output;
  } cases[] = {
      // 10 blocks, then a failure, against a file that differs at offset 5.
      {"10240 file",
       "Binary comparison of PTY1 and F\n00000005: 00 01\nCan't read PTY1.\n\nCan't read file!"},
      // The second terminal's fifth block fails first.
      {"60000 5000", "Binary comparison of PTY1 and PTY2\nCan't read PTY2.\n\nCan't read file!"},
      // The first file's block fails before the second's.
      {"3000 3000", "Binary comparison of PTY1 and PTY2\nCan't read PTY1.\n\nCan't read file!"},
  };
  for (const auto& c : cases) {
    Result r = sh(std::string("python3 terminals.py \"$DUET\" ") + c.feeds);
    EXPECT_EQ(r.out, c.output) << c.feeds;
    EXPECT_EQ(r.status, 1) << c.feeds;
    EXPECT_EQ(r.err, "") << c.feeds;
  }
}

// A non-blocking standard output that fills up is waited for: every byte arrives, in order.
const char kNonBlocking[] = R"(
import fcntl, os, subprocess, sys, time
r, w = os.pipe()
fcntl.fcntl(w, fcntl.F_SETFL, fcntl.fcntl(w, fcntl.F_GETFL) | os.O_NONBLOCK)
p = subprocess.Popen(sys.argv[1:], stdout=w)
os.close(w)
out = b""
while True:
    time.sleep(0.001)
    chunk = os.read(r, 4096)
    if not chunk:
        break
    out += chunk
sys.stdout.buffer.write(out)
sys.exit(p.wait())
)";

TEST_F(EndToEnd, NonBlockingOutputLosesNothing) {
  std::ofstream(dir_ + "/nonblocking.py") << kNonBlocking;
  for (const char* args : {"/b zeros.bin ones.bin", "/l /n zeros.bin ones.bin"}) {
    Result plain = sh(std::string("$DUET ") + args + " | cat; exit ${PIPESTATUS[0]}");
    Result r = sh(std::string("python3 nonblocking.py $DUET ") + args);
    ASSERT_GT(plain.out.size(), 100000u) << "enough output to fill a pipe";
    EXPECT_TRUE(r.out == plain.out) << args << ": " << r.out.size() << " of " << plain.out.size();
    EXPECT_EQ(r.status, plain.status) << args;
    EXPECT_EQ(r.err, "") << args;
  }
}

#endif  // !DUET_ON_WINDOWS

}  // namespace
