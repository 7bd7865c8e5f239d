// The scans but the skip, done by the form of the registry's kScansForm on every processor of
// the build: the build's choice (scan/choice.cpp, or scan/choice_x86_32.cpp) serves the skip
// alone.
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
