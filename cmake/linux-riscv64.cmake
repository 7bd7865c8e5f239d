# Cross-compiles DUET for 64-bit RISC-V (Debian's riscv64: RV64GC) with Debian's
# g++-riscv64-linux-gnu; ctest runs the tests under qemu-riscv64, on a processor with the vector
# extension (RVV 1.0, registers of 128 bits), so that both forms of the scans are tested.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(DUET_CROSS_TRIPLET riscv64-linux-gnu)
set(DUET_CROSS_QEMU qemu-riscv64 -cpu rv64,v=true,vext_spec=v1.0,vlen=128)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
