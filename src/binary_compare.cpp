#include "binary_compare.h"

#include <algorithm>
#include <cstring>

#include "block_reader.h"
#include "byte_scan.h"
#include "comparison.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kMinOffsetDigits = 8;

void reportDifferences(const unsigned char* a, const unsigned char* b, size_t n,
                       uint64_t runningCnt, RunState& rs, Writer& out) {
  for (size_t x = firstDifference(a, b, 0, n); x < n; x = firstDifference(a, b, x + 1, n)) {
    countDifference(rs);
    writeDifferenceLine(runningCnt + x, a[x], b[x], out);
  }
}

}  // namespace

void writeDifferenceLine(uint64_t offset, unsigned char one, unsigned char two, Writer& out) {
  int len = kMinOffsetDigits;
  while (len < 16 && (offset >> (4 * len)) != 0) ++len;
  char* p = out.reserve(32);
  for (int i = len - 1; i >= 0; --i, offset >>= 4) p[i] = kHexDigits[offset & 0xF];
  char* q = p + len;
  *q++ = ':';
  *q++ = ' ';
  *q++ = kHexDigits[one >> 4];
  *q++ = kHexDigits[one & 0xF];
  *q++ = ' ';
  *q++ = kHexDigits[two >> 4];
  *q++ = kHexDigits[two & 0xF];
  *q++ = '\n';
  out.commit(static_cast<size_t>(q - p));
}

int cmpBin(RunState& rs, FileSystem& fs, Writer& out) {
  out.put("Binary comparison of ");
  out.put(rs.specOne);
  out.put(" and ");
  out.put(rs.specTwo);
  out.put('\n');
  OpenPair files;
  if (!openPair(rs, fs, out, files)) return kCantOpen;

  int outcome = kCompared;
  {
    BlockReader one(*files.one), two(*files.two);
    uint64_t runningCnt = 0;
    // Each pass compares one block of each file; the loop ends after the first block in which
    // either file came to its end, so the counts of that block tell which file is longer.
    for (;;) {
      long long cnt = one.fill();
      if (cnt < 0) {
        outcome = readFailure(rs.specOne, out);
        break;
      }
      long long cnt2 = two.fill();
      if (cnt2 < 0) {
        outcome = readFailure(rs.specTwo, out);
        break;
      }
      size_t compared = static_cast<size_t>(std::min(cnt, cnt2));
      reportDifferences(one.data(), two.data(), compared, runningCnt, rs, out);
      runningCnt += compared;
      constexpr long long kFull = BlockReader::kBlockSize;
      if (cnt < kFull || cnt2 < kFull) {
        writeLengthRemark(rs, static_cast<uint64_t>(cnt), static_cast<uint64_t>(cnt2), out);
        break;
      }
    }
  }
  closePair(files);
  return outcome;
}
