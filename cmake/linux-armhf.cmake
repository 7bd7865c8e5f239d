# Cross-compiles DUET for 32-bit ARM with hard float (Debian's armhf: ARMv7, NEON not in every
# processor) with Debian's g++-arm-linux-gnueabihf; ctest runs the tests under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(DUET_CROSS_TRIPLET arm-linux-gnueabihf)
set(DUET_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
