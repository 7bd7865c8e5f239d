# Cross-compiles DUET for 32-bit ARM with soft float (Debian's armel: ARMv5TE, which has no
# unaligned loads) with Debian's g++-arm-linux-gnueabi; ctest runs the tests under qemu-arm on
# an ARM926, a processor of that baseline.
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(DUET_CROSS_TRIPLET arm-linux-gnueabi)
set(DUET_CROSS_QEMU qemu-arm -cpu arm926)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
