# RTCHECK.EXE, a check of DUET.EXE's start-up and run-time support alone, built by the DOS
# toolchain beside DUET.EXE (tests/CMakeLists.txt includes this file in a DOS build, after
# src/dos/dos.cmake) and run in DOSBox by duet_dos_runtime_check_test (CMakeLists.txt here).
duet_dos_executable(duet_dos_runtime_check RTCHECK ${CMAKE_CURRENT_LIST_DIR}/runtime_check.cpp)
target_include_directories(duet_dos_runtime_check PRIVATE ${PROJECT_SOURCE_DIR}/src)
