# Builds DUET.EXE, a real-mode MS-DOS program for a 386 or later, with the machine's own g++:
# 32-bit code in 16-bit segments (-m16), linked by src/dos/duet.ld into an MZ .EXE of the small
# model (src/dos/dos.cmake). Needs nothing but g++ and binutils: the sources include only the
# compiler's own freestanding headers (stddef.h, stdint.h) and the program's, and no library of
# the machine's is linked.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)

# Nothing can be linked before the program's own start-up exists.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The compiler's own include folder alone: no header of the machine's C library (nor its
# macros) reaches 16-bit code, and no 32-bit C library needs to be installed.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
                OUTPUT_VARIABLE DUET_COMPILER_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE)

# -march=i386: later processors' instructions (cmov above all) hang DOSBox or fault on a 386.
# No run-time library can be linked into 16-bit code, so nothing may call for one: no
# exceptions, no RTTI, no guards, no stack protector, no unwind tables. Small code first (-Os):
# the whole program must fit one 64 KiB code segment. src/dos/dos.cmake gives these to every
# DOS target after the build type's flags, so that neither -O3 nor a CMAKE_CXX_FLAGS of the
# user's can drop them. -ffreestanding turns the compiler's own knowledge of memcpy and the like
# off; -fbuiltin turns it back on, so that a memcpy of four bytes is one load, not a call. The
# copies and fills that GCC puts inline move four bytes a step (rep movsd), not one: DOSBox counts
# a step of a repeated instruction as it counts an instruction.
set(DUET_DOS_CXX_OPTIONS -Os -m16 -march=i386 -ffreestanding -fbuiltin -nostdinc -isystem
    ${DUET_COMPILER_INCLUDE} -fno-exceptions -fno-rtti
    -fno-threadsafe-statics -fno-pie -fno-pic -fno-stack-protector -fno-asynchronous-unwind-tables
    -fno-unwind-tables -ffunction-sections -fdata-sections -Wa,--fatal-warnings
    -mstringop-strategy=rep_4byte)
list(JOIN DUET_DOS_CXX_OPTIONS " " CMAKE_CXX_FLAGS_INIT)
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386 -nostdinc -Wa,--fatal-warnings")

set(DUET_DOS ON)
