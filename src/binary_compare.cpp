#include "binary_compare.h"

#include "block_reader.h"
#include "byte_scan.h"
#include "comparison.h"
#include "string_functions.h"

namespace {

size_t smaller(size_t a, size_t b) {
  return a < b ? a : b;
}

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

__attribute__((always_inline)) inline char* putHexPair(char* p, unsigned char byte) {
  p[0] = kHexPairs.digits[byte][0];
  p[1] = kHexPairs.digits[byte][1];
  return p + 2;
}

#if defined(__i386__)
// On a 32-bit x86, repe cmpsd passes each run of equal words in one instruction, whatever its
// length, and stops just past a word that differs; only that word's four bytes are looked at.
// DS and ES are the one data segment, as everywhere.
void reportDifferences(const unsigned char* a, const unsigned char* b, size_t n,
                       uint64_t runningCnt, RunState& rs, Writer& out) {
  const unsigned char* p = a;
  const unsigned char* q = b;
  size_t words = n / 4;
  while (words != 0) {
    bool same;
    asm("repe cmpsl" : "=@ccz"(same), "+S"(p), "+D"(q), "+c"(words) : : "memory");
    if (same) break;
    size_t x = static_cast<size_t>(p - a) - 4;
    for (size_t i = x; i < x + 4; ++i) {
      if (a[i] != b[i]) {
        countDifference(rs);
        writeDifferenceLine(runningCnt + i, a[i], b[i], out);
      }
    }
  }
  for (size_t x = n & ~size_t{3}; x < n; ++x) {
    if (a[x] != b[x]) {
      countDifference(rs);
      writeDifferenceLine(runningCnt + x, a[x], b[x], out);
    }
  }
}
#else
// Equal runs go to memcmp, as fast as the machine allows; a run that differs is walked in
// stretches of kDiffBytes, one mask of differing bytes each.
void reportDifferences(const unsigned char* a, const unsigned char* b, size_t n,
                       uint64_t runningCnt, RunState& rs, Writer& out) {
  constexpr size_t kRun = 4096, kStretch = kDiffBytes;
  auto report = [&](size_t x) {
    countDifference(rs);
    writeDifferenceLine(runningCnt + x, a[x], b[x], out);
  };
  for (size_t x = 0; x < n;) {
    size_t end = smaller(n, x + kRun);
    if (memcmp(a + x, b + x, end - x) == 0) {
      x = end;
      continue;
    }
    for (; end - x >= kStretch; x += kStretch) {
      for (uint32_t m = differingBytes(a + x, b + x); m != 0; m &= m - 1)
        report(x + static_cast<size_t>(__builtin_ctz(m)));
    }
    for (; x < end; ++x) {
      if (a[x] != b[x]) report(x);
    }
  }
}

#endif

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

namespace {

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

  BlockReader one(*files.one, ws.one, ws.inputSize), two(*files.two, ws.two, ws.inputSize);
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
