// The program's own memcpy and memcmp, linked ahead of musl's so that every caller, the C
// library's own included, takes these.
#include "copy_and_compare.h"

extern "C" {

void* memcpy(void* to, const void* from, size_t n) {
  runtime::copyBytes(to, from, n);
  return to;
}

int memcmp(const void* one, const void* two, size_t n) {
  return runtime::compareBytes(one, two, n);
}

}  // extern "C"
