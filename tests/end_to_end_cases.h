#pragma once

// The end-to-end table: fixture files, and cases of a command line, the exact bytes it must
// write on standard output and its exit status. The POSIX and Windows runs and the DOS run take
// the cases that apply to them.

#include <string>

#include "golden_text.h"
#include "text_model.h"

namespace {

// A relative name of 300 characters: five nested folders and a file.
std::string longName() {
  std::string name;
  for (int i = 0; i < 5; ++i) name += std::string(49, static_cast<char>('a' + i)) + "/";
  return name + std::string(46, 'f') + ".txt";
}

const struct Fixture {
  const char* name;
  std::string bytes;
} kFixtures[] = {
    {"old.txt", "alpha\nbeta\ngamma\n"},
    {"new.txt", "alpha\nbeta\nGamma\n"},
    {"crlf.txt", "alpha\r\nbeta\r\ngamma\r\n"},
    {"Mixed.Txt", "alpha\nBETA\ngamma\n"},
    {"-n.txt", "alpha\n"},
    {"a.exe", std::string("MZ\x90\x00", 4)},
    {"b.exe", std::string("MZ\x91\x00", 4)},
    {"ones.bin", std::string(100000, '\1')},
    {"a300.txt", lines(300, "a")},
    {"b300.txt", lines(300, "b")},
    {"a9k.txt", lines(9000, "a")},  // a report of some 1 MB, in many writes
    {"b9k.txt", lines(9000, "b")},
    {"a300up.txt", lines(300, "A")},
    {"zeros.bin", std::string(100000, '\0')},
    {"zeros1.bin", std::string(99999, '\0') + '\1'},
    {"my file.txt", "alpha\nbeta\ngamma\n"},
    {"caf\xc3\xa9.txt", "alpha\nbeta\ngamma\n"},
    // Names outside every ANSI code page that has \xc3\xa9: on Windows the wide calls find them.
    {"\xe6\x97\xa5\xe6\x9c\xac.txt", "alpha\nbeta\ngamma\n"},  // 日本.txt
    {"\xce\xa9.txt", "alpha\nbeta\nGamma\n"},                  // Ω.txt
    // A Ctrl-Z among many empty lines, CR LF against LF, different text behind it (128 and 65
    // bytes).
    {"zcrlf.txt", withCrLf(std::string(3, '\n') + "\x1a" + std::string(59, '\n')) + "a\r\n"},
    {"zlf.txt", std::string(3, '\n') + "\x1a" + std::string(59, '\n') + "b\n"},
    // A DOS text and its Unix copy: junk of their own behind the Ctrl-Z.
    {"dos.txt", withCrLf(lines(30, "") + "\x1a" + std::string(20, '\n') + "old junk\n")},
    {"unix.txt", lines(30, "") + "\x1a" + std::string(20, '\n') + "new junk\n"},
};

const std::string kOldNewBlock =
    "***** OLD.TXT *************************\n3: gamma\n"
    "***** NEW.TXT\n3: Gamma\n" +
    kClosing;

// Where a case applies: everywhere, on POSIX only, on Windows and DOS only, or on POSIX and
// Windows (names that DOS cannot hold).
enum Where { kEverywhere, kPosix, kNotPosix, kNotDos };

// Whether a case also runs in a stack of 16 KiB, where POSIX can limit it: no mode keeps anything
// large in a frame.
enum Stack { kAnyStack, kAlsoSmallStack };

const struct Case {
  std::string command;
  std::string output;
  int status;
  Where where = kEverywhere;
  Stack stack = kAnyStack;
} kCases[] = {
    {"$DUET /N old.txt new.txt",
     "Text comparison of OLD.TXT and NEW.TXT\n" + kOldNewBlock + "1 difference encountered.", 1},
    // Output redirected to a file is the same bytes (CR LF line ends on Windows there too).
    {"$DUET /N old.txt new.txt >out.txt; s=$?; cat out.txt; exit $s",
     "Text comparison of OLD.TXT and NEW.TXT\n" + kOldNewBlock + "1 difference encountered.", 1},
    {"$DUET old.txt old.txt", "Text comparison of OLD.TXT and OLD.TXT\nNo differences encountered.",
     0},
    // The text of each ends at its Ctrl-Z, whatever follows it and whichever line ends.
    {"$DUET zcrlf.txt zlf.txt",
     "Text comparison of ZCRLF.TXT and ZLF.TXT\nZCRLF.TXT longer than ZLF.TXT.\n"
     "No differences encountered.",
     0},
    {"$DUET /C zlf.txt zcrlf.txt",
     "Text comparison of ZLF.TXT and ZCRLF.TXT     Without case sensitivity.\n"
     "ZCRLF.TXT longer than ZLF.TXT.\nNo differences encountered.",
     0},
    {"$DUET /N dos.txt unix.txt",
     "Text comparison of DOS.TXT and UNIX.TXT\nDOS.TXT longer than UNIX.TXT.\n"
     "No differences encountered.",
     0},
    // Shown upper-cased, opened as typed.
    {"$DUET /c Mixed.Txt old.txt",
     "Text comparison of MIXED.TXT and OLD.TXT     Without case sensitivity.\n"
     "No differences encountered.",
     0},
    {"$DUET -n.txt old.txt",
     "Text comparison of -N.TXT and OLD.TXT\nOLD.TXT longer than -N.TXT.\n"
     "No differences encountered.",
     0},
    {"$DUET /N /proc/self/cwd/old.txt new.txt",
     "Text comparison of /PROC/SELF/CWD/OLD.TXT and NEW.TXT\n"
     "***** /PROC/SELF/CWD/OLD.TXT **********\n3: gamma\n***** NEW.TXT\n3: Gamma\n" +
         kClosing + "1 difference encountered.",
     1, kPosix},
    {"$DUET missing.txt old.txt broken new.txt /n",
     "Text comparison of OLD.TXT and NEW.TXT\n" + kOldNewBlock + "1 difference encountered.", 1,
     kPosix},
    {"$DUET crlf.txt old.txt",
     "Text comparison of CRLF.TXT and OLD.TXT\nCRLF.TXT longer than OLD.TXT.\n"
     "No differences encountered.",
     0},
    {"$DUET 'my file.txt' new.txt",
     "Text comparison of MY FILE.TXT and NEW.TXT\n***** MY FILE.TXT *********************\n"
     "gamma\n***** NEW.TXT\nGamma\n" +
         kClosing + "1 difference encountered.",
     1},
    // Shown as typed, in UTF-8 (the filler stars count bytes).
    {"$DUET caf\xc3\xa9.txt old.txt",
     "Text comparison of CAF\xc3\xa9.TXT and OLD.TXT\nNo differences encountered.", 0, kNotDos},
    {"$DUET \xe6\x97\xa5\xe6\x9c\xac.txt \xce\xa9.txt",
     "Text comparison of \xe6\x97\xa5\xe6\x9c\xac.TXT and \xce\xa9.TXT\n"
     "***** \xe6\x97\xa5\xe6\x9c\xac.TXT **********************\ngamma\n"
     "***** \xce\xa9.TXT\nGamma\n" +
         kClosing + "1 difference encountered.",
     1, kNotDos},
    {"$DUET /b \xce\xa9.txt \xe6\x97\xa5\xe6\x9c\xac.txt",
     "Binary comparison of \xce\xa9.TXT and \xe6\x97\xa5\xe6\x9c\xac.TXT\n0000000B: 47 67\n"
     "1 difference encountered.",
     1, kNotDos},
    {"$DUET /n new.txt " + longName(),
     "Text comparison of NEW.TXT and " + modelUpper(longName()) + "\n" +
         "***** NEW.TXT *************************\n3: Gamma\n***** " + modelUpper(longName()) +
         "\n3: gamma\n" + kClosing + "1 difference encountered.",
     1, kNotDos},
    {"$DUET " + longName() + " new.txt",
     "Text comparison of " + modelUpper(longName()) + " and NEW.TXT\n***** " +
         modelUpper(longName()) + " \ngamma\n***** NEW.TXT\nGamma\n" + kClosing +
         "1 difference encountered.",
     1, kNotDos},
    // Mode by the first name's extension.
    {"$DUET a.exe b.exe",
     "Binary comparison of A.EXE and B.EXE\n00000002: 90 91\n1 difference encountered.", 1},
    {"$DUET a.exe old.txt",
     "Binary comparison of A.EXE and OLD.TXT\n00000000: 4D 61\n00000001: 5A 6C\n"
     "00000002: 90 70\n00000003: 00 68\nOLD.TXT longer than A.EXE.\n4 differences encountered.",
     4},
    {"$DUET /L a.exe b.exe",
     "Text comparison of A.EXE and B.EXE\n***** A.EXE ***************************\n"
     "MZ\x90***** B.EXE\nMZ\x91" +
         kClosing + "1 difference encountered.",
     1},
    {"$DUET a300.txt b300.txt >/dev/null", "", 255},
    // Long runs of equal lines take the vectorised path.
    {"$DUET /c a300.txt a300up.txt",
     "Text comparison of A300.TXT and A300UP.TXT     Without case sensitivity.\n"
     "No differences encountered.",
     0, kEverywhere, kAlsoSmallStack},
    {"$DUET /n a300.txt a300up.txt | tail -n 4",
     "***** A300UP.TXT\n300: A300\n" + kClosing + "Differences encountered.", 0, kEverywhere,
     kAlsoSmallStack},
    {"$DUET /b zeros.bin zeros1.bin",
     "Binary comparison of ZEROS.BIN and ZEROS1.BIN\n0001869F: 00 01\n1 difference encountered.", 1,
     kEverywhere, kAlsoSmallStack},
    // Misuse.
    {"$DUET old.txt", kUsage, 1, kEverywhere, kAlsoSmallStack},
    {"$DUET old.txt missing.txt", kUsage, 1},
    {"$DUET broken old.txt", kUsage, 1, kPosix},
    {"$DUET old.txt new.txt /x", "Invalid switch, \"/x\"\n" + kUsage, 1},
    {"$DUET old.txt /X new.txt '?'", kUsage, 1},
    // Files that cannot be opened or read.
    {"$DUET sub old.txt",
     "Text comparison of SUB and OLD.TXT\nCan't open SUB for reading.\n\nCan't open file!", 1},
    {"$DUET /b old.txt sub",
     "Binary comparison of OLD.TXT and SUB\nCan't open SUB for reading.\n\nCan't open file!", 1},
    {"$DUET /proc/self/mem old.txt",
     "Text comparison of /PROC/SELF/MEM and OLD.TXT\nCan't read /PROC/SELF/MEM.\n"
     "\nCan't read file!",
     1, kPosix},
    {"$DUET old.txt /proc/self/mem",
     "Text comparison of OLD.TXT and /PROC/SELF/MEM\nCan't read /PROC/SELF/MEM.\n"
     "\nCan't read file!",
     1, kPosix},
    {"$DUET /b /proc/self/mem old.txt",
     "Binary comparison of /PROC/SELF/MEM and OLD.TXT\nCan't read /PROC/SELF/MEM.\n"
     "\nCan't read file!",
     1, kPosix},
    {"$DUET /B old.txt /proc/self/mem",
     "Binary comparison of OLD.TXT and /PROC/SELF/MEM\nCan't read /PROC/SELF/MEM.\n"
     "\nCan't read file!",
     1, kPosix},
    // /proc files report a size of 0: their length is what they hold, as for a pipe.
    {"cat /proc/version >version.txt; $DUET /proc/version version.txt",
     "Text comparison of /PROC/VERSION and VERSION.TXT\nNo differences encountered.", 0, kPosix},
    {"cat /proc/version >version.txt; $DUET version.txt /proc/version",
     "Text comparison of VERSION.TXT and /PROC/VERSION\nNo differences encountered.", 0, kPosix},
    // A proc file named twice is one stream, which says other things at each read.
    {"$DUET /proc/uptime /proc/uptime",
     "Text comparison of /PROC/UPTIME and /PROC/UPTIME\nNo differences encountered.", 0, kPosix},
    {"$DUET /b /proc/self/stat /proc/self/stat",
     "Binary comparison of /PROC/SELF/STAT and /PROC/SELF/STAT\nNo differences encountered.", 0,
     kPosix},
    // Pipes: their length is what they hold.
    {"printf 'alpha\\r\\nbeta\\r\\ngamma\\r\\n' | $DUET /dev/stdin old.txt",
     "Text comparison of /DEV/STDIN and OLD.TXT\n/DEV/STDIN longer than OLD.TXT.\n"
     "No differences encountered.",
     0, kPosix},
    {"$DUET old.txt <(printf 'alpha\\nbeta\\ngamma\\nmore\\n')",
     "Text comparison of OLD.TXT and /DEV/FD/63\n/DEV/FD/63 longer than OLD.TXT.\n"
     "No differences encountered.",
     0, kPosix},
    {"$DUET <(printf 'alpha\\n') <(printf 'alpha\\n')",
     "Text comparison of /DEV/FD/63 and /DEV/FD/62\nNo differences encountered.", 0, kPosix},
    {"$DUET /b <(printf 'ab\\r\\n') <(printf 'aB\\r\\nc')",
     "Binary comparison of /DEV/FD/63 and /DEV/FD/62\n00000001: 62 42\n"
     "/DEV/FD/62 longer than /DEV/FD/63.\n1 difference encountered.",
     1, kPosix},
    {"cat zeros1.bin | $DUET /b zeros.bin /dev/stdin",
     "Binary comparison of ZEROS.BIN and /DEV/STDIN\n0001869F: 00 01\n1 difference encountered.", 1,
     kPosix},
    {"cat zeros.bin zeros.bin | $DUET /b zeros1.bin /dev/stdin",
     "Binary comparison of ZEROS1.BIN and /DEV/STDIN\n0001869F: 01 00\n"
     "/DEV/STDIN longer than ZEROS1.BIN.\n1 difference encountered.",
     1, kPosix},
    // One stream named twice is compared with itself, unread.
    {"printf 'abc\\n' | $DUET /dev/stdin /dev/stdin",
     "Text comparison of /DEV/STDIN and /DEV/STDIN\nNo differences encountered.", 0, kPosix},
    {"seq 100000 | $DUET /B /dev/stdin /dev/stdin",
     "Binary comparison of /DEV/STDIN and /DEV/STDIN\nNo differences encountered.", 0, kPosix},
    // The writer holds the FIFO open for a second, so that the second open finds it there.
    {"mkfifo fifo && { { seq 1000; sleep 1; } >fifo & } && $DUET fifo fifo; s=$?; wait; rm fifo; "
     "exit $s",
     "Text comparison of FIFO and FIFO\nNo differences encountered.", 0, kPosix},
    // Windows and DOS: every "/" argument is a switch; names are found whatever their case; "\"
    // separates folders, also for the extension rule.
    {"$DUET old.txt new.txt /x/y", "Invalid switch, \"/x/y\"\n" + kUsage, 1, kNotPosix},
    {"$DUET /n OLD.TXT New.Txt",
     "Text comparison of OLD.TXT and NEW.TXT\n" + kOldNewBlock + "1 difference encountered.", 1,
     kNotPosix},
    // Wine reads Z:\proc\self\mem as /proc/self/mem, whose first read fails.
    {"$DUET 'Z:\\proc\\self\\mem' old.txt",
     "Text comparison of Z:\\PROC\\SELF\\MEM and OLD.TXT\nCan't read Z:\\PROC\\SELF\\MEM.\n"
     "\nCan't read file!",
     1, kNotPosix},
    {"$DUET /b old.txt 'Z:\\proc\\self\\mem'",
     "Binary comparison of OLD.TXT and Z:\\PROC\\SELF\\MEM\nCan't read Z:\\PROC\\SELF\\MEM.\n"
     "\nCan't read file!",
     1, kNotPosix},
    {"$DUET 'sub2\\inner.txt' old.txt",
     "Text comparison of SUB2\\INNER.TXT and OLD.TXT\nNo differences encountered.", 0, kNotPosix},
    {"$DUET 'dirx.exe\\a' b.exe",
     "Text comparison of DIRX.EXE\\A and B.EXE\n***** DIRX.EXE\\A **********************\n"
     "MZ\x90***** B.EXE\nMZ\x91" +
         kClosing + "1 difference encountered.",
     1, kNotPosix},
};

}  // namespace
