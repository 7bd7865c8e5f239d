/*
 * Runs a list of DOS commands in a single DOSBox session and brings their results back through
 * host files. runInDosBox writes a helper batch file, a main batch file and a configuration whose
 * autoexec section mounts the drive and starts the main batch. It then blocks on the emulator and
 * reads the files left in RESULTS. Emulator and host share nothing but these folders, so what ran
 * is judged by which files exist.
 */
#include "dosbox.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A file that cannot be opened reads as an empty string, so `found` is what tells a missing file
// from an empty one.
std::string readHostFile(const std::string& path, bool* found = nullptr) {
  std::ifstream in(path, std::ios::binary);
  if (found) *found = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Called as ERRLEVEL FILE: writes the errorlevel that the last program left into FILE. DOS only
// tests "errorlevel N or more", so the chain goes from 255 down.
std::string errorlevelBatch() {
  std::string bat;
  // The first test that holds jumps away: after errorlevel 3 the tests for 255 down to 4 fail, and
  // the one for 3 goes to e3. Zero matches none and falls through.
  for (int n = 255; n > 0; --n)
    bat += "if errorlevel " + std::to_string(n) + " goto e" + std::to_string(n) + "\r\n";
  bat += "echo 0>%1\r\ngoto end\r\n";
  for (int n = 255; n > 0; --n)
    bat += ":e" + std::to_string(n) + "\r\necho " + std::to_string(n) + ">%1\r\ngoto end\r\n";
  return bat + ":end\r\n";
}

}  // namespace

void writeHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TempFolder::TempFolder() {
  char pattern[] = "/tmp/duet-dos-XXXXXX";
  // mkdtemp fills in the X's in place. On failure path_ stays empty, which callers can test and
  // which makes the destructor skip its rm.
  if (mkdtemp(pattern)) path_ = pattern;
}

TempFolder::~TempFolder() {
  if (!path_.empty()) system(("rm -rf '" + path_ + "'").c_str());
}

std::string runInDosBox(const std::string& scratch, const std::string& drive,
                        std::vector<DosRun>& runs) {
  // The results go to a folder of their own on C:, named O1, S1, ... for output and errorlevel.
  std::string results = drive + "/RESULTS";
  mkdir(results.c_str(), 0755);
  mkdir((scratch + "/home").c_str(), 0755);
  writeHostFile(results + "/ERRLEVEL.BAT", errorlevelBatch());
  std::string all = "@echo off\r\n";
  for (size_t i = 0; i < runs.size(); ++i) {
    std::string n = std::to_string(i + 1);
    // discardOutput wins over outputFile when both are set.
    std::string to = runs[i].discardOutput         ? "NUL"
                     : !runs[i].outputFile.empty() ? runs[i].outputFile
                                                   : "RESULTS\\O" + n;
    if (!runs[i].before.empty()) all += runs[i].before + " > NUL\r\n";
    all += runs[i].line + " > " + to + "\r\n";
    // This must directly follow the command, before anything else can change the errorlevel.
    // Without "call", control would not come back to this batch file.
    all += "call RESULTS\\ERRLEVEL.BAT RESULTS\\S" + n + "\r\n";
  }
  all += "echo done>RESULTS\\DONE\r\nexit\r\n";
  writeHostFile(results + "/ALL.BAT", all);

  std::string autoexec = "mount c \"" + drive + "\"\nc:\nRESULTS\\ALL.BAT\n";
  writeHostFile(scratch + "/dosbox.conf",
                "[sdl]\nfullscreen=false\n"
                "[dosbox]\nmemsize=16\n"
                "[cpu]\ncore=dynamic\ncycles=fixed 200000\n"
                "[mixer]\nnosound=true\n"
                "[speaker]\npcspeaker=false\ntandy=off\n"
                "[midi]\nmpu401=none\nmididevice=none\n"
                "[autoexec]\n" +
                    autoexec);
  // DOSBox exits 0 whatever happened; the timeout ends a program that hangs.
  std::string command = "cd '" + scratch + "' && HOME='" + scratch +
                        "/home' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                        "timeout 60 dosbox -conf dosbox.conf -exit </dev/null >dosbox.log 2>&1";
  int status = system(command.c_str());

  bool done = false;
  // Only the existence of DONE counts: it is written after the last command.
  readHostFile(results + "/DONE", &done);
  size_t ran = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    std::string n = std::to_string(i + 1);
    bool found = false;
    std::string level = readHostFile(results + "/S" + n, &found);
    // Commands run in order, so the first missing S file ends the count, and later entries keep
    // the errorlevel and output they came with.
    if (!found) break;
    ++ran;
    runs[i].errorlevel = atoi(level.c_str());
    if (!runs[i].discardOutput && runs[i].outputFile.empty())
      runs[i].output = readHostFile(results + "/O" + n);
  }
  if (done && ran == runs.size()) return "";
  std::ostringstream why;
  why << "DOSBox ran " << ran << " of " << runs.size() << " commands (shell status " << status
      << "); its log:\n"
      << readHostFile(scratch + "/dosbox.log");
  return why.str();
}
