#pragma once

#include "byte_source.h"

// Where the names on the command line are looked up and opened.
class FileSystem {
 public:
  // The existence test: true when the path's attributes can be read (a directory passes).
  virtual bool exists(const char* path) = 0;
  // Opens a file for reading as the first (slot 0) or the second (slot 1) file of the pair;
  // null when it cannot be read as a file (a directory included).
  virtual ByteSource* open(const char* path, int slot) = 0;
  // True when opening the path may wait (a FIFO waits for its writer): the report so far is
  // written out first. Told from the existence test's look at the path, at no cost; a system
  // whose opens never wait keeps this answer.
  virtual bool openMayWait(const char* path) {
    (void)path;
    return false;
  }
  // Closes a source that open returned.
  virtual void close(ByteSource* source) = 0;
  // True when the two sources read one and the same stream (a pipe or a terminal named twice, or
  // named through two device nodes), whose bytes they would split between them.
  virtual bool sameStream(ByteSource& one, ByteSource& two) = 0;
  // True when an argument that begins with "/" and is no switch names a path: on POSIX one that
  // holds a further "/" (slashPathRule below); never on DOS and Windows, where every such
  // argument is a switch but "/d..." (a name on every system).
  virtual bool slashArgumentIsPath(const char* arg) = 0;

 protected:
  ~FileSystem() = default;
};

// Where a path may begin with "/": an absolute path such as /home/me/a.txt holds a further "/",
// which a switch never does.
inline bool slashPathRule(const char* arg) {
  if (arg[0] != '/') return false;
  for (const char* p = arg + 1; *p != 0; ++p)
    if (*p == '/') return true;
  return false;
}
