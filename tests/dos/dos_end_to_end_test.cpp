// DUET.EXE in DOSBox: every case of the end-to-end table that can be typed at a DOS prompt, and
// cases of DOS's own, all in one start of the emulator. Output is read from the file it was
// redirected to, with CR LF line ends; the exit status is the errorlevel.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "binary_model.h"
#include "dosbox.h"
#include "end_to_end_cases.h"
#include "text_model.h"

namespace {

// An 8.3 name of printable ASCII without blanks: what DOS can name.
bool isDosName(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos)
    return false;
  for (char c : name)
    if (c <= ' ' || c > '~') return false;
  return true;
}

// The DOS command line for a case of the shared table: "$DUET" and its arguments, with bash's
// quotes taken off. False for what DOS cannot type: pipes, redirections other than to
// /dev/null, several commands, names with blanks, drives other than C:.
bool dosLine(const std::string& command, DosRun& run) {
  const std::string prefix = "$DUET ";
  const std::string toNull = " >/dev/null";
  if (command.compare(0, prefix.size(), prefix) != 0) return false;
  std::string rest = command.substr(prefix.size());
  if (rest.size() > toNull.size() &&
      rest.compare(rest.size() - toNull.size(), toNull.size(), toNull) == 0) {
    run.discardOutput = true;
    rest.resize(rest.size() - toNull.size());
  }
  std::vector<std::string> words(1);
  bool quoted = false;
  for (char c : rest) {
    if (c == '\'') {
      quoted = !quoted;
    } else if (!quoted && c == ' ') {
      if (!words.back().empty()) words.emplace_back();
    } else if (c == ' ' || std::string(";|&<>$()`\"").find(c) != std::string::npos) {
      return false;
    } else {
      words.back() += c;
    }
  }
  run.line = "DUET.EXE";
  for (const std::string& w : words) {
    if (w.size() >= 2 && w[1] == ':' && (w[0] | 0x20) != 'c') return false;
    run.line += " " + w;
  }
  return true;
}

// The first header line of a difference block for a first file of this name.
std::string blockHead(const std::string& name) {
  return "***** " + name + " " + std::string(name.size() < 32 ? 32 - name.size() : 0, '*') + "\n";
}

std::string pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i);
  return s;
}

std::string withByte(std::string s, size_t at, char c) {
  s[at] = c;
  return s;
}

// Lines aN and bN for N from 1 to n: every pair differs.
std::string numbered(char letter, int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += letter + std::to_string(i) + "\n";
  return out;
}

const std::string kLine1023(1023, 'a');
const std::string k70000 = lines(70000, "x");

// Files for the DOS cases, beside those of the shared table.
const struct {
  const char* name;
  std::string bytes;
} kDosFixtures[] = {
    {"k1.bin", pattern(1024)},
    {"k2.bin", pattern(1024) + pattern(1024)},
    {"k1x.bin", withByte(pattern(1024), 1023, 0)},
    {"t1023.txt", kLine1023 + "\n"},
    {"t1023b.txt", kLine1023 + "b\n"},
    {"z64k.bin", withByte(withByte(std::string(100000, '\0'), 0x10000, 1), 99999, 2)},
    {"l70k.txt", k70000},
    {"l70kb.txt", k70000.substr(0, k70000.size() - 7) + "x7000y\n"},
    {"l70kc.txt", k70000 + "x70001\n"},
    {"z300.bin", std::string(300, '\0')},
    {"o300.bin", std::string(300, '\x7f')},
    // Output of many times the output buffer, in lines of 17 bytes and of every length: line
    // ends, and the CR of each, fall on every position of a buffer's edge.
    {"z5k.bin", std::string(5000, '\0')},
    {"o5k.bin", std::string(5000, '\x7f')},
    {"a3k.txt", numbered('a', 3000)},
    {"b3k.txt", numbered('b', 3000)},
    // Handle reads deliver CR and Ctrl-Z as they are; the reader drops the one and stops at the
    // other, and the size counts every byte.
    {"ctrlz.txt", "alpha\r\nbeta\r\r\ngamma\n\032delta\n"},
    {"dir.exe/a", std::string("MZ\x90\x00", 4)},
};

// The /N report of two files made by numbered('a', n) and numbered('b', n).
std::string differences(const std::string& one, const std::string& two, int n) {
  std::string out = "Text comparison of " + one + " and " + two + "\n";
  for (int i = 1; i <= n; ++i) {
    std::string k = std::to_string(i);
    out +=
        blockHead(one) + k + ": a" + k + "\n***** " + two + "\n" + k + ": b" + k + "\n" + kClosing;
  }
  return out + "Differences encountered.";
}

// The report of n zero bytes against n bytes 7F.
std::string binaryDifferences(const std::string& one, const std::string& two, int n) {
  std::string out = "Binary comparison of " + one + " and " + two + "\n";
  const char* hex = "0123456789ABCDEF";
  for (int i = 0; i < n; ++i) {
    out += "0000";
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(i >> shift) & 15];
    out += ": 00 7F\n";
  }
  return out + "Differences encountered.";
}

const std::string kOldNew =
    "Text comparison of OLD.TXT and NEW.TXT\n" + kOldNewBlock + "1 difference encountered.";

const struct DosCase {
  std::string line;
  std::string output;
  int status;
  std::string outputFile = "";  // standard output goes there instead, and is not read back
} kDosCases[] = {
    // Names typed in any case find the files; messages show them upper-cased.
    {"DUET.EXE /n Old.Txt nEW.tXT", kOldNew, 1},
    // Folders with "\", a drive, "..".
    {"DUET.EXE sub2\\inner.txt C:\\SUB2\\..\\OLD.TXT",
     "Text comparison of SUB2\\INNER.TXT and C:\\SUB2\\..\\OLD.TXT\nNo differences encountered.",
     0},
    // The extension rule stops at "\": a file A in a folder DIR.EXE is compared as text.
    {"DUET.EXE DIR.EXE\\A b.exe",
     "Text comparison of DIR.EXE\\A and B.EXE\n" + blockHead("DIR.EXE\\A") +
         "MZ\x90***** B.EXE\nMZ\x91" + kClosing + "1 difference encountered.",
     1},
    // A directory passes the existence test and cannot be opened, first or second.
    {"DUET.EXE old.txt sub",
     "Text comparison of OLD.TXT and SUB\nCan't open SUB for reading.\n\nCan't open file!", 1},
    {"DUET.EXE /b sub old.txt",
     "Binary comparison of SUB and OLD.TXT\nCan't open SUB for reading.\n\nCan't open file!", 1},
    // Every argument that begins with "/" is a switch.
    {"DUET.EXE old.txt new.txt /sub/old.txt", "Invalid switch, \"/sub/old.txt\"\n" + kUsage, 1},
    // Blanks and tabs separate arguments; double quotes group words and are dropped.
    {"DUET.EXE \"/n\"\t\"old.txt\"\t new.txt", kOldNew, 1},
    {"DUET.EXE \"/n old.txt\" new.txt", "Invalid switch, \"/n old.txt\"\n" + kUsage, 1},
    // Whole 1024-byte blocks: the loop's last pass reads nothing from either file.
    {"DUET.EXE /b k1.bin k2.bin",
     "Binary comparison of K1.BIN and K2.BIN\nK2.BIN longer than K1.BIN.\n"
     "No differences encountered.",
     0},
    {"DUET.EXE k2.bin k2.bin",
     "Binary comparison of K2.BIN and K2.BIN\nNo differences encountered.", 0},
    {"DUET.EXE k1.bin k1x.bin",
     "Binary comparison of K1.BIN and K1X.BIN\n000003FF: FF 00\n"
     "1 difference encountered.",
     1},
    // A line of 1023 characters is one piece, its LF the next.
    {"DUET.EXE /n t1023.txt t1023b.txt",
     "Text comparison of T1023.TXT and T1023B.TXT\n" + blockHead("T1023.TXT") +
         "2: \n***** T1023B.TXT\n2: b\n" + kClosing +
         "T1023B.TXT longer than T1023.TXT.\n1 difference encountered.",
     1},
    // Past 64 KiB: offsets, pair numbers and sizes beyond 16 bits.
    {"DUET.EXE /b zeros.bin z64k.bin",
     "Binary comparison of ZEROS.BIN and Z64K.BIN\n00010000: 00 01\n0001869F: 00 02\n"
     "2 differences encountered.",
     2},
    {"DUET.EXE /n l70k.txt l70kb.txt",
     "Text comparison of L70K.TXT and L70KB.TXT\n" + blockHead("L70K.TXT") +
         "70000: x70000\n***** L70KB.TXT\n70000: x7000y\n" + kClosing + "1 difference encountered.",
     1},
    {"DUET.EXE l70kc.txt l70k.txt",
     "Text comparison of L70KC.TXT and L70K.TXT\nL70KC.TXT longer than L70K.TXT.\n"
     "No differences encountered.",
     0},
    // 300 differences: each reported, the errorlevel stops at 255.
    {"DUET.EXE /n a300.txt b300.txt", differences("A300.TXT", "B300.TXT", 300), 255},
    {"DUET.EXE z300.bin o300.bin", binaryDifferences("Z300.BIN", "O300.BIN", 300), 255},
    {"DUET.EXE z5k.bin o5k.bin", binaryDifferences("Z5K.BIN", "O5K.BIN", 5000), 255},
    {"DUET.EXE /n a3k.txt b3k.txt", differences("A3K.TXT", "B3K.TXT", 3000), 255},
    // Output that cannot be written (FULL is the host's /dev/full): the comparison still runs
    // to its end, writes nothing more after the first write fails, and says its errorlevel.
    {"DUET.EXE /n a3k.txt b3k.txt", "", 255, "FULL"},
    {"DUET.EXE l70kc.txt l70k.txt", "", 0, "FULL"},
    // CR and Ctrl-Z reach the reader as bytes.
    {"DUET.EXE ctrlz.txt old.txt",
     "Text comparison of CTRLZ.TXT and OLD.TXT\nCTRLZ.TXT longer than OLD.TXT.\n"
     "No differences encountered.",
     0},
};

// One start of DOSBox runs the whole table: the shared cases first, then DOS's own.
TEST(DosEndToEnd, Table) {
  TempFolder drive, scratch;
  const std::string& c = drive.path();
  ASSERT_FALSE(c.empty());
  ASSERT_FALSE(scratch.path().empty());
  ASSERT_EQ(system(("cp '" DUET_DOS_EXE "' '" + c + "/DUET.EXE'").c_str()), 0);
  for (const Fixture& f : kFixtures)
    if (isDosName(f.name)) writeHostFile(c + "/" + f.name, f.bytes);
  for (const char* folder : {"/sub", "/sub2", "/dirx.exe", "/dir.exe"})
    ASSERT_EQ(mkdir((c + folder).c_str(), 0755), 0);
  writeHostFile(c + "/sub2/inner.txt", "alpha\nbeta\ngamma\n");
  writeHostFile(c + "/dirx.exe/a", std::string("MZ\x90\x00", 4));
  for (const auto& f : kDosFixtures) writeHostFile(c + "/" + f.name, f.bytes);

  std::vector<DosRun> runs;
  std::vector<std::string> outputs;
  std::vector<int> statuses;
  for (const Case& t : kCases) {
    DosRun run;
    if (t.where == kPosix || t.where == kNotDos || !dosLine(t.command, run)) continue;
    runs.push_back(run);
    outputs.push_back(run.discardOutput ? "" : withCrLf(t.output));
    statuses.push_back(t.status);
  }
  size_t shared = runs.size();
  EXPECT_GE(shared, 20u) << "cases of the shared table that DOS takes";
  ASSERT_EQ(symlink("/dev/full", (c + "/FULL").c_str()), 0);
  for (const DosCase& t : kDosCases) {
    runs.emplace_back(t.line);
    runs.back().outputFile = t.outputFile;
    outputs.push_back(withCrLf(t.output));
    statuses.push_back(t.status);
  }

  ASSERT_EQ(runInDosBox(scratch.path(), c, runs), "");
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i < shared ? "shared table" : "DOS case");
    EXPECT_EQ(runs[i].output, outputs[i]) << runs[i].line;
    EXPECT_EQ(runs[i].errorlevel, statuses[i]) << runs[i].line;
  }
}

// Offsets where DUET.EXE's buffers end: whole KiB of the file buffers at the least memory and
// at the most (read ahead 63 KiB at a time, handed out 8 KiB at a time), and around them.
constexpr int kNotPassedOn = -2;

std::vector<size_t> bufferEdges(size_t size) {
  std::vector<size_t> edges;
  for (size_t k : {7, 8, 14, 16, 24, 27, 28, 54, 56, 63, 64, 81, 126, 128, 189, 252})
    for (size_t at : {k * 1024 - 1, k * 1024})
      if (at < size) edges.push_back(at);
  for (size_t at = 64512; at < size; at += 64512) edges.push_back(at - 1), edges.push_back(at);
  edges.push_back(size - 1);
  return edges;
}

// Some 300 KiB of text in lines of every length up to 90 and a few far longer, some ending in
// CR LF; and the same with a letter changed in each line that holds a buffer's edge.
void bigTexts(std::string& one, std::string& two) {
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  one.clear();
  for (int line = 0; one.size() < 300 * 1024; ++line) {
    size_t length = line % 97 == 0 ? 1000 + next() % 1200 : next() % 91;
    for (size_t i = 0; i < length; ++i) one += static_cast<char>('a' + next() % 26);
    one += line % 3 == 0 ? "\r\n" : "\n";
  }
  two = one;
  for (size_t at : bufferEdges(two.size())) {
    size_t letter = two.find_first_of("abcdefghijklmnopqrstuvwxyz", at);
    if (letter != std::string::npos) two[letter] = static_cast<char>(two[letter] - 'a' + 'A');
  }
}

// One start of DOSBox runs each command at the most memory and, under LOADFIX, at the least
// that DUET.EXE loads in (48 KiB, less than 1 KiB more), where it reads without read-ahead and
// with its smallest file buffers; one KiB less and DOS refuses to load it. LOADFIX does not pass
// the errorlevel on.
TEST(DosEndToEnd, FilesThatCrossTheBuffersAtTheLeastAndTheMostMemory) {
  TempFolder drive, scratch;
  const std::string& c = drive.path();
  ASSERT_FALSE(c.empty());
  ASSERT_FALSE(scratch.path().empty());
  ASSERT_EQ(system(("cp '" DUET_DOS_EXE "' '" + c + "/DUET.EXE'").c_str()), 0);
  std::string textOne, textTwo;
  bigTexts(textOne, textTwo);
  std::string binOne(300 * 1024 + 123, '\0');
  uint32_t seed = 99;
  for (char& b : binOne) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 23);
  std::string binTwo = binOne;
  for (size_t at : bufferEdges(binTwo.size())) binTwo[at] = static_cast<char>(~binTwo[at]);
  std::string binShort = binTwo.substr(0, 64512 * 3);
  writeHostFile(c + "/BIG1.TXT", textOne);
  writeHostFile(c + "/BIG2.TXT", textTwo);
  writeHostFile(c + "/BIG1.BIN", binOne);
  writeHostFile(c + "/BIG2.BIN", binTwo);
  writeHostFile(c + "/BIG3.BIN", binShort);

  // The free memory, in KiB, as MEM says it.
  std::vector<DosRun> mem = {DosRun("mem")};
  ASSERT_EQ(runInDosBox(scratch.path(), c, mem), "");
  size_t at = mem[0].output.find(" Kb free conventional memory");
  ASSERT_NE(at, std::string::npos) << mem[0].output;
  int freeKiB = atoi(mem[0].output.substr(mem[0].output.rfind('\n', at) + 1).c_str());
  ASSERT_GT(freeKiB, 200);
  std::string least = std::to_string(freeKiB - 48);

  int textDiffs = static_cast<int>(modelDifferences(textOne, textTwo, false).size());
  ModelRun bin = modelBinaryRun(binOne, binTwo, "BIG1.BIN", "BIG2.BIN");
  ModelRun binCut = modelBinaryRun(binTwo, binShort, "BIG2.BIN", "BIG3.BIN");
  ASSERT_GT(textDiffs, 10);
  const struct {
    std::string line;
    std::string output;
    int status;
  } cases[] = {
      {"/N BIG1.TXT BIG2.TXT", modelTextRun(textOne, textTwo, "BIG1.TXT", "BIG2.TXT", false, true),
       textDiffs},
      {"BIG1.TXT BIG2.TXT", modelTextRun(textOne, textTwo, "BIG1.TXT", "BIG2.TXT", false, false),
       textDiffs},
      // Only the case of letters was changed.
      {"/C BIG1.TXT BIG2.TXT", modelTextRun(textOne, textTwo, "BIG1.TXT", "BIG2.TXT", true, false),
       0},
      {"/B BIG1.BIN BIG2.BIN", bin.output, bin.status},
      {"/B BIG2.BIN BIG3.BIN", binCut.output, binCut.status},
  };
  std::vector<DosRun> runs;
  std::vector<std::string> outputs;
  std::vector<int> statuses;
  for (const auto& t : cases) {
    runs.emplace_back("DUET.EXE " + t.line);
    outputs.push_back(withCrLf(t.output));
    runs.emplace_back("LOADFIX -" + least + " DUET.EXE " + t.line);
    outputs.push_back(withCrLf(least + " kb allocated.\n" + t.output + least + " kb freed.\n"));
    statuses.push_back(t.status);
    statuses.push_back(kNotPassedOn);
  }
  runs.emplace_back("LOADFIX -" + std::to_string(freeKiB - 47) + " DUET.EXE " + cases[0].line);
  ASSERT_EQ(runInDosBox(scratch.path(), c, runs), "");
  for (size_t i = 0; i + 1 < runs.size(); ++i) {
    EXPECT_EQ(runs[i].output, outputs[i]) << runs[i].line;
    if (statuses[i] != kNotPassedOn) {
      EXPECT_EQ(runs[i].errorlevel, statuses[i]) << runs[i].line;
    }
  }
  EXPECT_EQ(runs.back().output.find("comparison"), std::string::npos)
      << "at 47 KiB DUET.EXE ran: " << runs.back().output;
}

// Random pairs of files against the models of both comparisons, all in one start of DOSBox:
// texts of every kind of line (CR, CR LF, Ctrl-Z, zero bytes, lines past 1023 characters) and
// sizes that cross the file buffers and the read-ahead, with one file changed a little.
TEST(DosEndToEnd, RandomPairsAgainstTheModels) {
  TempFolder drive, scratch;
  const std::string& c = drive.path();
  ASSERT_FALSE(c.empty());
  ASSERT_FALSE(scratch.path().empty());
  ASSERT_EQ(system(("cp '" DUET_DOS_EXE "' '" + c + "/DUET.EXE'").c_str()), 0);
  uint32_t seed = 2026;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const char* switches[] = {"", "/N ", "/C ", "/C /N ", "/B "};
  std::vector<DosRun> runs;
  std::vector<std::string> outputs;
  std::vector<int> statuses;
  for (int pair = 0; pair < 60; ++pair) {
    std::string one;
    size_t size = next(4) == 0 ? next(140000) : next(9000);
    while (one.size() < size) {
      size_t length = next(8) == 0 ? next(2500) : next(90);
      for (size_t i = 0; i < length; ++i) {
        uint32_t kind = next(100);
        one += kind < 2    ? '\r'
               : kind < 3  ? '\0'
               : kind < 53 ? static_cast<char>('a' + next(26))
                           : static_cast<char>('A' + next(26));
      }
      one += next(3) == 0 ? "\r\n" : "\n";
    }
    if (next(10) == 0 && !one.empty()) one[next(static_cast<uint32_t>(one.size()))] = '\x1a';
    std::string two = one;
    for (uint32_t k = next(6); k > 0 && !two.empty(); --k) {
      size_t at = next(static_cast<uint32_t>(two.size()));
      switch (next(4)) {
        case 0:
          two[at] = static_cast<char>(two[at] ^ 0x20);
          break;
        case 1:
          two.insert(at, "\r");
          break;
        case 2:
          two[at] = '\n';
          break;
        default:
          two.resize(at);
          break;
      }
    }
    std::string nameOne = "R" + std::to_string(pair) + "A.TXT";
    std::string nameTwo = "R" + std::to_string(pair) + "B.TXT";
    writeHostFile(c + "/" + nameOne, one);
    writeHostFile(c + "/" + nameTwo, two);
    std::string sw = switches[next(5)];
    runs.emplace_back("DUET.EXE " + sw + nameOne + " " + nameTwo);
    if (sw == "/B ") {
      ModelRun m = modelBinaryRun(one, two, nameOne, nameTwo);
      outputs.push_back(withCrLf(m.output));
      statuses.push_back(m.status);
    } else {
      bool cis = sw.find("/C") != std::string::npos, numbers = sw.find("/N") != std::string::npos;
      outputs.push_back(withCrLf(modelTextRun(one, two, nameOne, nameTwo, cis, numbers)));
      size_t diffs = modelDifferences(one, two, cis).size();
      statuses.push_back(diffs < 255 ? static_cast<int>(diffs) : 255);
    }
  }
  ASSERT_EQ(runInDosBox(scratch.path(), c, runs), "");
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].output, outputs[i]) << runs[i].line;
    EXPECT_EQ(runs[i].errorlevel, statuses[i]) << runs[i].line;
  }
}

// FAULT.COM (tests/dos/fault.S) runs DUET.EXE with the Nth read of a handle failed as DOS fails
// a read that meets a disk fault (INT 24h answered Fail, then carry set and AX = 53h), and with
// exactly the memory asked for, in paragraphs, or all there is. The files open as handles 5 and 6.
std::string underFault(int handle, const std::string& read, int paragraphs,
                       const std::string& arguments) {
  return "FAULT.COM " + std::to_string(handle) + " " + read + " " + std::to_string(paragraphs) +
         " DUET.EXE " + arguments;
}

// 49,152 bytes, what DUET.EXE's header asks for however a loader reads it.
constexpr int kLoadParagraphs = 49152 / 16;

// A read that DOS fails is reported, "Can't read NAME." and "Can't read file!" with errorlevel
// 1, at the most memory, where each file is read ahead 63 KiB at a time, and at the least,
// where it is not: never hidden by a second read that succeeds. What comes before it is a
// prefix of the whole report, cut after a line.
TEST(DosEndToEnd, AReadThatDosFailsIsReportedAtAnyMemory) {
  TempFolder drive, scratch;
  const std::string& c = drive.path();
  ASSERT_FALSE(c.empty());
  ASSERT_FALSE(scratch.path().empty());
  ASSERT_EQ(system(("cp '" DUET_DOS_EXE "' '" + c + "/DUET.EXE'").c_str()), 0);
  ASSERT_EQ(system(("cp '" DUET_DOS_FAULT "' '" + c + "/FAULT.COM'").c_str()), 0);
  // Some 268 KB of text, five reads ahead of 63 KiB and the one that finds the end; a line in
  // 500 changed. Binary files as long, a byte in 1000 changed.
  std::string textOne, textTwo;
  uint32_t seed = 39;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int line = 0; textOne.size() < 268400; ++line) {
    std::string text;
    for (uint32_t i = next(81); i > 0; --i) text += static_cast<char>('a' + next(26));
    textOne += text + "\r\n";
    textTwo += (line % 500 == 0 ? text + "X" : text) + "\r\n";
  }
  std::string binOne(268400, '\0');
  for (char& b : binOne) b = static_cast<char>(next(256));
  std::string binTwo = binOne;
  for (size_t at = 500; at < binTwo.size(); at += 1000) binTwo[at] = static_cast<char>(~binTwo[at]);
  writeHostFile(c + "/A.TXT", textOne);
  writeHostFile(c + "/B.TXT", textTwo);
  writeHostFile(c + "/A.BIN", binOne);
  writeHostFile(c + "/B.BIN", binTwo);
  ModelRun bin = modelBinaryRun(binOne, binTwo, "A.BIN", "B.BIN");
  const struct {
    std::string arguments;
    std::string names[2];
    std::string whole;  // the report without a fault
    int status;
  } comparisons[] = {
      {"/N A.TXT B.TXT",
       {"A.TXT", "B.TXT"},
       withCrLf(modelTextRun(textOne, textTwo, "A.TXT", "B.TXT", false, true)),
       static_cast<int>(modelDifferences(textOne, textTwo, false).size())},
      {"/B A.BIN B.BIN", {"A.BIN", "B.BIN"}, withCrLf(bin.output), bin.status},
  };
  ASSERT_GT(comparisons[0].status, 5);

  // The reads that fail: the first of either file, a later one, the one that finds the end at
  // the most memory, and from the second on every read.
  const struct {
    int handle;
    const char* read;
  } faults[] = {{5, "1"}, {6, "1"}, {5, "2"}, {6, "3"}, {5, "6"}, {5, "2+"}};
  struct Expected {
    size_t comparison;
    int handle;  // 0: no fault
  };
  std::vector<DosRun> runs;
  std::vector<Expected> expected;
  for (size_t k = 0; k < 2; ++k) {
    for (int paragraphs : {0, kLoadParagraphs}) {
      runs.emplace_back(underFault(5, "0", paragraphs, comparisons[k].arguments));
      expected.push_back({k, 0});
      for (const auto& f : faults) {
        runs.emplace_back(underFault(f.handle, f.read, paragraphs, comparisons[k].arguments));
        expected.push_back({k, f.handle});
      }
    }
  }
  ASSERT_EQ(runInDosBox(scratch.path(), c, runs), "");
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(runs[i].line);
    const auto& compared = comparisons[expected[i].comparison];
    if (expected[i].handle == 0) {
      EXPECT_EQ(runs[i].output, compared.whole);
      EXPECT_EQ(runs[i].errorlevel, compared.status);
      continue;
    }
    std::string tail =
        "Can't read " + compared.names[expected[i].handle - 5] + ".\r\n\r\nCan't read file!";
    const std::string& out = runs[i].output;
    EXPECT_EQ(runs[i].errorlevel, 1);
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    std::string before = out.substr(0, out.size() - tail.size());
    EXPECT_EQ(compared.whole.compare(0, before.size(), before), 0) << "not a prefix: " << before;
    EXPECT_TRUE(before.size() >= 2 && before.compare(before.size() - 2, 2, "\r\n") == 0)
        << "not cut after a line: " << before;
  }
}

// DUET.EXE loads in 49,152 bytes, in DOSBox too, which takes the image from whole 512-byte
// pages; in 16 bytes less DOS refuses it.
TEST(DosEndToEnd, LoadsInTheMemoryItsHeaderGives) {
  TempFolder drive, scratch;
  const std::string& c = drive.path();
  ASSERT_FALSE(c.empty());
  ASSERT_FALSE(scratch.path().empty());
  ASSERT_EQ(system(("cp '" DUET_DOS_EXE "' '" + c + "/DUET.EXE'").c_str()), 0);
  ASSERT_EQ(system(("cp '" DUET_DOS_FAULT "' '" + c + "/FAULT.COM'").c_str()), 0);
  writeHostFile(c + "/OLD.TXT", "delta\n");
  std::vector<DosRun> runs = {DosRun(underFault(5, "0", kLoadParagraphs, "OLD.TXT OLD.TXT")),
                              DosRun(underFault(5, "0", kLoadParagraphs - 1, "OLD.TXT OLD.TXT"))};
  ASSERT_EQ(runInDosBox(scratch.path(), c, runs), "");
  EXPECT_EQ(runs[0].output,
            withCrLf("Text comparison of OLD.TXT and OLD.TXT\nNo differences encountered."));
  EXPECT_EQ(runs[0].errorlevel, 0);
  EXPECT_EQ(runs[1].output, "FAULT: cannot run the program\r\n");
  EXPECT_EQ(runs[1].errorlevel, 254);
}

// DOS 1 and 2 have no Fail answer for the critical-error handler: DUET says what it needs and
// ends with errorlevel 1 before it opens anything. DOSBox's VER SET changes the version that
// INT 21h 30h reports.
TEST(DosEndToEnd, NeedsDos3) {
  TempFolder drive, scratch;
  const std::string& c = drive.path();
  ASSERT_FALSE(c.empty());
  ASSERT_FALSE(scratch.path().empty());
  ASSERT_EQ(system(("cp '" DUET_DOS_EXE "' '" + c + "/DUET.EXE'").c_str()), 0);
  writeHostFile(c + "/OLD.TXT", "delta\n");
  writeHostFile(c + "/NEW.TXT", "gamma\n");
  const std::string refused = "This program needs DOS 3.0 or later.\r\n";
  const std::string compared =
      withCrLf("Text comparison of OLD.TXT and NEW.TXT\n" + blockHead("OLD.TXT") +
               "delta\n***** NEW.TXT\ngamma\n" + kClosing + "1 difference encountered.");
  const struct {
    const char* version;
    std::string output;
    int status;
  } cases[] = {
      {"1 0", refused, 1},  {"2 0", refused, 1},   {"2 11", refused, 1},
      {"3 0", compared, 1}, {"3 30", compared, 1}, {"5 0", compared, 1},
  };
  std::vector<DosRun> runs;
  for (const auto& t : cases) {
    // A run that leaves errorlevel 0 first, so that each refusal has a level of its own to set.
    runs.emplace_back("DUET.EXE OLD.TXT OLD.TXT");
    runs.back().before = "ver set 5 0";
    runs.emplace_back("DUET.EXE OLD.TXT NEW.TXT");
    runs.back().before = std::string("ver set ") + t.version;
  }
  ASSERT_EQ(runInDosBox(scratch.path(), c, runs), "");
  for (size_t i = 0; i < runs.size(); i += 2) {
    SCOPED_TRACE(std::string("DOS ") + cases[i / 2].version);
    EXPECT_EQ(runs[i].errorlevel, 0);
    EXPECT_EQ(runs[i + 1].output, cases[i / 2].output);
    EXPECT_EQ(runs[i + 1].errorlevel, cases[i / 2].status);
  }
}

}  // namespace
