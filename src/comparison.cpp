/*
 * Opens the two files of a comparison and words the remarks that both kinds of comparison share.
 * An OpenPair owns what openBoth puts into it and closes it at the end of its life.
 */
#include "comparison.h"

namespace {

void writeCantOpen(const char* name, Writer& out) {
  out.put("Can't open ");
  out.putUpper(name);
  out.put(" for reading.\n");
}

}  // namespace

void writeHeader(const char* kind, const RunState& rs, Writer& out) {
  out.put(kind);
  out.put(" comparison of ");
  out.putUpper(rs.specOne);
  out.put(" and ");
  out.putUpper(rs.specTwo);
}

OpenPair::~OpenPair() {
  if (one) fs.close(one);
  if (two) fs.close(two);
}

bool openBoth(const RunState& rs, OpenPair& files, Writer& out) {
  // A FIFO's open waits for its writer: the header is to be seen meanwhile.
  if (files.fs.openMayWait(rs.specOne)) out.flush();
  // The last argument is the slot, different for each file because the DOS file system keeps one
  // source per slot.
  files.one = files.fs.open(rs.specOne, 0);
  if (!files.one) {
    writeCantOpen(rs.specOne, out);
    return false;
  }
  if (files.fs.openMayWait(rs.specTwo)) out.flush();
  files.two = files.fs.open(rs.specTwo, 1);
  if (!files.two) {
    files.fs.close(files.one);
    // Cleared so that the destructor does not close the first file a second time.
    files.one = nullptr;
    writeCantOpen(rs.specTwo, out);
    return false;
  }
  files.sameStream = files.fs.sameStream(*files.one, *files.two);
  if (files.one->mayWait()) files.shownOne = &out;
  if (files.two->mayWait()) files.shownTwo = &out;
  return true;
}

void writeLengthRemark(const RunState& rs, uint64_t lenOne, uint64_t lenTwo, Writer& out) {
  if (lenOne == lenTwo) return;
  // Lengths 10 and 7 name the first file as the longer, 7 and 10 the second.
  bool oneLonger = lenOne > lenTwo;
  out.putUpper(oneLonger ? rs.specOne : rs.specTwo);
  out.put(" longer than ");
  out.putUpper(oneLonger ? rs.specTwo : rs.specOne);
  out.put(".\n");
}

int readFailure(const char* name, Writer& out) {
  out.put("Can't read ");
  out.putUpper(name);
  out.put(".\n");
  return kCantRead;
}
