// The built program run by bash in a temporary folder of fixture files: each case of the table is
// a test of its own, a command line, the exact bytes it must write on standard output, and its
// exit status. Nothing may reach standard error. Built with DUET_ON_WINDOWS, the same table runs
// duet.exe under Wine, where every LF of the output arrives as CR LF and the cases that need
// POSIX are left out.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "end_to_end_cases.h"

#ifndef DUET_SANITIZED
#define DUET_SANITIZED 0
#endif
#ifndef DUET_ON_WINDOWS
#define DUET_ON_WINDOWS 0
#endif
#ifndef DUET_WINE_HOME
#define DUET_WINE_HOME ""
#endif
#ifndef DUET_EMULATED
#define DUET_EMULATED 0
#endif

namespace {

constexpr bool kWindows = DUET_ON_WINDOWS;

// What standard output carries for the given text: on Windows each LF goes out as CR LF.
std::string onStdout(const std::string& text) {
  return kWindows ? withCrLf(text) : text;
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
    if (kWindows) shareWinePrefix();
  }
  static void TearDownTestSuite() {
    // Wine's server may still be writing into its prefix: wait until it has gone.
    if (kWindows) {
      ASSERT_EQ(system("wineserver -w"), 0);
    }
    std::string rm = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(system(rm.c_str()), 0);
  }

  struct Result {
    std::string out, err;
    int status;
  };

  // Runs one bash command in the fixture folder, with $DUET naming the program (a command line:
  // wine or an emulator may come first).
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

  // A Wine prefix of the tests' own, in DUET_WINE_HOME, which a test run empties first (see
  // tests/CMakeLists.txt): a new prefix costs seconds, so the first test makes it, before its first
  // case so that its messages stay out, and the others, side by side or after it, use it. Wine
  // writes menus and settings into HOME and the XDG folders: those live in there too.
  static void shareWinePrefix() {
    std::string home = DUET_WINE_HOME;
    ASSERT_NE(home, "") << "the Wine build names a folder for its prefix";
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      setenv(var, (home + "/" + var).c_str(), 1);
    setenv("WINEPREFIX", (home + "/prefix").c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);  // no offer to install Mono or Gecko
    setenv("DUET_WINE_HOME", home.c_str(), 1);
    Result r =
        sh("mkdir -p \"$DUET_WINE_HOME\" && exec 9>\"$DUET_WINE_HOME/lock\" && flock 9 && "
           "if [ ! -e \"$DUET_WINE_HOME/made\" ]; then "
           "mkdir -p \"$HOME\" \"$XDG_CONFIG_HOME\" \"$XDG_DATA_HOME\" \"$XDG_CACHE_HOME\" && "
           "{ $DUET /? >/dev/null 2>&1; wineserver -w; } && touch \"$DUET_WINE_HOME/made\"; fi");
    ASSERT_EQ(r.status, 0) << r.err;
  }

  static std::string dir_;
};
std::string EndToEnd::dir_;

// The rows of the table that this system takes, by their place in it; with smallStack, only those
// that also run in a small stack.
std::vector<size_t> rowsHere(bool smallStack = false) {
  std::vector<size_t> rows;
  for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    if (kCases[i].where == (kWindows ? kPosix : kNotPosix)) continue;
    if (smallStack && kCases[i].stack != kAlsoSmallStack) continue;
    rows.push_back(i);
  }
  return rows;
}

// A row's test is named for its place in the table and its command line, "$DUET" left out: row 8,
// "$DUET 'my file.txt' new.txt", is 08_my_file_txt_new_txt.
std::string rowName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name = (info.param < 10 ? "0" : "") + std::to_string(info.param) + "_";
  std::string command = kCases[info.param].command;
  for (size_t at; (at = command.find("$DUET")) != std::string::npos;) command.erase(at, 5);
  for (char c : command) {
    if (name.size() >= 48) break;
    if (isalnum(static_cast<unsigned char>(c)))
      name += c;
    else if (name.back() != '_')
      name += '_';
  }
  while (name.back() == '_') name.pop_back();
  return name;
}

class Golden : public EndToEnd, public ::testing::WithParamInterface<size_t> {
 protected:
  const Case& row() const { return kCases[GetParam()]; }
  void expectRow(const std::string& before) const {
    Result r = sh(before + row().command);
    EXPECT_EQ(r.out, onStdout(row().output)) << row().command;
    EXPECT_EQ(r.status, row().status) << row().command;
    EXPECT_EQ(r.err, "") << row().command;
  }
};

TEST_P(Golden, Row) {
  expectRow("");
}
INSTANTIATE_TEST_SUITE_P(EndToEnd, Golden, ::testing::ValuesIn(rowsHere()), rowName);

TEST_F(EndToEnd, InputsKeepTheirBytesAndTimes) {
  Result r =
      sh("snap() { stat -c '%s %Y %Z' old.txt new.txt a.exe; md5sum old.txt new.txt a.exe; }; "
         "before=$(snap); sleep 0.01; "
         "for s in '' /c /n /l /b; do $DUET $s old.txt new.txt; $DUET $s a.exe old.txt; done "
         ">/dev/null; [ \"$before\" = \"$(snap)\" ] && echo kept");
  EXPECT_EQ(r.out, "kept\n");
  EXPECT_EQ(r.err, "");
}

// What a test of Windows alone says where it is skipped: it runs against duet.exe under Wine.
const char kWindowsOnly[] =
    "a test of Windows, run under Wine against duet.exe (ctest -L wine in a build configured "
    "with -DDUET_WINDOWS_EXE): ";

// Absolute Windows paths: a drive letter, the \\?\ prefix, and paths longer than the classic
// limit of 260 characters, with the prefix and without.
TEST_F(EndToEnd, DriveLetterAndLongPaths) {
  if (!kWindows) GTEST_SKIP() << kWindowsOnly << "drive letters and \\\\?\\ paths";
  // Wine shows the Unix root as drive Z:.
  std::string folder = "Z:" + dir_;
  for (char& c : folder) c = c == '/' ? '\\' : c;
  std::string nested = longName();
  for (char& c : nested) c = c == '/' ? '\\' : c;
  ASSERT_GT(folder.size() + nested.size(), 300u);
  for (const std::string& path : {folder + "\\old.txt", "\\\\?\\" + folder + "\\old.txt",
                                  folder + "\\" + nested, "\\\\?\\" + folder + "\\" + nested}) {
    Result r = sh("$DUET '" + path + "' old.txt");
    EXPECT_EQ(r.out, onStdout("Text comparison of " + modelUpper(path) +
                              " and OLD.TXT\n"
                              "No differences encountered."))
        << path;
    EXPECT_EQ(r.status, 0) << path;
    EXPECT_EQ(r.err, "") << path;
  }
}

// A relative name shorter than the classic limit whose full path passes it, in both modes:
// CreateFileW must be handed the full path with the \\?\ prefix, which Windows needs when the
// program does not declare itself aware of long paths. Wine has no such limit, so the names
// handed over are read from Wine's trace of CreateFileW, which shows the first 100 characters
// or so of a name.
TEST_F(EndToEnd, ShortNameOfALongPathIsHandedOverWithThePrefix) {
  if (!kWindows) GTEST_SKIP() << kWindowsOnly << "the limit of 260 characters";
  std::string nested = longName();
  size_t second = nested.find('/', nested.find('/') + 1);
  std::string folder = nested.substr(0, second), name = nested.substr(second + 1);
  for (char& c : name) c = c == '/' ? '\\' : c;
  std::string full = "\\\\?\\Z:" + dir_ + "/" + nested;
  for (char& c : full) c = c == '/' ? '\\' : c;
  ASSERT_LT(name.size(), 248u);
  ASSERT_GT(full.size(), 264u);
  const size_t kShown = 80;
  ASSERT_GT(kShown, full.find("bbb")) << "what is shown holds the folders left out of the name";
  for (const char* mode : {"", "/b "}) {
    std::string header =
        std::string(*mode ? "Binary" : "Text") + " comparison of " + modelUpper(name);
    Result r =
        sh("cd '" + folder + "' && WINEDEBUG=-all,trace+file $DUET " + mode + "'" + name + "' '" +
           name + "' 2>trace; echo; grep 'trace:file:CreateFileW L\"' trace | " +
           "grep ccccc | sed 's/.*CreateFileW L\"\\([^\"]*\\)\".*/\\1/; s/\\\\\\\\/\\\\/g' | " +
           "cut -c1-" + std::to_string(kShown));
    std::string shown = full.substr(0, kShown) + "\n";
    EXPECT_EQ(r.out,
              onStdout(header + " and " + modelUpper(name) + "\nNo differences encountered.") +
                  "\n" + shown + shown)
        << mode;
    EXPECT_EQ(r.status, 0) << mode;
    EXPECT_EQ(r.err, "") << mode;
  }
}

// On a console the output goes in UTF-16: a name shows as typed, UTF-8 text from a file as its
// characters, and any other byte as the console's code page shows it (437 under Wine here: E9
// is Θ). Wine's console writes it to the terminal in UTF-8, between two cursor escapes.
const char kConsole[] = R"(
import os, subprocess, sys, tty
m, s = os.openpty()
tty.setraw(s)
p = subprocess.Popen(sys.argv[1].split() + sys.argv[2:], stdin=s, stdout=s)
os.close(s)
out = b""
while True:
    try:
        chunk = os.read(m, 65536)
    except OSError:
        break
    if not chunk:
        break
    out += chunk
sys.stdout.buffer.write(out.replace(b"\x1b[?25l", b"").replace(b"\x1b[?25h", b""))
sys.exit(p.wait())
)";

TEST_F(EndToEnd, ConsoleShowsNamesAsTyped) {
  if (!kWindows) GTEST_SKIP() << kWindowsOnly << "the console's UTF-16";
  std::ofstream(dir_ + "/console.py") << kConsole;
  Result r =
      sh("printf 'caf\\xe9 caf\\xc3\\xa9\\n' >console.txt; LC_ALL=C.UTF-8 python3 console.py "
         "\"$DUET\" \xe6\x97\xa5\xe6\x9c\xac.txt console.txt");
  EXPECT_EQ(r.out, onStdout("Text comparison of \xe6\x97\xa5\xe6\x9c\xac.TXT and CONSOLE.TXT\n"
                            "***** \xe6\x97\xa5\xe6\x9c\xac.TXT **********************\nalpha\n"
                            "***** CONSOLE.TXT\ncaf\xce\x98 caf\xc3\xa9\n" +
                            kClosing +
                            "\xe6\x97\xa5\xe6\x9c\xac.TXT longer than CONSOLE.TXT.\n"
                            "1 difference encountered."));
  EXPECT_EQ(r.status, 1);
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

// The rows marked kAlsoSmallStack, run again in a stack of 16 KiB: nothing large lives in a frame.
class GoldenInSmallStack : public Golden {};

TEST_P(GoldenInSmallStack, Row) {
  if (DUET_SANITIZED) GTEST_SKIP() << "the sanitizers' run-time needs a larger stack";
  if (DUET_EMULATED) GTEST_SKIP() << "ulimit would bind the emulator, which maps the stack itself";
  // Only DUET runs in the small stack: the tools that a row pipes it into may need more.
  expectRow("in_small_stack() ( ulimit -s 16; exec \"$@\"; ); DUET=\"in_small_stack $DUET\"; ");
}
INSTANTIATE_TEST_SUITE_P(EndToEnd, GoldenInSmallStack, ::testing::ValuesIn(rowsHere(true)),
                         rowName);

// Under the least address space in which cmp still compares two small files, DUET starts and
// compares them too: in text mode, in binary mode, and with the usage screen.
TEST_F(EndToEnd, SmallAddressSpace) {
  if (DUET_EMULATED) GTEST_SKIP() << "the emulator itself needs far more";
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

// A sysfs file claims 4096 bytes whatever it holds: its length is found by reading it, as a
// pipe's is, in either place and in both modes; named twice, it is one stream.
TEST_F(EndToEnd, SysfsFileHasTheLengthThatWasRead) {
  const std::string online = "/sys/devices/system/cpu/online";
  if (access(online.c_str(), R_OK) != 0) GTEST_SKIP() << "no " << online;
  const std::string upperOnline = modelUpper(online);
  const struct {
    std::string args, output;
  } cases[] = {
      {online + " online", "Text comparison of " + upperOnline + " and ONLINE\n"},
      {"online " + online, "Text comparison of ONLINE and " + upperOnline + "\n"},
      {online + " " + online, "Text comparison of " + upperOnline + " and " + upperOnline + "\n"},
      {"/b online " + online, "Binary comparison of ONLINE and " + upperOnline + "\n"},
      {"/b " + online + " " + online,
       "Binary comparison of " + upperOnline + " and " + upperOnline + "\n"},
  };
  for (const auto& c : cases) {
    Result r = sh("cat " + online + " >online; $DUET " + c.args);
    EXPECT_EQ(r.out, c.output + "No differences encountered.") << c.args;
    EXPECT_EQ(r.status, 0) << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }
}

// With standard input closed, /dev/stdin does not exist: it is passed over as any name that does
// not exist is, as the first name and as the second, in both modes.
TEST_F(EndToEnd, ClosedStandardInputIsNoName) {
  const std::string compared =
      "Text comparison of OLD.TXT and NEW.TXT\n" + kOldNewBlock + "1 difference encountered.";
  const struct {
    const char* args;
    std::string output;
    int status;
  } cases[] = {
      {"/dev/stdin old.txt", kUsage, 1},
      {"old.txt /dev/stdin", kUsage, 1},
      {"/b /dev/stdin old.txt", kUsage, 1},
      {"/b old.txt /dev/stdin", kUsage, 1},
      {"/n /dev/stdin old.txt new.txt", compared, 1},
      {"/n old.txt /dev/stdin new.txt", compared, 1},
      {"/b /dev/stdin a.exe b.exe",
       "Binary comparison of A.EXE and B.EXE\n00000002: 90 91\n1 difference encountered.", 1},
  };
  for (const auto& c : cases) {
    Result r = sh(std::string("$DUET ") + c.args + " <&-");
    EXPECT_EQ(r.out, c.output) << c.args;
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }
}

// What the scripts below share: reading what DUET shows on a terminal, and waiting for it to
// end. Written before each script.
const char kScriptHelpers[] = R"(
import os, select, subprocess, time
def shown_early(m, want, seconds):
    """What the terminal whose other side is m shows, until want bytes or the deadline."""
    early = b""
    deadline = time.monotonic() + seconds
    while len(early) < want and time.monotonic() < deadline:
        if select.select([m], [], [], 0.1)[0]:
            early += os.read(m, 65536)
    return early
def shown_rest(m):
    """The rest that the terminal shows, until DUET has ended and it hangs up."""
    rest = b""
    while True:
        try:
            chunk = os.read(m, 65536)
        except OSError:
            return rest
        if not chunk:
            return rest
        rest += chunk
def ended(p):
    """DUET's exit status, or "still waiting" where it has not ended within 10 s."""
    try:
        return p.wait(timeout=10)
    except subprocess.TimeoutExpired:
        return "still waiting"
)";

// On a terminal, what a DUET waiting for its source has found is there to see: the header and
// the blocks found so far arrive while the source is still held open, before it sends its next
// line. The deadline only keeps a broken build from hanging the test.
const char kWaitingSource[] = R"(
import os, shlex, subprocess, sys, tty
want = int(sys.argv[1])
m, s = os.openpty()
tty.setraw(s)
r, w = os.pipe()
os.dup2(r, 9)
os.close(r)
os.write(w, b"alpha\nBETA\n")
p = subprocess.Popen(shlex.split(sys.argv[2]) + sys.argv[3:], stdout=s, pass_fds=(9,))
os.close(9)
os.close(s)
early = shown_early(m, want, 20)
os.write(w, b"gamma\n")
os.close(w)
sys.stdout.buffer.write(b"waiting:\n" + early + b"sent:\n" + shown_rest(m))
sys.exit(p.wait())
)";

TEST_F(EndToEnd, WhatWasFoundShowsWhileTheSourceWaits) {
  std::ofstream(dir_ + "/waiting.py") << kScriptHelpers << kWaitingSource;
  const std::string header = "Text comparison of /DEV/FD/9 and OLD.TXT\n";
  const std::string found = header +
                            "***** /DEV/FD/9 ***********************\n2: BETA\n"
                            "***** OLD.TXT\n2: beta\n" +
                            kClosing;
  const struct {
    const char* args;
    std::string early, rest;
    int status;
  } cases[] = {
      {"/n /dev/fd/9 old.txt", found, "1 difference encountered.", 1},
      {"/c /dev/fd/9 old.txt",
       "Text comparison of /DEV/FD/9 and OLD.TXT     Without case sensitivity.\n",
       "No differences encountered.", 0},
      {"/b old.txt /dev/fd/9", "Binary comparison of OLD.TXT and /DEV/FD/9\n",
       "00000006: 62 42\n00000007: 65 45\n00000008: 74 54\n00000009: 61 41\n"
       "4 differences encountered.",
       4},
  };
  for (const auto& c : cases) {
    Result r = sh("python3 waiting.py " + std::to_string(c.early.size()) + " \"$DUET\" " + c.args);
    EXPECT_EQ(r.out, "waiting:\n" + c.early + "sent:\n" + c.rest) << c.args;
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }
}

// Pseudo-terminals that deliver some bytes and then fail (EIO once the other side has closed).
// Binary mode answers as a loop over 1024-byte blocks would, whatever its chunk size: every
// whole block pair before the failing read is compared, and the failure named is the first in
// the order block k of the first file, block k of the second. The terminal's name is shown
// as PTYn.
const char kTerminals[] = R"(
import fcntl, os, shlex, struct, subprocess, sys, termios, threading, time, tty
duet, *feeds = sys.argv[1:]
pairs = [os.openpty() for _ in feeds]
names = []
for i, ((m, s), feed) in enumerate(zip(pairs, feeds)):
    tty.setraw(s)
    names.append(os.ttyname(s) if feed != "file" else "f")
open("f", "wb").write(bytes(5) + b"\1" + bytes(20000))
p = subprocess.Popen(shlex.split(duet) + ["/b"] + names, stdout=subprocess.PIPE)
# Each terminal at once, for DUET reads each only as far as the comparison needs. A terminal
# is closed once DUET has taken all it holds and waits for more, so that its read fails (EIO)
# rather than finding a terminal already hung up; one that DUET no longer reads stays open.
def feed(m, s, left):
    time.sleep(0.5)
    while left > 0:
        left -= os.write(m, bytes(min(left, 1024)))
    while True:
        time.sleep(0.05)
        if struct.unpack("i", fcntl.ioctl(s, termios.FIONREAD, b"\0" * 4))[0] == 0:
            break
    time.sleep(0.5)
    os.close(m)
for (m, s), feed_ in zip(pairs, feeds):
    if feed_ != "file":
        threading.Thread(target=feed, args=(m, s, int(feed_)), daemon=True).start()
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

// strace can make one chosen write fail; a test that needs it is skipped where it cannot trace.
bool canTrace() {
  return system("strace -o /dev/null true >/dev/null 2>&1") == 0;
}

// strace, as a command's first word; the sanitizers' leak check cannot run under a tracer.
const std::string kStrace = DUET_SANITIZED ? "ASAN_OPTIONS=detect_leaks=0 strace" : "strace";

// One write that fails, anywhere in the report, ends the report there: what arrived is the
// front of the whole report, with no hole in it, and the exit status is the tally all the same.
TEST_F(EndToEnd, FailedWriteCutsTheReportShort) {
  if (!canTrace()) GTEST_SKIP() << "strace cannot run here (Debian: apt-get install strace)";
  for (const char* args : {"/b zeros.bin ones.bin", "/n a9k.txt b9k.txt"}) {
    Result full = sh(std::string("$DUET ") + args);
    ASSERT_GT(full.out.size(), 5 * 65536u) << "a report of many writes";
    for (int when : {1, 2, 3, 5}) {
      std::string what = std::string(args) + ", write " + std::to_string(when) + " fails";
      Result r = sh(kStrace + " -o /dev/null -e trace=write -e inject=write:error=EIO:when=" +
                    std::to_string(when) + " $DUET " + args);
      EXPECT_LT(r.out.size(), full.out.size()) << what;
      EXPECT_TRUE(r.out == full.out.substr(0, r.out.size()))
          << what << ": " << r.out.size() << " bytes, not the front of the report";
      if (when == 1) {
        EXPECT_EQ(r.out, "") << what;
      }
      EXPECT_EQ(r.status, full.status) << what;
      EXPECT_EQ(r.err, "") << what;
    }
  }
}

// With SIGPIPE ignored, a reader that has gone makes one write fail with EPIPE, and no other
// write is tried; the comparison runs on to its tally.
TEST_F(EndToEnd, GoneReaderWithSigpipeIgnoredIsWrittenToOnce) {
  if (!canTrace()) GTEST_SKIP() << "strace cannot run here (Debian: apt-get install strace)";
  const struct {
    const char* args;
    const char* output;  // 20 bytes of the report, the status, the EPIPE count, other failures
  } cases[] = {
      {"/b zeros.bin ones.bin", "Binary comparison of 255\n1\n0\n"},
      {"/n a9k.txt b9k.txt", "Text comparison of A 255\n1\n0\n"},
  };
  for (const auto& c : cases) {
    Result r = sh("trap '' PIPE; " + kStrace + " -o writes -e trace=write $DUET " + c.args +
                  " | head -c 20; echo \" ${PIPESTATUS[0]}\"; grep -c EPIPE writes; "
                  "grep -vc '^write(1, .*= [0-9]*$\\|EPIPE\\|^---\\|^+++' writes");
    EXPECT_EQ(r.out, c.output) << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }
}

// Regular files never wait: their report, as long as it fits the output buffer, goes out in
// one write, and nothing else is written.
TEST_F(EndToEnd, ReportOfRegularFilesGoesOutInOneWrite) {
  if (!canTrace()) GTEST_SKIP() << "strace cannot run here (Debian: apt-get install strace)";
  for (const char* args : {"/n old.txt new.txt", "/b zeros.bin zeros1.bin", "a300.txt b300.txt"}) {
    Result r = sh(kStrace + " -o writes -e trace=write $DUET " + args +
                  " >/dev/null; grep -c '^write(' writes");
    EXPECT_EQ(r.out, "1\n") << args;
    EXPECT_EQ(r.err, "") << args;
  }
}

// A DUET that reads a pipe on, for the length remark, shows what it has found before: the
// output arrives while the pipe is still held open, as long as the old.txt as the pipe. Then
// the pipe's next line makes it the longer. The deadline only keeps a broken build from hanging
// the test.
const char kHeldOpen[] = R"(
import os, select, subprocess, sys, time
r, w = os.pipe()
os.dup2(r, 9)
os.close(r)
os.write(w, b"alpha\nbeta\nGamma\n")
p = subprocess.Popen(sys.argv[2:] + ["old.txt", "/dev/fd/9"], stdout=subprocess.PIPE, pass_fds=(9,))
os.close(9)
want = int(sys.argv[1])
early = b""
deadline = time.monotonic() + 20
while len(early) < want and time.monotonic() < deadline:
    if select.select([p.stdout], [], [], 0.1)[0]:
        chunk = os.read(p.stdout.fileno(), 65536)
        if not chunk:
            break
        early += chunk
os.write(w, b"more\n")
os.close(w)
rest = p.stdout.read()
sys.stdout.buffer.write(b"held open:\n" + early + b"closed:\n" + rest)
sys.exit(p.wait())
)";

TEST_F(EndToEnd, FoundDifferencesShowWhileAPipeIsReadOn) {
  std::ofstream(dir_ + "/held_open.py") << kHeldOpen;
  std::string found =
      "Text comparison of OLD.TXT and /DEV/FD/9\n"
      "***** OLD.TXT *************************\ngamma\n"
      "***** /DEV/FD/9\nGamma\n" +
      kClosing;
  Result r = sh("python3 held_open.py " + std::to_string(found.size()) + " $DUET");
  EXPECT_EQ(r.out, "held open:\n" + found +
                       "closed:\n/DEV/FD/9 longer than OLD.TXT.\n1 difference encountered.");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
}

// A source that has sent 1,024 bytes and then stalls, held open, against a file of 10 bytes:
// the comparison has ended within the first block, and so does DUET, while the source still
// stalls: in both modes, named first or second, a pipe or a FIFO. The deadline is only a
// generous bound on a hang: a DUET still running then is reported so, and the source closed.
const char kStalled[] = R"(
import os, shlex, subprocess, sys
kind, where, duet, *switches = sys.argv[1:]
open("ten.txt", "wb").write(b"0123456789")
if kind == "pipe":
    r, w = os.pipe()
    os.dup2(r, 9)
    os.close(r)
    name = "/dev/fd/9"
else:
    if os.path.exists("stalled"):
        os.unlink("stalled")
    os.mkfifo("stalled")
    name = "stalled"
names = [name, "ten.txt"] if where == "first" else ["ten.txt", name]
p = subprocess.Popen(shlex.split(duet) + switches + names, stdout=subprocess.PIPE,
                     pass_fds=(9,) if kind == "pipe" else ())
if kind == "pipe":
    os.close(9)
else:
    w = os.open("stalled", os.O_WRONLY)
os.write(w, bytes(1024))
status = ended(p)
os.close(w)
out = p.stdout.read()
p.wait()
sys.stdout.buffer.write(out + b"\n" + str(status).encode() + b"\n")
)";

TEST_F(EndToEnd, StalledSourceIsNotWaitedForOnceTheComparisonHasEnded) {
  std::ofstream(dir_ + "/stalled.py") << kScriptHelpers << kStalled;
  std::string linesFirst, linesSecond;  // the source's zero bytes against the digits, or after
  for (char digit = '0'; digit <= '9'; ++digit) {
    linesFirst += std::string("0000000") + digit + ": 00 3" + digit + "\n";
    linesSecond += std::string("0000000") + digit + ": 3" + digit + " 00\n";
  }
  for (const char* kind : {"pipe", "fifo"}) {
    const std::string name = std::string(kind) == "pipe" ? "/DEV/FD/9" : "STALLED";
    const std::string stars(name.size() < 32 ? 32 - name.size() : 0, '*');
    const struct {
      const char* where;
      const char* switches;
      std::string output;
    } cases[] = {
        {"first", "/b",
         "Binary comparison of " + name + " and TEN.TXT\n" + linesFirst + name +
             " longer than TEN.TXT.\n10 differences encountered.\n10\n"},
        {"second", "/b",
         "Binary comparison of TEN.TXT and " + name + "\n" + linesSecond + name +
             " longer than TEN.TXT.\n10 differences encountered.\n10\n"},
        // The first piece is 1023 zero bytes, shown as nothing; the rest waits for more.
        {"first", "",
         "Text comparison of " + name + " and TEN.TXT\n***** " + name + " " + stars +
             "\n***** TEN.TXT\n0123456789" + kClosing + name +
             " longer than TEN.TXT.\n1 difference encountered.\n1\n"},
        {"second", "",
         "Text comparison of TEN.TXT and " + name + "\n***** TEN.TXT " + std::string(25, '*') +
             "\n0123456789***** " + name + "\n" + kClosing + name +
             " longer than TEN.TXT.\n1 difference encountered.\n1\n"},
    };
    for (const auto& c : cases) {
      std::string what = std::string(kind) + " " + c.where + " " + c.switches;
      Result r = sh(std::string("python3 stalled.py ") + kind + " " + c.where + " \"$DUET\" " +
                    c.switches);
      EXPECT_EQ(r.out, c.output) << what;
      EXPECT_EQ(r.err, "") << what;
    }
  }
}

// A terminal that has sent two lines and stays open, against a file of one of them: the text
// comparison ends at the file's end, and the terminal keeps the size it states, 0, for it may
// never end. Canonical (a line a read) and raw. The terminal's name is shown as PTY.
const char kOpenTerminal[] = R"(
import os, shlex, subprocess, sys, tty
raw, duet, *args = sys.argv[1:]
m, s = os.openpty()
if raw == "raw":
    tty.setraw(s)
name = os.ttyname(s)
os.write(m, b"alpha\nmore\n")
p = subprocess.Popen(shlex.split(duet) + [name if a == "PTY" else a for a in args],
                     stdout=subprocess.PIPE)
status = ended(p)
os.close(m)
out = p.stdout.read().decode().replace(name.upper(), "PTY")
p.wait()
sys.stdout.write(out + "\n" + str(status) + "\n")
)";

TEST_F(EndToEnd, TerminalThatStaysOpenKeepsItsSize) {
  std::ofstream(dir_ + "/open_terminal.py") << kScriptHelpers << kOpenTerminal;
  const struct {
    const char* args;
    std::string output;
  } cases[] = {
      {"PTY -n.txt",
       "Text comparison of PTY and -N.TXT\n-N.TXT longer than PTY.\nNo differences encountered."},
      {"-n.txt PTY",
       "Text comparison of -N.TXT and PTY\n-N.TXT longer than PTY.\nNo differences encountered."},
  };
  for (const char* raw : {"canonical", "raw"}) {
    for (const auto& c : cases) {
      Result r = sh(std::string("python3 open_terminal.py ") + raw + " \"$DUET\" " + c.args);
      EXPECT_EQ(r.out, c.output + "\n0\n") << raw << ": " << c.args;
      EXPECT_EQ(r.err, "") << raw << ": " << c.args;
    }
  }
}

// In a session whose controlling terminal is a pty, /dev/stdin (the pty's own node) and
// /dev/tty name one terminal: one stream, compared with itself unread, in both modes. The
// terminal has sent two lines and stays open.
const char kSession[] = R"(
import fcntl, os, shlex, subprocess, sys, termios
duet, *args = sys.argv[1:]
m, s = os.openpty()
os.write(m, b"alpha\nbeta\n")
p = subprocess.Popen(shlex.split(duet) + args, stdin=s, stdout=subprocess.PIPE,
                     start_new_session=True,
                     preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
os.close(s)
status = ended(p)
os.close(m)
out = p.stdout.read()
p.wait()
sys.stdout.buffer.write(out + b"\n" + str(status).encode() + b"\n")
)";

TEST_F(EndToEnd, StandardInputAndTtyOfOneTerminalAreOneStream) {
  std::ofstream(dir_ + "/session.py") << kScriptHelpers << kSession;
  const struct {
    const char* args;
    std::string output;
  } cases[] = {
      {"/dev/stdin /dev/tty", "Text comparison of /DEV/STDIN and /DEV/TTY\n"},
      {"/dev/tty /dev/stdin", "Text comparison of /DEV/TTY and /DEV/STDIN\n"},
      {"/b /dev/stdin /dev/tty", "Binary comparison of /DEV/STDIN and /DEV/TTY\n"},
  };
  for (const auto& c : cases) {
    Result r = sh(std::string("python3 session.py \"$DUET\" ") + c.args);
    EXPECT_EQ(r.out, c.output + "No differences encountered.\n0\n") << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }
}

// On a terminal the header is there to see while the open of a FIFO waits for its writer,
// named first or second, in both modes. The deadline only keeps a broken build from hanging
// the test.
const char kFifoOpen[] = R"(
import os, shlex, subprocess, sys, tty
want, duet, *args = sys.argv[1:]
if os.path.exists("f3"):
    os.unlink("f3")
os.mkfifo("f3")
m, s = os.openpty()
tty.setraw(s)
p = subprocess.Popen(shlex.split(duet) + args, stdout=s)
os.close(s)
early = shown_early(m, int(want), 10)
w = os.open("f3", os.O_WRONLY)
os.write(w, b"alpha\n")
os.close(w)
sys.stdout.buffer.write(b"waiting:\n" + early + b"sent:\n" + shown_rest(m))
sys.exit(p.wait())
)";

TEST_F(EndToEnd, HeaderShowsWhileTheOpenOfAFifoWaits) {
  std::ofstream(dir_ + "/fifo_open.py") << kScriptHelpers << kFifoOpen;
  const std::string rest = "OLD.TXT longer than F3.\nNo differences encountered.";
  const struct {
    const char* args;
    std::string header;
  } cases[] = {
      {"f3 old.txt", "Text comparison of F3 and OLD.TXT\n"},
      {"old.txt f3", "Text comparison of OLD.TXT and F3\n"},
      {"/b f3 old.txt", "Binary comparison of F3 and OLD.TXT\n"},
  };
  for (const auto& c : cases) {
    Result r =
        sh("python3 fifo_open.py " + std::to_string(c.header.size()) + " \"$DUET\" " + c.args);
    EXPECT_EQ(r.out, "waiting:\n" + c.header + "sent:\n" + rest) << c.args;
    EXPECT_EQ(r.status, 0) << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }
}

// The pipe that standard output writes into, named as an input, cannot be opened: it would give
// back the report, or wait for ever on DUET itself. A pipe that is standard input is read.
TEST_F(EndToEnd, ThePipeOfStandardOutputIsNoInput) {
  const struct {
    const char* command;
    std::string output;
  } cases[] = {
      {"timeout 10 $DUET /dev/stdout old.txt | cat; echo \" ${PIPESTATUS[0]}\"",
       "Text comparison of /DEV/STDOUT and OLD.TXT\nCan't open /DEV/STDOUT for reading.\n\n"
       "Can't open file! 1\n"},
      {"timeout 10 $DUET /b old.txt /dev/stdout | cat; echo \" ${PIPESTATUS[0]}\"",
       "Binary comparison of OLD.TXT and /DEV/STDOUT\nCan't open /DEV/STDOUT for reading.\n\n"
       "Can't open file! 1\n"},
      {"cat old.txt | $DUET /dev/stdin old.txt | cat; echo \" ${PIPESTATUS[1]}\"",
       "Text comparison of /DEV/STDIN and OLD.TXT\nNo differences encountered. 0\n"},
  };
  for (const auto& c : cases) {
    Result r = sh(c.command);
    EXPECT_EQ(r.out, c.output) << c.command;
    EXPECT_EQ(r.err, "") << c.command;
  }
}

// Standard descriptors closed at the start are opened on /dev/null: the inputs get descriptors
// above 2, and the report goes to /dev/null, not into the first input's descriptor.
TEST_F(EndToEnd, ClosedStandardDescriptorsAreNotTakenByTheInputs) {
  if (!canTrace()) GTEST_SKIP() << "strace cannot run here (Debian: apt-get install strace)";
  const std::string aboveTwo = "old.txt above 2\nnew.txt above 2\n";
  const struct {
    const char* closed;
    std::string output;
  } cases[] = {
      {">&-", aboveTwo + "write(1</dev/null>\n"},
      {"<&- >&- 2>&-", aboveTwo + "write(1</dev/null>\n"},
      {"<&- >/dev/null", aboveTwo + "write(1</dev/null>\n"},
      {"2>&- >/dev/null", aboveTwo + "write(1</dev/null>\n"},
  };
  for (const auto& c : cases) {
    Result r =
        sh(kStrace + " -y -o calls -e trace=open,openat,write $DUET old.txt new.txt " + c.closed +
           "; echo $? >status; "
           "sed -n 's/.*\"\\(...\\.txt\\)\", O_RDONLY[|A-Z_]*) *= \\([0-9]*\\).*/\\1 \\2/p' "
           "calls | awk '{ print $1, ($2 > 2 ? \"above 2\" : \"as \" $2) }'; "
           "grep -o '^write(1<[a-z/]*:*' calls | sort -u | sed 's/$/>/'; exit $(cat status)");
    EXPECT_EQ(r.out, c.output) << c.closed;
    EXPECT_EQ(r.status, 1) << c.closed;
    EXPECT_EQ(r.err, "") << c.closed;
  }
}

#endif  // !DUET_ON_WINDOWS

}  // namespace
