#include "binary_compare.h"

#include "binary_differences.h"
#include "block_reader.h"
#include "comparison.h"
#include "smaller.h"

namespace {

constexpr size_t kNever = ~size_t{0};

// Where a loop over single blocks stops in the chunk c, read when `want` bytes were asked: at
// a block whose read fails (c.failed), of which it compares nothing; or just past a block that
// comes back short, the end of the file, which it compares as far as it goes; kNever where the
// chunk came back full and the loop goes on.
size_t loopEnd(const BlockReader::Chunk& c, size_t want) {
  if (c.count == want) return kNever;  // a chunk with a failed read is short
  size_t block = c.count / BlockReader::kBlock * BlockReader::kBlock;  // where the last begins
  return c.failed ? block : block + BlockReader::kBlock;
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
    size_t endOne = loopEnd(a, one.size());
    // The second file is read no further than a loop over blocks would read it.
    size_t want = smaller(endOne, two.size());
    BlockReader::Chunk b = two.fill(want);
    size_t endTwo = loopEnd(b, want);
    size_t end = smaller(endOne, endTwo);
    if (end == kNever) {  // both chunks full: every block compared, on to the next chunk
      reportDifferences(one.data(), two.data(), a.count, runningCnt, rs, out);
      runningCnt += a.count;
      continue;
    }
    // The second file's end comes first where both stop at one place: the first file's read
    // that fails is that of the block after it, which the loop never reads. (A failed read of
    // the second file lies before any place where the first stops: it was read no further.)
    bool byTwo = endTwo <= endOne;
    if (byTwo ? b.failed : a.failed) {
      reportDifferences(one.data(), two.data(), end, runningCnt, rs, out);
      return readFailure(byTwo ? rs.specTwo : rs.specOne, out);
    }
    reportDifferences(one.data(), two.data(), smaller(a.count, b.count), runningCnt, rs, out);
    writeLengthRemark(rs, a.count, b.count, out);
    return kCompared;
  }
}
