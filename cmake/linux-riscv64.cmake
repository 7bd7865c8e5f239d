# Cross-compiles DUET for 64-bit RISC-V (Debian's riscv64: RV64GC) with Debian's
# g++-riscv64-linux-gnu; ctest runs the tests under qemu-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(DUET_CROSS_TRIPLET riscv64-linux-gnu)
set(DUET_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
