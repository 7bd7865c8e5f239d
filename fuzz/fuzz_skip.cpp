// Every form of the skip that the build links and this processor runs, on two texts cut from the
// fuzz data or on one text and a copy of it with other line ends or the other case (and other
// bytes behind a Ctrl-Z), each in a buffer of its exact size: what a form takes holds exactly the
// pieces it counts, the same on both sides, whole; and forms that look at as many bytes at a time
// agree. Each form's skip that may leave its pieces uncounted is held to the same. The comparisons
// hand the skip only texts of 16 KiB or more to a form that not every processor of the build has
// (AVX2, AVX-512, and on 32-bit x86 SSE2); here every form sees every input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "golden_text.h"
#include "scan_form_list.h"
#include "text_model.h"

namespace {

// The run holds exactly run.pieces pieces on both sides, the first ones of each text, the same.
bool sound(const std::string& one, const std::string& two, bool fold, const SameRun& run) {
  if (run.one > one.size() || run.two > two.size()) return false;
  std::vector<std::string> wholeOne = modelPieces(one), wholeTwo = modelPieces(two);
  std::vector<std::string> takenOne = modelPieces(one.substr(0, run.one));
  std::vector<std::string> takenTwo = modelPieces(two.substr(0, run.two));
  if (takenOne.size() != run.pieces || takenTwo.size() != run.pieces) return false;
  for (size_t i = 0; i < run.pieces; ++i)
    if (takenOne[i] != wholeOne[i] || takenTwo[i] != wholeTwo[i] ||
        !modelSame(takenOne[i], takenTwo[i], fold))
      return false;
  return true;
}

// As sound, for a run that may leave its pieces uncounted (0): the pieces it covers on the first
// side are counted for it.
bool soundUncounted(const std::string& one, const std::string& two, bool fold, SameRun run) {
  if (run.pieces == 0 && run.one <= one.size())
    run.pieces = modelPieces(one.substr(0, run.one)).size();
  return sound(one, two, fold, run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static const std::vector<ScanForm> forms = linkedScanForms();
  uint8_t flags = data[0];
  bool fold = flags & 1;
  std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  size_t split = (data[1] | data[2] << 8) % (rest.size() + 1);
  std::string one = rest.substr(0, split), two = rest.substr(split);
  switch ((flags >> 1) & 3) {
    case 1:  // the same text with CR LF line ends
      one = rest;
      two = withCrLf(rest);
      break;
    case 2:  // the same text with LF line ends
      one = rest;
      two = withoutCrLf(rest);
      break;
    case 3:  // the same text with the case of its letters swapped
      one = two = rest;
      for (char& c : two)
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') c ^= 0x20;
      break;
  }
  // Behind a Ctrl-Z a copy holds other bytes, so that a run past one takes pieces that differ.
  if ((flags >> 1) & 3) two = withOtherBytesBehindCtrlZ(two);
  if (flags & 8) std::swap(one, two);
  // Buffers of just the texts' sizes, so that the sanitizer sees a read behind them.
  std::vector<char> bufOne(one.begin(), one.end()), bufTwo(two.begin(), two.end());
  const ScanForm* last = nullptr;
  SameRun lastRun{0, 0, 0};
  for (const ScanForm& form : forms) {
    SameRun run = form.samePieces(bufOne.data(), bufOne.size(), bufTwo.data(), bufTwo.size(), fold);
    if (!sound(one, two, fold, run)) abort();
    SameRun lines =
        form.samePiecesUncounted(bufOne.data(), bufOne.size(), bufTwo.data(), bufTwo.size(), fold);
    if (!soundUncounted(one, two, fold, lines)) abort();
    if (last && last->stretch == form.stretch && last->crLfWidth == form.crLfWidth &&
        (run.one != lastRun.one || run.two != lastRun.two || run.pieces != lastRun.pieces))
      abort();
    last = &form;
    lastRun = run;
  }
  return 0;
}
