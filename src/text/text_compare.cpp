#include "text_compare.h"

#include "ascii_case.h"
#include "comparison.h"
#include "string_functions.h"
#include "text_view.h"

namespace {

constexpr int kNameWidth = 32;  // names shorter than this are padded with stars
constexpr TextView kStars = "*****";
// The last line of a block, in either line end.
constexpr TextView kClosingLf = "***************************************\n";
constexpr TextView kClosingCrLf = "***************************************\r\n";

// "***** ONE " and the filler stars, then the line end: the first line of a block.
template <typename Out>
void writeHeadOne(const RunState& rs, Out& out) {
  size_t nameSize = strlen(rs.specOne);
  out.put(kStars);
  out.put(' ');
  out.putUpper(rs.specOne);
  out.put(' ');
  if (nameSize < kNameWidth) out.putRepeated('*', kNameWidth - nameSize);
  out.put('\n');
}

// "***** TWO" and the line end: the line above the second piece.
template <typename Out>
void writeHeadTwo(const RunState& rs, Out& out) {
  out.put(kStars);
  out.put(' ');
  out.putUpper(rs.specTwo);
  out.put('\n');
}

// The two name lines and the closing line are the same in every block of a run: they are made
// once, in the writer's line end, the name lines when they fit.
struct BlockHeads {
  FixedText one, two;
  TextView closing;

  BlockHeads(const RunState& rs, LineEnd lineEnd)
      : one(lineEnd), two(lineEnd), closing(lineEnd == LineEnd::kCrLf ? kClosingCrLf : kClosingLf) {
    writeHeadOne(rs, one);
    writeHeadTwo(rs, two);
  }
};

// s at p, which has room for it; returns where it ends.
char* append(char* p, TextView s) {
  memcpy(p, s.data(), s.size());
  return p + s.size();
}

// A piece at p as the writer's putLine puts it: its last byte, if an LF, as the line end.
__attribute__((always_inline)) inline char* appendLine(const Writer& out, char* p, TextView s) {
  if (out.lineEnd() == LineEnd::kCrLf && !s.empty() && s[s.size() - 1] == '\n')
    return out.endLine(append(p, TextView(s.data(), s.size() - 1)));
  return append(p, s);
}

// A difference block: the name lines, each piece as read up to its first zero byte and without
// a line end of its own added (with /N behind the pair's number), and the closing line. Most
// blocks fit the room that the writer can always give, and go there in one piece.
void writeBlock(const RunState& rs, const BlockHeads& heads, uint64_t ulCnt, const Piece& one,
                const Piece& two, Writer& out) {
  char number[kMaxDigits + 2];
  char* end = number + kMaxDigits;
  TextView prefix(number, 0);  // none without /N
  if (rs.useLineNo) {
    end[0] = ':';
    end[1] = ' ';
    char* digits = decimalDigits(ulCnt, end);
    prefix = TextView(digits, static_cast<size_t>(end + 2 - digits));
  }
  TextView lineOne(one.data, one.textSize), lineTwo(two.data, two.textSize);
  if (heads.one.fits() && heads.two.fits()) {
    // Each piece's LF may become two bytes.
    size_t size = heads.one.text().size() + heads.two.text().size() + heads.closing.size() +
                  2 * prefix.size() + lineOne.size() + lineTwo.size() + 2;
    if (size <= Writer::kMinSize) {
      char* start = out.reserve(size);
      char* p = append(start, heads.one.text());
      p = appendLine(out, append(p, prefix), lineOne);
      p = append(p, heads.two.text());
      p = appendLine(out, append(p, prefix), lineTwo);
      p = append(p, heads.closing);
      out.commit(static_cast<size_t>(p - start));
      return;
    }
  }
  if (heads.one.fits())
    out.putPlain(heads.one.text());
  else
    writeHeadOne(rs, out);
  out.putPlain(prefix);
  out.putLine(lineOne);
  if (heads.two.fits())
    out.putPlain(heads.two.text());
  else
    writeHeadTwo(rs, out);
  out.putPlain(prefix);
  out.putLine(lineTwo);
  out.putPlain(heads.closing);
}

}  // namespace

bool samePiece(const Piece& a, const Piece& b, bool ignoreCase) {
  if (a.textSize != b.textSize) return false;
  if (memcmp(a.data, b.data, a.textSize) == 0) return true;
  return ignoreCase && equalIgnoringCase(a.data, b.data, a.textSize);
}

int cmpTxt(RunState& rs, FileSystem& fs, Writer& out, const Workspace& ws) {
  writeHeader("Text", rs, out);
  out.put(rs.cis ? "     Without case sensitivity.\n" : "\n");
  OpenPair files(fs);
  if (!openBoth(rs, files, out)) return kCantOpen;
  if (files.sameStream) return kCompared;

  LineReader one(*files.one, ws.one, ws.inputSize, files.shownOne);
  LineReader two(*files.two, ws.two, ws.inputSize, files.shownTwo);
  BlockHeads heads(rs, out.lineEnd());
  uint64_t ulCnt = 0;
  Piece pieceOne, pieceTwo;
  // The loop ends as soon as either file has no more pieces.
  for (;;) {
    // Without /N the number is never shown, and the skip need not count.
    ulCnt += skipSamePieces(one, two, rs.cis != 0, rs.useLineNo != 0);
    // The first file's piece comes first, unless it would wait on a pipe or a terminal where
    // the second's comes without waiting: when the second has none, the first is not waited for.
    bool twoFirst = one.mayWaitForPiece() && !two.mayWaitForPiece();
    if (twoFirst && !two.next(pieceTwo)) break;
    if (!one.next(pieceOne)) break;
    if (!twoFirst && !two.next(pieceTwo)) break;  // the first file's piece is dropped unseen
    ++ulCnt;
    if (samePiece(pieceOne, pieceTwo, rs.cis != 0)) continue;
    countDifference(rs);
    writeBlock(rs, heads, ulCnt, pieceOne, pieceTwo, out);
  }
  // A failed read stops everything; length() and readOn() read on, and may fail too.
  if (one.failed()) return readFailure(rs.specOne, out);
  if (two.failed()) return readFailure(rs.specTwo, out);
  LineReader::Length flenOne, flenTwo;
  if (!one.length(flenOne)) return readFailure(rs.specOne, out);
  if (!two.length(flenTwo)) return readFailure(rs.specTwo, out);
  // A length that is not exact is read on only until the remark is known: a pipe that has
  // delivered more than the other file holds is the longer, whatever it may still send.
  for (;;) {
    const LineReader::Length& a = flenOne;
    const LineReader::Length& b = flenTwo;
    if (a.exact ? b.exact || b.bytes > a.bytes : b.exact && a.bytes > b.bytes) break;
    // The side that holds less, or the first where they hold as much.
    bool readOne = !a.exact && (b.exact || a.bytes <= b.bytes);
    if (readOne ? !one.readOn(flenOne) : !two.readOn(flenTwo))
      return readFailure(readOne ? rs.specOne : rs.specTwo, out);
  }
  writeLengthRemark(rs, flenOne.bytes, flenTwo.bytes, out);
  return kCompared;
}
