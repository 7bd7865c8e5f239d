#include "comparison.h"

namespace {

void writeCantOpen(const std::string& name, Writer& out) {
  out.put("Can't open ");
  out.put(name);
  out.put(" for reading.\n");
}

}  // namespace

void writeHeader(const char* kind, const RunState& rs, Writer& out) {
  out.put(kind);
  out.put(" comparison of ");
  out.put(rs.specOne);
  out.put(" and ");
  out.put(rs.specTwo);
}

bool openPair(const RunState& rs, FileSystem& fs, Writer& out, OpenPair& files) {
  files.one = fs.open(rs.pathOne);
  if (!files.one) {
    writeCantOpen(rs.specOne, out);
    return false;
  }
  files.two = fs.open(rs.pathTwo);
  if (!files.two) {
    files.one.reset();
    writeCantOpen(rs.specTwo, out);
    return false;
  }
  return true;
}

void closePair(OpenPair& files) {
  files.one.reset();
  files.two.reset();
}

void writeLengthRemark(const RunState& rs, uint64_t lenOne, uint64_t lenTwo, Writer& out) {
  if (lenOne == lenTwo) return;
  bool oneLonger = lenOne > lenTwo;
  out.put(oneLonger ? rs.specOne : rs.specTwo);
  out.put(" longer than ");
  out.put(oneLonger ? rs.specTwo : rs.specOne);
  out.put(".\n");
}

int readFailure(const std::string& name, Writer& out) {
  out.put("Can't read ");
  out.put(name);
  out.put(".\n");
  return kCantRead;
}
