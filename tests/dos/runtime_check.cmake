# RTCHECK.EXE, a check of DUET.EXE's start-up and run-time support alone, built by the DOS
# toolchain beside DUET.EXE (tests/CMakeLists.txt includes this file in a DOS build, after
# src/dos/dos.cmake) and run in DOSBox by duet_dos_runtime_check_test (CMakeLists.txt here).
duet_dos_executable(duet_dos_runtime_check RTCHECK ${CMAKE_CURRENT_LIST_DIR}/runtime_check.cpp)
target_include_directories(duet_dos_runtime_check PRIVATE ${PROJECT_SOURCE_DIR}/src)

# FAULT.COM, which runs a program with one of its reads failed as a disk fault fails it and with
# as little memory as asked (tests/dos/fault.S): the DOSBox tests of DUET.EXE's read errors and
# of its load size run DUET.EXE under it. A .COM of its own, assembled and linked flat at 100h.
set(DUET_FAULT_OBJECT ${DUET_DOS_BINARY_DIR}/CMakeFiles/fault.o)
add_custom_command(OUTPUT ${DUET_DOS_BINARY_DIR}/FAULT.COM
  COMMAND ${CMAKE_ASM_COMPILER} -m16 -march=i386 -nostdinc -Wa,--fatal-warnings -c
          ${CMAKE_CURRENT_LIST_DIR}/fault.S -o ${DUET_FAULT_OBJECT}
  COMMAND ${CMAKE_LINKER} -m elf_i386 -Ttext=0x100 --oformat=binary
          -o ${DUET_DOS_BINARY_DIR}/FAULT.COM ${DUET_FAULT_OBJECT}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fault.S
  COMMENT "Making FAULT.COM")
add_custom_target(duet_dos_fault ALL DEPENDS ${DUET_DOS_BINARY_DIR}/FAULT.COM)
