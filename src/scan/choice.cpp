// The choice of the skip's form, walking the registry (scan/registry.h): where the build fixes
// the form (one that every processor of the build runs, or a benchmark's pinned one), a direct
// call; elsewhere the first call on a long text asks the processor and keeps the form it
// prefers for the rest. The other scans are those of kScansForm, but where a form that the
// processor may prefer does them in a way of its own (SSE2 on 32-bit x86, whose base form is
// the words): they then follow the skip's choice.
#include "scan/registry.h"

namespace {

using SkipFunction = SameRun (*)(const char*, size_t, const char*, size_t, bool);

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo, bool foldCase);
SameRun chooseSkipUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase);

SkipFunction skipForm = chooseSkip;
SkipFunction skipFormUncounted = chooseSkipUncounted;

// Whether the other scans follow the skip's choice: where a form that the processor may prefer
// to the base form takes those of another form than kScansForm.
constexpr bool scansVary() {
  for (size_t i = kBaseForm + 1; i < kScanFormCount; ++i)
    if (kAsksProcessor && scansOf(i) != kScansForm) return true;
  return false;
}
constexpr bool kScansVary = scansVary();
const ScanForm* scansForm = &kScanForms[kScansForm];

// The form of the skip for long texts on this processor; where they vary, the other scans follow.
const ScanForm& preferredForm() {
  const ScanForm& form = kScanForms[formFor(processorFeatures())];
  if (kScansVary) scansForm = &form;
  return form;
}

SameRun chooseSkip(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  if (!asksProcessor(sizeOne, sizeTwo))
    return kScanForms[kFixedForm].samePieces(one, sizeOne, two, sizeTwo, foldCase);
  skipForm = preferredForm().samePieces;
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}

SameRun chooseSkipUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  if (!asksProcessor(sizeOne, sizeTwo))
    return kScanForms[kFixedForm].samePiecesUncounted(one, sizeOne, two, sizeTwo, foldCase);
  skipFormUncounted = preferredForm().samePiecesUncounted;
  return skipFormUncounted(one, sizeOne, two, sizeTwo, foldCase);
}

}  // namespace

SameRun samePieces(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                   bool foldCase) {
  if constexpr (!kAsksProcessor)
    return kScanForms[kFixedForm].samePieces(one, sizeOne, two, sizeTwo, foldCase);
  return skipForm(one, sizeOne, two, sizeTwo, foldCase);
}

SameRun samePiecesUncounted(const char* one, size_t sizeOne, const char* two, size_t sizeTwo,
                            bool foldCase) {
  if constexpr (!kAsksProcessor)
    return kScanForms[kFixedForm].samePiecesUncounted(one, sizeOne, two, sizeTwo, foldCase);
  return skipFormUncounted(one, sizeOne, two, sizeTwo, foldCase);
}

const ScanForm& skipFormTaken() {
  if constexpr (!kAsksProcessor) return kScanForms[kFixedForm];
  for (const ScanForm& form : kScanForms)
    if (form.samePieces == skipForm) return form;
  return kScanForms[kFixedForm];
}

const char* findSpecial(const char* p, const char* limit) {
  if constexpr (kScansVary) return scansForm->findSpecial(p, limit);
  return kScanForms[kScansForm].findSpecial(p, limit);
}

const char* findBreak(const char* p, const char* limit) {
  if constexpr (kScansVary) return scansForm->findBreak(p, limit);
  return kScanForms[kScansForm].findBreak(p, limit);
}

uint32_t differingBytes(const unsigned char* one, const unsigned char* two) {
  if constexpr (kScansVary) return scansForm->differingBytes(one, two);
  return kScanForms[kScansForm].differingBytes(one, two);
}
