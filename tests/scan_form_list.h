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
  size_t skip = kAsksProcessor ? formFor(processorFeatures()) : kFixedForm;
  ScanForm chosen = {"chosen",
                     "chosen",
                     kScanForms[skip].stretch,
                     kScanForms[skip].crLfWidth,
                     samePieces,
                     samePiecesUncounted,
                     findSpecial,
                     findBreak,
                     differingBytes,
                     0};
  if (kScanForms[skip].crLfWidth != kScanForms[kFixedForm].crLfWidth)
    chosen.crLfWidth = kWidthVaries;
  return chosen;
}

// Whether this processor runs the form.
inline bool runsHere(const ScanForm& form) {
  return form.runsWith(processorFeatures());
}

inline std::vector<ScanForm> linkedScanForms() {
  std::vector<ScanForm> all;
  for (const ScanForm& form : kScanForms)
    if (runsHere(form)) all.push_back(form);
  all.push_back(chosenScanForm());
  return all;
}
