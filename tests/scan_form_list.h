#pragma once

// The forms of the scans of the registry (scan/registry.h) that this processor runs, and the one
// the build chose, labelled from the registry: for the scan tests and the skip's fuzz target.

#include <vector>

#include "scan/registry.h"

// The chosen form's CR LF width where it varies by the texts' lengths.
constexpr size_t kWidthVaries = ~size_t{0};

// The form that the build's choice serves, labelled as the form that its skip takes on long
// texts; where that is not the form of short texts, its CR LF width varies.
inline ScanForm chosenScanForm() {
  size_t skip = kScansForm;
#if DUET_SCAN_X86_64
  skip = kPinnedForm < kScanFormCount ? kPinnedForm : skipFormFor(widestVectors());
#endif
  ScanForm chosen = {"chosen",   kScanForms[skip].stretch, kScanForms[skip].crLfWidth,
                     samePieces, samePiecesUncounted,      findSpecial,
                     findBreak,  differingBytes,           everyProcessor};
  if (skip != kPinnedForm && kScanForms[skip].crLfWidth != kScanForms[kScansForm].crLfWidth)
    chosen.crLfWidth = kWidthVaries;
  return chosen;
}

inline std::vector<ScanForm> linkedScanForms() {
  std::vector<ScanForm> all;
  for (const ScanForm& form : kScanForms)
    if (form.runs()) all.push_back(form);
  all.push_back(chosenScanForm());
  return all;
}
