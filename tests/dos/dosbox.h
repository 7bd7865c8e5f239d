#pragma once

// Runs DOS programs in DOSBox, headless, many in one start of the emulator (which costs most of
// the time): a batch file runs each command with its standard output redirected to a file and
// reads its errorlevel back through a chain of "if errorlevel" tests.

#include <string>
#include <vector>

struct DosRun {
  explicit DosRun(std::string typed = "") : line(typed) {}

  std::string line;            // as typed at the DOS prompt, without a redirection
  std::string before;          // if given, a command typed first, its output not kept (VER SET)
  bool discardOutput = false;  // standard output goes to NUL instead of a file
  std::string outputFile;      // if given, standard output goes to this DOS file, not read back
  std::string output;          // every byte the program wrote on standard output
  int errorlevel = -1;         // 0 to 255
};

// Runs the commands in the order given, in one DOSBox start, with the host folder `drive`
// mounted as C: and current. `scratch` is an empty folder for DOSBox's configuration, HOME and
// log. Returns "" when every command ran, else what went wrong.
std::string runInDosBox(const std::string& scratch, const std::string& drive,
                        std::vector<DosRun>& runs);

// Writes bytes into a file of the host, replacing it.
void writeHostFile(const std::string& path, const std::string& bytes);

// A temporary folder of the host, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
