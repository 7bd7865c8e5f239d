# Cross-compiles DUET for little-endian 64-bit POWER (Debian's ppc64el: POWER8 and later) with
# Debian's g++-powerpc64le-linux-gnu; ctest runs the tests under qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(DUET_CROSS_TRIPLET powerpc64le-linux-gnu)
set(DUET_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
