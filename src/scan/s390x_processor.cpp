// What an IBM Z processor has, for the choice of the skip's form and for the tests: asked of the
// C library, which keeps what the kernel said at the program's start.
#include "scan/s390x_processor.h"

// Declared here, as the C library does, so that the shared sources need no header of its.
extern "C" unsigned long getauxval(unsigned long type) noexcept;

namespace {
constexpr unsigned long kAtHwcap = 16;  // AT_HWCAP
}  // namespace

unsigned long askHwcap() {
  return getauxval(kAtHwcap);
}
