# DUET.EXE for MS-DOS: the comparison sources, the DOS platform module and the program's own
# start-up and run-time support, linked by duet.ld into an MZ .EXE of the small model. Included
# by the root CMakeLists.txt when the toolchain file cmake/dos-i386.cmake sets DUET_DOS; the root
# names the comparison sources in DUET_CORE_SOURCES.
enable_language(ASM)

set(DUET_DOS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(DUET_DOS_BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR})  # where every .EXE goes, whoever makes it
get_filename_component(DUET_DOS_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)

add_library(duet_dos_runtime OBJECT
  ${DUET_DOS_DIR}/entry.S
  ${DUET_DOS_DIR}/interrupts.S
  ${DUET_DOS_DIR}/startup.cpp
  ${DUET_DOS_DIR}/string_functions.cpp
  ${DUET_DOS_DIR}/int64_helpers.cpp
  ${DUET_DOS_DIR}/cxx_support.cpp)
target_include_directories(duet_dos_runtime PUBLIC ${DUET_DOS_DIR} PRIVATE ${DUET_DOS_ROOT}/src)
# Every compiled function's frame and calls, from which the link measures the deepest stack.
set(DUET_DOS_STACK_OPTIONS -fstack-usage -fcallgraph-info=su)
target_compile_options(duet_dos_runtime PRIVATE
  "$<$<COMPILE_LANGUAGE:CXX>:${DUET_DOS_CXX_OPTIONS};${DUET_DOS_STACK_OPTIONS}>")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Loops that look like memset or memcpy (or a bit count) must not become calls of themselves.
set_source_files_properties(${DUET_DOS_DIR}/string_functions.cpp
                            ${DUET_DOS_DIR}/int64_helpers.cpp
  PROPERTIES COMPILE_OPTIONS "-fno-tree-loop-distribute-patterns;-fno-builtin")

# An ELF file NAME.elf linked from the sources and the run-time support, and beside it NAME.EXE,
# its image as DOS loads it, both in the build folder's top. Before the link, stack_depth.py finds the deepest path of calls from
# the start-up in the compiler's call graphs; the linker script checks the stack against it.
function(duet_dos_executable target name)
  add_executable(${target} ${ARGN} $<TARGET_OBJECTS:duet_dos_runtime>)
  target_include_directories(${target} PRIVATE ${DUET_DOS_DIR})
  target_compile_options(${target} PRIVATE ${DUET_DOS_CXX_OPTIONS} ${DUET_DOS_STACK_OPTIONS})
  set(depth_dir ${DUET_DOS_BINARY_DIR}/${name}.stack)
  file(MAKE_DIRECTORY ${depth_dir})
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${Python3_EXECUTABLE} ${DUET_DOS_DIR}/stack_depth.py ${depth_dir}/stack_depth.ld
            dosStart ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir
            ${DUET_DOS_BINARY_DIR}/CMakeFiles/duet_dos_runtime.dir
    COMMENT "Measuring the stack of ${name}.EXE")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX .elf
                        RUNTIME_OUTPUT_DIRECTORY ${DUET_DOS_BINARY_DIR}
                        LINK_DEPENDS ${DUET_DOS_DIR}/duet.ld)
  # A section the script does not place is an error, not something ld puts somewhere.
  target_link_options(${target} PRIVATE -nostdlib -static -Wl,-m,elf_i386 -Wl,-L,${depth_dir}
    -Wl,-T,${DUET_DOS_DIR}/duet.ld -Wl,--build-id=none -Wl,--gc-sections
    -Wl,--orphan-handling=error -Wl,-Map,${DUET_DOS_BINARY_DIR}/${name}.map)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${target}>
            ${DUET_DOS_BINARY_DIR}/${name}.EXE
    COMMENT "Making ${name}.EXE")
endfunction()

duet_dos_executable(duet_dos DUET
  ${DUET_CORE_SOURCES}
  ${DUET_DOS_DIR}/platform_dos.cpp
  ${DUET_DOS_ROOT}/src/main.cpp)
target_include_directories(duet_dos PRIVATE ${DUET_DOS_ROOT}/src)
# The text comparison's hottest loops, where DOSBox's time goes: the reader's and the 386's skip,
# made for speed; the rest is made small, so that the buffers keep their room.
foreach(source ${DUET_CORE_SOURCES})
  get_filename_component(name ${source} NAME)
  if(name MATCHES "^(line_reader|choice_dos)\\.cpp$")
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "-O2")
  endif()
endforeach()
