#include "binary_compare.h"

#include "binary_differences.h"
#include "block_reader.h"
#include "comparison.h"

namespace {

size_t smaller(size_t a, size_t b) {
  return a < b ? a : b;
}

constexpr size_t kNever = ~size_t{0};

// Where, in a chunk, the block loop ends because of this file: the offset of its first block
// whose read fails, or of its block that comes back short (the end of the file), or kNever.
size_t failingBlock(const BlockReader::Chunk& c) {
  return c.failed ? c.count / BlockReader::kBlock * BlockReader::kBlock : kNever;
}
size_t lastBlock(const BlockReader::Chunk& c, size_t want) {
  return !c.failed && c.count < want ? c.count / BlockReader::kBlock * BlockReader::kBlock : kNever;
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
    size_t failOne = failingBlock(a), endOne = lastBlock(a, one.size());
    // The second file is read no further than a loop over blocks would read it.
    size_t want = failOne != kNever  ? failOne
                  : endOne != kNever ? endOne + BlockReader::kBlock
                                     : two.size();
    BlockReader::Chunk b = two.fill(want);
    size_t failTwo = failingBlock(b), endTwo = lastBlock(b, want);
    size_t stop = smaller(smaller(failOne, endOne), smaller(failTwo, endTwo));
    if (stop == kNever) {  // both chunks full: every block compared, on to the next chunk
      reportDifferences(one.data(), two.data(), a.count, runningCnt, rs, out);
      runningCnt += a.count;
      continue;
    }
    if (stop == failOne || stop == failTwo) {
      reportDifferences(one.data(), two.data(), stop, runningCnt, rs, out);
      return readFailure(stop == failOne ? rs.specOne : rs.specTwo, out);
    }
    reportDifferences(one.data(), two.data(), smaller(a.count, b.count), runningCnt, rs, out);
    writeLengthRemark(rs, a.count, b.count, out);
    return kCompared;
  }
}
