// What the C++ language itself needs from a run-time library, for a program without heap,
// exceptions and static destructors.
#include "dos_calls.h"

extern "C" {

// A pure virtual function called during construction or destruction: a fault of the program.
[[noreturn]] void __cxa_pure_virtual() {
  dos::exit(255);
}

}  // extern "C"
