/*
 * Checks how arguments become a run state, how the first name's extension picks binary mode, and
 * how a tally becomes a closing message and exit status. The argument cases go through parse(),
 * which builds its own in-memory files, run state and output sink on each call, so no case sees
 * what another left. The other tests fill a RunState by hand and call the function under test
 * directly. Where output is compared, the Writer must have gone out of scope before the sink is
 * read.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_text.h"
#include "memory_files.h"

namespace {

// The args vector is gone by the time a caller looks at rs, so the argument strings themselves
// must outlive the call; the callers pass string literals.
struct Parsed {
  bool ok;
  RunState rs;
  std::string output;
};

// Existing names: a.txt, b.txt, c.txt, X.EXE, /d, /dump, -B, /home/me/a.txt, the folder dir and
// those given; paths may begin with "/" as on POSIX, or not, as on DOS and Windows.
Parsed parse(std::vector<const char*> args, bool slashPaths = true,
             std::vector<const char*> more = {}) {
  MemoryFileSystem fs;
  for (const char* name :
       {"a.txt", "b.txt", "c.txt", "X.EXE", "/d", "/dump", "-B", "/home/me/a.txt"})
    fs.add(name, "");
  for (const char* name : more) fs.add(name, "");
  fs.directories.insert("dir");
  fs.slashPathsAllowed = slashPaths;
  // Stands in for argv[0], so the case tables list only what a user types, and the first of those
  // has index 1.
  args.insert(args.begin(), "duet");
  StringSink sink;
  TestBuffers buffers;
  Parsed p;
  {
    // The inner block ends the Writer before sink.text is read, because output may still sit in
    // its buffer until then.
    Writer out(sink, buffers.ws.output, buffers.ws.outputSize);
    p.ok = readCommandLine(static_cast<int>(args.size()), args.data(), fs, p.rs, out);
  }
  p.output = sink.text;
  return p;
}

TEST(CommandLine, UsageScreenWhenItCannotBeUsed) {
  const std::vector<std::vector<const char*>> refused = {
      {},
      {"a.txt"},
      {"/?"},
      {"a.txt", "b.txt", "/?"},
      {"?", "a.txt", "b.txt"},
      {"a.txt", "/X", "b.txt", "?"},  // a help request wins over an invalid switch
      {"a.txt", "missing.txt"},
      {"missing.txt", "/B", "a.txt"},
  };
  for (const auto& args : refused) {
    Parsed p = parse(args);
    EXPECT_FALSE(p.ok) << args.size();
    EXPECT_EQ(p.output, kUsage) << args.size();
  }
}

TEST(CommandLine, InvalidSwitchIsNamedAsTyped) {
  for (const char* bad : {"/x", "/", "/bx", "/D", "/tmp"}) {
    // The "/?x" behind the bad switch shows two things: it is not taken for a help request, which
    // would print the usage alone, and only the first invalid switch is named.
    Parsed p = parse({"a.txt", "b.txt", bad, "/?x"});
    EXPECT_FALSE(p.ok) << bad;
    EXPECT_EQ(p.output, "Invalid switch, \"" + std::string(bad) + "\"\n" + kUsage);
  }
}

// Each system's rule for an argument that begins with "/", every one of them an existing name:
// on DOS and Windows it is a switch unless its second character is a lower-case d; on POSIX a
// further "/" makes it a path too.
TEST(CommandLine, SlashRuleOfEachSystem) {
  const struct {
    const char* arg;
    bool switchOnPosix, switchOnDos;
  } cases[] = {
      {"/home/me/a.txt", false, true},
      {"/x/y", false, true},
      {"/x/", false, true},
      {"//", false, true},
      {"/b/", false, true},
      {"/D/x", false, true},
      {"/tmp", true, true},
      {"/", true, true},
      {"/D", true, true},
      {"/x\\y", true, true},
      {"/d", false, false},
      {"/dump", false, false},
      {"/d/x", false, false},
  };
  for (const auto& c : cases) {
    for (bool posix : {true, false}) {
      SCOPED_TRACE(std::string(c.arg) + (posix ? " on POSIX" : " on DOS and Windows"));
      Parsed p = parse({c.arg, "a.txt"}, posix, {c.arg});
      // None of these arguments is a valid switch, so one that is read as a switch ends in a
      // refusal naming it, and one that is read as a path comes back as the first name.
      if (posix ? c.switchOnPosix : c.switchOnDos) {
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.output, "Invalid switch, \"" + std::string(c.arg) + "\"\n" + kUsage);
      } else {
        ASSERT_TRUE(p.ok) << p.output;
        EXPECT_EQ(p.output, "");
        EXPECT_STREQ(p.rs.specOne, c.arg);
        EXPECT_STREQ(p.rs.specTwo, "a.txt");
      }
    }
  }
}

struct SwitchCase {
  std::vector<const char*> args;
  // bin and txt are more than yes or no: the values expected are the argv index of the last such
  // switch. "/b" as argv[4] gives bin 4, and "/L" before "/B" gives txt 1 and bin 2. useLineNo
  // does not follow the last position: "/n" and "/N" at 2 and 3 leave 2.
  int bin, txt, cis, useLineNo;
  const char* specOne;  // as typed: messages upper-case it
  const char* specTwo;
};

TEST(CommandLine, SwitchesAndNamesFillTheRunState) {
  const SwitchCase cases[] = {
      {{"a.txt", "b.txt"}, 0, 0, 0, 0, "a.txt", "b.txt"},
      {{"/b", "a.txt", "b.txt"}, 1, 0, 0, 0, "a.txt", "b.txt"},
      {{"a.txt", "/B", "b.txt", "/b"}, 4, 0, 0, 0, "a.txt", "b.txt"},
      {{"/L", "/B", "a.txt", "b.txt"}, 2, 1, 0, 0, "a.txt", "b.txt"},
      {{"/c", "/n", "/N", "a.txt", "b.txt"}, 0, 0, 1, 2, "a.txt", "b.txt"},
      // Missing names are passed over; a third name is ignored.
      {{"missing", "b.txt", "missing2", "a.txt", "c.txt"}, 0, 0, 0, 0, "b.txt", "a.txt"},
      // "/d..." and "-B" are names when they exist; a path holds a further "/".
      {{"/d", "/dump"}, 0, 0, 0, 0, "/d", "/dump"},
      {{"/dmissing", "-B", "a.txt"}, 0, 0, 0, 0, "-B", "a.txt"},
      {{"/home/me/a.txt", "dir"}, 0, 0, 0, 0, "/home/me/a.txt", "dir"},
      {{"a.txt", "a.txt"}, 0, 0, 0, 0, "a.txt", "a.txt"},
  };
  for (const SwitchCase& c : cases) {
    Parsed p = parse(c.args);
    SCOPED_TRACE(c.specOne + std::string(" ") + c.specTwo);
    ASSERT_TRUE(p.ok) << p.output;
    EXPECT_EQ(p.output, "");
    EXPECT_EQ(p.rs.bin, c.bin);
    EXPECT_EQ(p.rs.txt, c.txt);
    EXPECT_EQ(p.rs.cis, c.cis);
    EXPECT_EQ(p.rs.useLineNo, c.useLineNo);
    EXPECT_EQ(p.rs.specCnt, 2);
    EXPECT_STREQ(p.rs.specOne, c.specOne);
    EXPECT_STREQ(p.rs.specTwo, c.specTwo);
    EXPECT_EQ(p.rs.diff, 0);
  }
}

TEST(ExtensionRule, ExtensionOfTheFirstName) {
  // The extension starts at the last dot behind the last separator and is cut to four characters,
  // dot included, so "REPORT.COMMENTS" gives ".COM". The names "." and ".." have none, while a
  // trailing dot counts as an extension of its own.
  const std::pair<const char*, const char*> cases[] = {
      {"A.B.EXE", ".EXE"},
      {"A.EXE.TXT", ".TXT"},
      {"DIR.EXE\\A", ""},
      {".COM", ".COM"},
      {"REPORT.COMMENTS", ".COM"},
      {"A.EX", ".EX"},
      {"NOTES.", "."},
      {"NOTES", ""},
      {"..", ""},
      {"SUB/.", ""},
      {"C:.EXE", ".EXE"},
      {"/HOME/X.D/FILE", ""},
  };
  for (const auto& [name, ext] : cases) EXPECT_EQ(extensionOf(name), ext) << name;
}

TEST(ExtensionRule, BinaryExtensionsChooseBinaryUnlessASwitchDecided) {
  // "X.EXEC" is binary because its extension is cut to ".EXE" before the lookup, and lower case
  // matches as well.
  const std::pair<const char*, int> cases[] = {
      {"X.SYS", 1}, {"X.EXE", 1},  {"X.BIN", 1},      {"X.COM", 1}, {"X.LIB", 1}, {"X.OBJ", 1},
      {"X.TXT", 0}, {"X.EXEC", 1}, {"DIR.EXE\\A", 0}, {"A.EX", 0},  {"x.obj", 1}, {"a.Exe", 1},
  };
  for (const auto& [name, bin] : cases) {
    RunState rs;
    rs.specOne = name;
    applyExtensionRule(rs);
    EXPECT_EQ(rs.bin, bin) << name;
  }
  RunState text;
  text.specOne = "X.EXE";
  text.txt = 3;
  applyExtensionRule(text);
  EXPECT_EQ(text.bin, 0) << "/L keeps the extension from choosing";
}

TEST(Errorlevel, MessageAndStatusFollowTheTally) {
  // With errlev 0 the tally itself is the status, and at 255 the message drops the number, since
  // the tally may stand for more. Any errlev of 1 or 2 here gives status 1 whatever the tally: 7
  // differences and a failed open still give 1.
  const struct {
    int errlev, diff;
    const char* message;
    int status;
  } cases[] = {
      {0, 0, "No differences encountered.", 0},  {0, 1, "1 difference encountered.", 1},
      {0, 2, "2 differences encountered.", 2},   {0, 254, "254 differences encountered.", 254},
      {0, 255, "Differences encountered.", 255}, {1, 7, "\nCan't open file!", 1},
      {2, 0, "\nCan't read file!", 1},
  };
  for (const auto& c : cases) {
    RunState rs;
    rs.diff = c.diff;
    StringSink sink;
    TestBuffers buffers;
    int status;
    {
      Writer out(sink, buffers.ws.output, buffers.ws.outputSize);
      status = Errorlevel(rs, c.errlev, out);
    }
    EXPECT_EQ(sink.text, c.message);
    EXPECT_EQ(status, c.status);
  }
}

}  // namespace
