#pragma once
// The C library's byte-string functions that the program calls, declared here so that the
// shared sources need no C library header: each system's C library defines them, or on MS-DOS
// the program's own run-time (src/dos/string_functions.cpp). Declared as glibc does; marked a
// system header, which lets the other C libraries' declarations without noexcept follow.
#pragma GCC system_header

#include <stddef.h>

extern "C" {
void* memcpy(void* to, const void* from, size_t n) noexcept;
void* memset(void* to, int c, size_t n) noexcept;
int memcmp(const void* one, const void* two, size_t n) noexcept;
size_t strlen(const char* s) noexcept;
}
