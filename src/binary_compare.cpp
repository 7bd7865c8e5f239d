#include "binary_compare.h"

#include "binary_differences.h"
#include "block_reader.h"
#include "comparison.h"

namespace {

size_t smaller(size_t a, size_t b) {
  return a < b ? a : b;
}

// Where a loop over single blocks stops in a chunk because of one file.
struct LoopEnd {
  size_t at;    // the bytes of the chunk that are compared; kNever when the loop goes on
  bool failed;  // it stops at a read that failed, not at the end of the file
};
constexpr size_t kNever = ~size_t{0};

// A loop over single blocks stops after a block that comes back short, the end of the file,
// which it still compares as far as it goes; or at a block whose read fails, of which it
// compares nothing. c is the chunk read when `want` bytes were asked.
LoopEnd loopEnd(const BlockReader::Chunk& c, size_t want) {
  size_t block = c.count / BlockReader::kBlock * BlockReader::kBlock;  // where the last begins
  if (c.failed) return {block, true};
  if (c.count < want) return {block + BlockReader::kBlock, false};
  return {kNever, false};
}

}  // namespace

int cmpBin(RunState& rs, FileSystem& fs, Writer& out, const Workspace& ws) {
  writeHeader("Binary", rs, out);
  out.put('\n');
  OpenPair files(fs);
  if (!openBoth(rs, files, out)) return kCantOpen;
  if (files.sameStream) return kCompared;

  BlockReader one(*files.one, ws.one, ws.inputSize, files.shownOne);
  BlockReader two(*files.two, ws.two, ws.inputSize, files.shownTwo);
  uint64_t runningCnt = 0;
  // Each pass reads a chunk of whole blocks of each file and answers as a loop over single
  // blocks would: block k of the first file is read before block k of the second, and the loop
  // ends after the first block in which either read came back short, or at the first read that
  // fails, of which nothing is compared.
  for (;;) {
    BlockReader::Chunk a = one.fill(one.size());
    LoopEnd endOne = loopEnd(a, one.size());
    // The second file is read no further than a loop over blocks would read it.
    size_t want = smaller(endOne.at, two.size());
    BlockReader::Chunk b = two.fill(want);
    LoopEnd endTwo = loopEnd(b, want);
    // The second file's end comes first where both stop at one place: the first file's read
    // that fails is that of the block after it, which the loop never reads. (A failed read of
    // the second file lies before any place where the first stops: it was read no further.)
    bool byTwo = endTwo.at <= endOne.at;
    LoopEnd end = byTwo ? endTwo : endOne;
    if (end.at == kNever) {  // both chunks full: every block compared, on to the next chunk
      reportDifferences(one.data(), two.data(), a.count, runningCnt, rs, out);
      runningCnt += a.count;
      continue;
    }
    if (end.failed) {
      reportDifferences(one.data(), two.data(), end.at, runningCnt, rs, out);
      return readFailure(byTwo ? rs.specTwo : rs.specOne, out);
    }
    reportDifferences(one.data(), two.data(), smaller(a.count, b.count), runningCnt, rs, out);
    writeLengthRemark(rs, a.count, b.count, out);
    return kCompared;
  }
}
