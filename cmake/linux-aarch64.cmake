# Cross-compiles DUET for 64-bit ARM (aarch64) Linux with Debian's g++-aarch64-linux-gnu;
# ctest runs the tests under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DUET_CROSS_TRIPLET aarch64-linux-gnu)
set(DUET_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
