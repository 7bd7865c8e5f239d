#include "binary_compare.h"

#include "binary_differences.h"
#include "block_reader.h"
#include "comparison.h"
#include "smaller.h"

int cmpBin(RunState& rs, FileSystem& fs, Writer& out, const Workspace& ws) {
  writeHeader("Binary", rs, out);
  out.put('\n');
  OpenPair files(fs);
  if (!openBoth(rs, files, out)) return kCantOpen;
  if (files.sameStream) return kCompared;

  constexpr size_t kBlock = BlockReader::kBlock;
  BlockReader one(*files.one, ws.one, ws.inputSize, files.shownOne);
  BlockReader two(*files.two, ws.two, ws.inputSize, files.shownTwo);
  uint64_t runningCnt = 0;  // the file offset of the chunk's first byte
  size_t at = 0;            // where in the chunk the block begins at which the comparison stands
  // The answer is a loop over single blocks': block k of the first file is read before block k
  // of the second, and the loop ends after the first block in which either read came back
  // short, or at the first read that fails, of which nothing is compared. Files are read a
  // chunk at a time; a source that may wait only as far as the block at which the comparison
  // stands needs, and the whole blocks that both sides hold are compared at once.
  for (;;) {
    while (one.open() && one.held() < at + kBlock) one.more(one.size());
    // The second file is read no further than a loop over blocks would read it.
    size_t want = smaller(one.stop(), two.size());
    while (two.open() && two.held() < smaller(at + kBlock, want)) two.more(want);
    size_t whole = smaller(one.held(), two.held()) / kBlock * kBlock;
    if (whole > at) {  // both hold these blocks whole: on to the block after them
      reportDifferences(one.data() + at, two.data() + at, whole - at, runningCnt + at, rs, out);
      at = whole;
      if (at == one.size()) {
        runningCnt += at;
        at = 0;
        one.nextChunk();
        two.nextChunk();
      }
      continue;
    }
    // The last block: one side's read of it came back short or failed.
    if (one.failed() && one.held() < at + kBlock) return readFailure(rs.specOne, out);
    if (two.failed() && two.held() < at + kBlock) return readFailure(rs.specTwo, out);
    size_t cnt = smaller(one.held() - at, kBlock), cnt2 = smaller(two.held() - at, kBlock);
    reportDifferences(one.data() + at, two.data() + at, smaller(cnt, cnt2), runningCnt + at, rs,
                      out);
    writeLengthRemark(rs, cnt, cnt2, out);
    return kCompared;
  }
}
