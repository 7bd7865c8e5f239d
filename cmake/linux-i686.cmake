# Cross-compiles DUET for 32-bit x86 (i686) Linux with Debian's g++-i686-linux-gnu;
# ctest runs the tests under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DUET_CROSS_TRIPLET i686-linux-gnu)
set(DUET_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
