// DOS's scans but the skip, done by the form of the registry's kScansForm, the words: DOS's
// choice (scan/choice_dos.cpp) serves the skip alone. (Elsewhere scan/choice.cpp serves both.)
#include "scan/registry.h"

const char* findSpecial(const char* p, const char* limit) {
  return kScanForms[kScansForm].findSpecial(p, limit);
}

const char* findBreak(const char* p, const char* limit) {
  return kScanForms[kScansForm].findBreak(p, limit);
}

uint32_t differingBytes(const unsigned char* one, const unsigned char* two) {
  return kScanForms[kScansForm].differingBytes(one, two);
}
