#pragma once

// The MS-DOS services DUET uses, through INT 21h. Pointers are offsets in the data segment,
// which DS holds throughout. Counts are 16-bit, as DOS takes them.

#include <stdint.h>

namespace dos {

struct Registers {
  uint16_t ax, bx, cx, dx;
  uint16_t ds = 0;  // DS for the call, where it is not the data segment
};

extern "C" bool dosCallFailed(Registers* r);  // src/dos/interrupts.S

// Calls INT 21h with the registers given; they come back as DOS leaves them, and every other
// register as the compiled code had it. False when DOS reports a failure (carry set); AX then
// holds the error code.
inline bool call(Registers& r) {
  return !dosCallFailed(&r);
}

inline uint16_t offsetOf(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// 4300h: the attributes of a path; false when it names nothing (a directory has them too).
inline bool hasAttributes(const char* path) {
  Registers r{0x4300, 0, 0, offsetOf(path)};
  return call(r);
}

// 3D00h: opens a file for reading; its handle, or -1. A directory cannot be opened.
inline int openForReading(const char* path) {
  Registers r{0x3D00, 0, 0, offsetOf(path)};
  return call(r) ? r.ax : -1;
}

// 3Eh.
inline void close(int handle) {
  Registers r{0x3E00, static_cast<uint16_t>(handle), 0, 0};
  call(r);
}

// 3Fh: reads up to n bytes (n below 64 KiB); the count read, 0 at the end, -1 on failure.
inline long read(int handle, void* buf, uint16_t n) {
  Registers r{0x3F00, static_cast<uint16_t>(handle), n, offsetOf(buf)};
  return call(r) ? r.ax : -1;
}

// 3Fh into offset 0 of another segment.
inline long readFar(int handle, uint16_t segment, uint16_t n) {
  Registers r{0x3F00, static_cast<uint16_t>(handle), n, 0, segment};
  return call(r) ? r.ax : -1;
}

// 48h: a block of memory of the given paragraphs, owned by the program until it ends; its
// segment, or 0 when DOS has not so much free.
inline uint16_t allocate(uint16_t paragraphs) {
  Registers r{0x4800, paragraphs, 0, 0};
  return call(r) ? r.ax : 0;
}

// 40h: writes up to n bytes; the count written, or -1.
inline long write(int handle, const void* buf, uint16_t n) {
  Registers r{0x4000, static_cast<uint16_t>(handle), n, offsetOf(buf)};
  return call(r) ? r.ax : -1;
}

enum SeekFrom { kFromStart = 0, kFromHere = 1, kFromEnd = 2 };

// 42h: moves the file position; the new position, or -1.
inline long long seek(int handle, SeekFrom from, uint32_t offset) {
  Registers r{static_cast<uint16_t>(0x4200 | from), static_cast<uint16_t>(handle),
              static_cast<uint16_t>(offset >> 16), static_cast<uint16_t>(offset)};
  if (!call(r)) return -1;
  return static_cast<long long>(static_cast<uint32_t>(r.dx) << 16 | r.ax);
}

// 4400h: the device information word of a handle, or -1.
inline long deviceInfo(int handle) {
  Registers r{0x4400, static_cast<uint16_t>(handle), 0, 0};
  return call(r) ? r.dx : -1;
}
constexpr uint16_t kIsCharacterDevice = 0x80;

// 4Ch: ends the program with the status as its errorlevel.
[[noreturn]] inline void exit(int status) {
  asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | (status & 0xFF))));
  __builtin_unreachable();
}

// A byte outside the data segment, such as the PSP's or the environment's.
inline uint8_t farByte(uint16_t segment, uint16_t offset) {
  uint8_t b;
  asm volatile("mov %w1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(b)
               : "r"(segment), "r"(uint32_t{offset}));
  return b;
}

}  // namespace dos
