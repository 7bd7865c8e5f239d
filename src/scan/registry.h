#pragma once

// Every form of the scans that the build links, a row each, made from its architecture's list
// (scan/forms_*.h) in its order of preference: the choice (scan/choice.cpp) walks it, and the
// tests and the fuzz targets run each row that the processor runs. DUET_SCAN_FORM names the
// form a benchmark's build pins ("" where the processor chooses).

#include <stddef.h>
#include <stdint.h>

#include "scan/forms.h"

struct ScanForm {
  const char* name;
  const char* scans;  // the form whose other scans it takes: its own name, or another's
  size_t stretch;     // the bytes its skip looks at in one go
  // The bytes of lines that end in CR LF against LF that it looks at in one go (0: a line at a
  // time). Forms of one stretch and one such width agree exactly.
  size_t crLfWidth;
  SameRun (*samePieces)(const char*, size_t, const char*, size_t, bool);
  // Its skip for a comparison that does not number its pieces (scan.h's samePiecesUncounted).
  SameRun (*samePiecesUncounted)(const char*, size_t, const char*, size_t, bool);
  const char* (*findSpecial)(const char*, const char*);
  const char* (*findBreak)(const char*, const char*);
  uint32_t (*differingBytes)(const unsigned char*, const unsigned char*);
  uint32_t needs;  // what the processor must have for it (processorFeatures)
  constexpr bool runsWith(uint32_t features) const { return (needs & ~features) == 0; }
};

#define DUET_SCAN_ROW(name, scans, stretch, crLfWidth, needs, options, cpuinfo) \
  {#name,                                                                       \
   #scans,                                                                      \
   name::kStretch,                                                              \
   name::kCrLfWidth,                                                            \
   name::samePieces,                                                            \
   name::samePiecesUncounted,                                                   \
   scans::findSpecial,                                                          \
   scans::findBreak,                                                            \
   scans::differingBytes,                                                       \
   needs},
constexpr ScanForm kScanForms[] = {DUET_SCAN_FORMS(DUET_SCAN_ROW)};
#undef DUET_SCAN_ROW
constexpr size_t kScanFormCount = sizeof kScanForms / sizeof kScanForms[0];

// The form of that name, or kScanFormCount where none is.
constexpr size_t formNamed(const char* name) {
  size_t i = 0;
  while (i < kScanFormCount && !sameName(kScanForms[i].name, name)) ++i;
  return i;
}

// The form that a processor with those features prefers: the last that runs with them.
constexpr size_t formFor(uint32_t features) {
  size_t i = kScanFormCount - 1;
  while (i > 0 && !kScanForms[i].runsWith(features)) --i;
  return i;
}

// The best form that every processor of the build runs, and the form a benchmark's build pins
// (kScanFormCount where none is).
constexpr size_t kBaseForm = formFor(0);
constexpr size_t kPinnedForm = formNamed(DUET_SCAN_FORM);
static_assert(kScanForms[0].needs == 0, "the first form runs on every processor of the build");

// Whether the skip asks the processor which form to take: only where a form needs what not
// every processor of the build has, and no form is pinned.
constexpr bool kAsksProcessor = kPinnedForm == kScanFormCount && kBaseForm + 1 < kScanFormCount;

// The form of the skip where the build fixes it: the pinned one, or the one every processor
// runs. Where the build asks, the form of texts too short for asking.
constexpr size_t kFixedForm = kPinnedForm < kScanFormCount ? kPinnedForm : kBaseForm;

// The form that does every scan but the skip: the pinned form's scans where every processor of
// the build runs them, the base form's otherwise.
constexpr size_t scansOf(size_t form) {
  return formNamed(kScanForms[form].scans);
}
constexpr size_t kScansForm =
    kScanForms[scansOf(kFixedForm)].needs == 0 ? scansOf(kFixedForm) : scansOf(kBaseForm);
static_assert(kScansForm < kScanFormCount && kScanForms[kScansForm].needs == 0,
              "a form that every processor of the build runs does the scans");

// Below this, on both sides, a wider form would gain less than asking for it costs: such texts
// take kFixedForm, and the processor is asked only when a longer text comes.
constexpr size_t kAskFrom = 16 * 1024;
constexpr bool asksProcessor(size_t sizeOne, size_t sizeTwo) {
  return sizeOne >= kAskFrom || sizeTwo >= kAskFrom;
}

// The form whose skip the build's choice (scan/choice.cpp) takes now: kFixedForm until a long
// text has made it ask the processor. For the tests, which say which form ran.
const ScanForm& skipFormTaken();
