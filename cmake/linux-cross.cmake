# What the Linux cross builds share (cmake/linux-ARCH.cmake sets DUET_CROSS_TRIPLET and
# DUET_CROSS_QEMU first): Debian's cross compiler for the triplet, its libraries in
# /usr/TRIPLET, and qemu-user to run what it builds, the tests included (Debian: qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${DUET_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${DUET_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${DUET_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DUET_CROSS_QEMU} -L /usr/${DUET_CROSS_TRIPLET})
# No GoogleTest is packaged for the target; Debian ships its sources, built here with the rest
# (Debian: libgtest-dev).
set(DUET_GTEST_SOURCE /usr/src/googletest)
