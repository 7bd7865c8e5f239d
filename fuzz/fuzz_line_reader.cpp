// The line reader against the plain model of the text reading rules, on arbitrary bytes read
// through arbitrary fill sizes, with a read failure wherever the input asks for one.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/line_reader.h"
#include "text_model.h"

namespace {

// Delivers the bytes in reads of the given sizes, in turn, and fails once failAt bytes are out.
class ChoppedSource : public ByteSource {
 public:
  ChoppedSource(std::string data, std::vector<size_t> sizes, long long failAt)
      : data_(std::move(data)), sizes_(std::move(sizes)), failAt_(failAt) {}
  long long read(char* buf, size_t n) override {
    ++reads;
    if (failAt_ >= 0 && pos_ >= static_cast<size_t>(failAt_)) return -1;
    size_t limit = failAt_ >= 0 ? static_cast<size_t>(failAt_) : data_.size();
    size_t want = sizes_.empty() ? n : sizes_[turn_++ % sizes_.size()];
    size_t count = std::min({n, want, limit - pos_});
    data_.copy(buf, count, pos_);
    pos_ += count;
    return static_cast<long long>(count);
  }
  long long size() override { return static_cast<long long>(data_.size()); }
  bool mayWait() override { return false; }
  bool mayNeverEnd() override { return false; }
  size_t reads = 0;

 private:
  std::string data_;
  std::vector<size_t> sizes_;
  long long failAt_;
  size_t pos_ = 0, turn_ = 0;
};

// What the model expects when reads fail after the first failAt bytes: the pieces completed in
// them (all of them when a Ctrl-Z ends the text first, and then no failure is seen).
std::vector<std::string> expectedPieces(const std::string& bytes, long long failAt, bool& fails) {
  fails = false;
  if (failAt < 0) return modelPieces(bytes);
  std::string prefix = bytes.substr(0, static_cast<size_t>(failAt));
  std::vector<std::string> pieces = modelPieces(prefix);
  if (prefix.find('\x1a') != std::string::npos) return pieces;
  fails = true;
  if (!pieces.empty() && pieces.back().back() != '\n' && pieces.back().size() < 1023)
    pieces.pop_back();  // the piece in progress is lost with the failed read
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  size_t sizeCount = data[0] % 8;
  long long failAt = data[1] < 32 ? -1 : static_cast<long long>(data[1]) * 11;
  size_t at = 2;
  std::vector<size_t> sizes;
  for (size_t i = 0; i < sizeCount && at < size; ++i) sizes.push_back(1 + data[at++] * 37 % 5000);
  std::string bytes(reinterpret_cast<const char*>(data) + at, size - at);

  ChoppedSource source(bytes, sizes, failAt < static_cast<long long>(bytes.size()) ? failAt : -1);
  std::vector<char> buffer(1 + (data[0] >> 3) * 2113);  // 1 byte to 64 KiB
  LineReader reader(source, buffer.data(), buffer.size());
  bool fails;
  std::vector<std::string> expected =
      expectedPieces(bytes, failAt < static_cast<long long>(bytes.size()) ? failAt : -1, fails);
  Piece piece;
  size_t n = 0;
  for (;;) {
    // A reader that says it holds the whole piece reads nothing for it.
    bool held = reader.holdsPiece();
    size_t reads = source.reads;
    bool delivered = reader.next(piece);
    if (held && source.reads != reads) abort();
    if (!delivered) break;
    if (n >= expected.size()) abort();
    std::string got(piece.data, piece.size);
    if (got != expected[n]) abort();
    if (piece.textSize != std::min(got.find('\0'), got.size())) abort();
    ++n;
  }
  if (n != expected.size() || reader.failed() != fails) abort();
  if (reader.next(piece)) abort();  // an ended reader stays ended
  return 0;
}
