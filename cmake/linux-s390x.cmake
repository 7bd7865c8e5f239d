# Cross-compiles DUET for big-endian IBM Z (s390x) Linux with Debian's g++-s390x-linux-gnu;
# ctest runs the tests under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(DUET_CROSS_TRIPLET s390x-linux-gnu)
set(DUET_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
