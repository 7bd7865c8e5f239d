#include "binary_compare.h"

#include <algorithm>
#include <cstring>

#include "block_reader.h"
#include "byte_scan.h"
#include "comparison.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The two upper-case hexadecimal digits of every byte value.
struct HexPairs {
  char digits[256][2];
  constexpr HexPairs() : digits() {
    for (int i = 0; i < 256; ++i) {
      digits[i][0] = kHexDigits[i >> 4];
      digits[i][1] = kHexDigits[i & 0xF];
    }
  }
};
constexpr HexPairs kHexPairs;

char* putHexPair(char* p, unsigned char byte) {
  p[0] = kHexPairs.digits[byte][0];
  p[1] = kHexPairs.digits[byte][1];
  return p + 2;
}

// Equal runs go to memcmp, as fast as the machine allows; a run that differs is walked in
// stretches of 64 bytes, one mask of differing bytes each.
void reportDifferences(const unsigned char* a, const unsigned char* b, size_t n,
                       uint64_t runningCnt, RunState& rs, Writer& out) {
  constexpr size_t kRun = 4096, kStretch = kMaskBytes;
  auto report = [&](size_t x) {
    countDifference(rs);
    writeDifferenceLine(runningCnt + x, a[x], b[x], out);
  };
  for (size_t x = 0; x < n;) {
    size_t end = std::min(n, x + kRun);
    if (memcmp(a + x, b + x, end - x) == 0) {
      x = end;
      continue;
    }
    for (; end - x >= kStretch; x += kStretch) {
      for (uint64_t m = differingBytes(a + x, b + x); m != 0; m &= m - 1)
        report(x + static_cast<size_t>(__builtin_ctzll(m)));
    }
    for (; x < end; ++x) {
      if (a[x] != b[x]) report(x);
    }
  }
}

}  // namespace

void writeDifferenceLine(uint64_t offset, unsigned char one, unsigned char two, Writer& out) {
  char* p = out.reserve(32);
  char* q = p;
  if (offset <= 0xFFFFFFFF) {  // eight digits: the common case, unrolled
    q = putHexPair(q, static_cast<unsigned char>(offset >> 24));
    q = putHexPair(q, static_cast<unsigned char>(offset >> 16));
    q = putHexPair(q, static_cast<unsigned char>(offset >> 8));
    q = putHexPair(q, static_cast<unsigned char>(offset));
  } else {
    int shift = 32;
    while (shift < 64 && (offset >> shift) != 0) shift += 4;
    while (shift > 0) {
      shift -= 4;
      *q++ = kHexDigits[(offset >> shift) & 0xF];
    }
  }
  q[0] = ':';
  q[1] = ' ';
  putHexPair(q + 2, one);
  q[4] = ' ';
  putHexPair(q + 5, two);
  q[7] = '\n';
  out.commit(static_cast<size_t>(q + 8 - p));
}

int cmpBin(RunState& rs, FileSystem& fs, Writer& out) {
  writeHeader("Binary", rs, out);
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
