# Test doubles (files served from memory, output in a string) for the tests and the fuzz targets;
# the program itself never links them.
include_guard(GLOBAL)
add_library(duet_test_support STATIC ${PROJECT_SOURCE_DIR}/tests/memory_files.cpp)
target_include_directories(duet_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(duet_test_support PUBLIC duetlib)
