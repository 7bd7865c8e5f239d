/*
 * Turns the arguments into a run state, picks the text or the binary comparison, runs it and
 * reports the outcome as a closing message and an exit status. Parsing fills the run state, the
 * extension rule may switch it to binary, and the last step reads its difference count. A command
 * line that cannot be used ends the run with the usage screen before a comparison starts.
 */
#include "command_line.h"

#include "ascii_case.h"
#include "binary/binary_compare.h"
#include "text/text_compare.h"

namespace {

constexpr const char* kVersion = "1.0";
// A dot and three letters are the most that extensionOf returns, so a longer extension matches by
// its start: "x.library" gives ".lib" and counts as binary.
constexpr const char* kBinaryExtensions[] = {".SYS", ".EXE", ".BIN", ".COM", ".LIB", ".OBJ"};

bool sameIgnoringCase(TextView a, TextView b) {
  // equalIgnoringCase takes one length for both texts, so the sizes have to agree first.
  return a.size() == b.size() && equalIgnoringCase(a.data(), b.data(), a.size());
}

bool isHelpRequest(TextView arg) {
  return arg == "/?" || arg == "?";
}

// An argument that begins with "/" is a switch, except "/d..." (it may be a name, as it was on
// DOS) and what the system takes for a path (/home/me/a.txt on POSIX).
bool isInvalidSwitch(const char* arg, FileSystem& fs) {
  return arg[0] == '/' && arg[1] != 'd' && !fs.slashArgumentIsPath(arg);
}

void acceptName(const char* arg, RunState& rs) {
  if (rs.specCnt == 0) {
    rs.specOne = arg;
  } else {
    rs.specTwo = arg;
  }
  ++rs.specCnt;
}

// Writes the usage screen for a command line that cannot be used.
bool refuse(Writer& out) {
  syntax(out);
  return false;
}

void writeWarnings(const RunState& rs, Writer& out) {
  if (!rs.bin) return;
  if (rs.cis) out.put("Case sensitivity can only be turned off for ASCII comparisons.\n");
  if (rs.useLineNo) out.put("Line numbers are only displayed for ASCII comparisons.\n");
}

}  // namespace

bool readCommandLine(int argc, const char* const argv[], FileSystem& fs, RunState& rs,
                     Writer& out) {
  if (argc < 3) return refuse(out);
  // A help request anywhere wins, before any argument is looked at otherwise.
  for (int i = 1; i < argc; ++i) {
    if (isHelpRequest(argv[i])) return refuse(out);
  }
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (sameIgnoringCase(arg, "/B")) {
      // The argument's index serves as the flag: it is at least 1, so it counts as set.
      rs.bin = i;
    } else if (sameIgnoringCase(arg, "/L")) {
      rs.txt = i;
    } else if (sameIgnoringCase(arg, "/C")) {
      rs.cis = i;
    } else if (sameIgnoringCase(arg, "/N")) {
      ++rs.useLineNo;
    } else if (isInvalidSwitch(arg, fs)) {
      out.put("Invalid switch, \"");
      out.put(arg);
      out.put("\"\n");
      return refuse(out);
    } else if (rs.specCnt < 2 && fs.exists(arg)) {
      acceptName(arg, rs);
    }
  }
  return rs.specCnt == 2 || refuse(out);
}

TextView extensionOf(TextView name) {
  size_t start = name.size();
  while (start > 0) {
    char c = name[start - 1];
    // A colon ends the name only as the second character, after a drive letter: "C:a.exe" leaves
    // "a.exe".
    if (c == '\\' || c == '/' || (c == ':' && start == 2)) break;
    --start;
  }
  TextView component(name.data() + start, name.size() - start);
  if (component == "." || component == "..") return {};
  size_t dot = component.rfind('.');
  if (dot == TextView::npos) return {};
  size_t rest = component.size() - dot;
  return TextView(component.data() + dot, rest < 4 ? rest : 4);
}

void applyExtensionRule(RunState& rs) {
  if (rs.bin || rs.txt) return;
  TextView ext = extensionOf(rs.specOne);
  for (const char* binary : kBinaryExtensions) {
    if (sameIgnoringCase(ext, binary)) {
      rs.bin = 1;
      return;
    }
  }
}

int syntax(Writer& out) {
  out.put(
      "DUET [/B] [/L] [/C] [/N] [filename] [filename]\n"
      " /B Perform a binary comparison. \n"
      " /L Compare files as ASCII text.\n"
      " /C Disregard case in ASCII comparison.\n"
      " /N Display line numbers in ASCII comparison.\n"
      "\n"
      "DUET compares two files and displays the differences between them.\n"
      "Version ");
  out.put(kVersion);
  out.put("         Free software under the MIT License.");
  return 1;
}

int Errorlevel(const RunState& rs, int errlev, Writer& out) {
  // Status 1 stands for a failure as well as for a single difference; the message tells them
  // apart.
  if (errlev == kCantOpen) {
    out.put("\nCan't open file!");
    return 1;
  }
  if (errlev == kCantRead) {
    out.put("\nCan't read file!");
    return 1;
  }
  if (rs.diff == 0) {
    out.put("No differences encountered.");
  } else if (rs.diff >= kMaxDiff) {
    // From kMaxDiff on, the number is left out and the status stays at that cap.
    out.put("Differences encountered.");
    return kMaxDiff;
  } else if (rs.diff == 1) {
    out.put("1 difference encountered.");
  } else {
    out.putDecimal(static_cast<uint64_t>(rs.diff));
    out.put(" differences encountered.");
  }
  return rs.diff;
}

int duetMain(int argc, const char* const argv[], FileSystem& fs, Writer& out, const Workspace& ws) {
  RunState rs;
  if (!readCommandLine(argc, argv, fs, rs, out)) return 1;
  applyExtensionRule(rs);
  // Has to follow the extension rule, which may have set binary mode: /C with two .EXE files is
  // warned about too.
  writeWarnings(rs, out);
  // With both /B and /L given, binary wins.
  int outcome = rs.bin ? cmpBin(rs, fs, out, ws) : cmpTxt(rs, fs, out, ws);
  return Errorlevel(rs, outcome, out);
}
