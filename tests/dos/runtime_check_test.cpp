// RTCHECK.EXE, built with DUET.EXE's start-up and run-time support, run in DOSBox: how the
// command tail becomes arguments, the exit status as errorlevel, and the run-time functions
// against the host's own arithmetic.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "dosbox.h"
#include "golden_text.h"
#include "int64_cases.h"

namespace {

// The lines the check program writes for "SUPPORT", computed here.
std::string supportLines() {
  std::string out = "constructed\nbss clear\n";
  char line[200];
  for (const Int64Case& c : kInt64Cases) {
    int64_t sa = static_cast<int64_t>(c.a), sb = static_cast<int64_t>(c.b);
    snprintf(line, sizeof line, "%016llx %016llx %016llx %016llx %llu %d %d %d\n",
             static_cast<unsigned long long>(c.a / c.b), static_cast<unsigned long long>(c.a % c.b),
             static_cast<unsigned long long>(sa / sb), static_cast<unsigned long long>(sa % sb),
             static_cast<unsigned long long>(c.a), __builtin_popcountll(c.a), __builtin_ctzll(c.b),
             __builtin_clzll(c.b));
    out += line;
  }
  // memcpy of 5, memmove by one, strlen, memcmp's three signs, memchr, strchr, nothing found.
  return out + "duet  dduet compa 11 7 6 8 none\n";
}

std::string argumentLines(const std::vector<std::string>& args) {
  std::string out = "argc " + std::to_string(args.size() + 1) + "\n[]\n";
  for (const std::string& a : args) out += "[" + a + "]\n";
  return out + "argv ends with null\n";
}

const struct ArgumentCase {
  std::string tail;
  std::vector<std::string> args;
} kArgumentCases[] = {
    {"", {}},
    {"one", {"one"}},
    // Blanks and tabs separate, any number of them, also before the first word and after the
    // last; quotes group words and are dropped; "" is an empty word.
    {"  a \t\tb  ", {"a", "b"}},
    {"a \"b c\"\td \"\" x\"y z\"w", {"a", "b c", "d", "", "xy zw"}},
    {"\"two  blanks\tand a tab\"", {"two  blanks\tand a tab"}},
    {"/N \"OLD.TXT\"\tNEW.TXT", {"/N", "OLD.TXT", "NEW.TXT"}},
    // The longest tail a DOS command line can hold: 126 characters, 63 words.
    {[] {
       std::string t;
       for (int i = 0; i < 63; ++i) t += i ? " x" : "x";
       return t + " ";
     }(),
     std::vector<std::string>(63, "x")},
};

const int kStatuses[] = {0, 1, 2, 127, 128, 200, 254, 255};

TEST(DosRuntime, ArgumentsStatusesAndHelpers) {
  TempFolder scratch, drive;
  ASSERT_FALSE(scratch.path().empty());
  ASSERT_FALSE(drive.path().empty());
  ASSERT_EQ(system(("cp '" DUET_DOS_RTCHECK "' '" + drive.path() + "/RTCHECK.EXE'").c_str()), 0);

  std::vector<DosRun> runs;
  for (const ArgumentCase& c : kArgumentCases) runs.emplace_back("RTCHECK.EXE " + c.tail);
  for (int s : kStatuses) runs.emplace_back("RTCHECK.EXE =" + std::to_string(s));
  // Only the low 8 bits of main's value reach DOS.
  runs.emplace_back("RTCHECK.EXE =257");
  // DOS finds the program whatever the case it is typed in; its path is never read.
  runs.emplace_back("rtcheck x");
  runs.emplace_back("RTCHECK.EXE SUPPORT");
  runs.emplace_back("RTCHECK.EXE HOSTILE");
  runs.emplace_back("RTCHECK.EXE CRITICAL");
  ASSERT_EQ(runInDosBox(scratch.path(), drive.path(), runs), "");

  size_t i = 0;
  for (const ArgumentCase& c : kArgumentCases) {
    EXPECT_EQ(runs[i].output, withCrLf(argumentLines(c.args))) << "tail: " << c.tail;
    EXPECT_EQ(runs[i].errorlevel, 0) << "tail: " << c.tail;
    ++i;
  }
  for (int s : kStatuses) {
    EXPECT_EQ(runs[i].output, "") << s;
    EXPECT_EQ(runs[i].errorlevel, s);
    ++i;
  }
  EXPECT_EQ(runs[i++].errorlevel, 1);
  EXPECT_EQ(runs[i++].output, withCrLf(argumentLines({"x"})));
  for (const char* mode : {"SUPPORT", "HOSTILE"}) {
    EXPECT_EQ(runs[i].output, withCrLf(supportLines())) << mode;
    EXPECT_EQ(runs[i].errorlevel, 0) << mode;
    ++i;
  }
  // A read fault fails the call: DOS asks the user nothing.
  EXPECT_EQ(runs[i].output, withCrLf("int 24h is the program's\nfail, registers kept\n"));
  EXPECT_EQ(runs[i].errorlevel, 0);
}

}  // namespace
