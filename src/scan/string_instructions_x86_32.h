#pragma once
// The string instructions of a 32-bit x86 (DOS, i686 Linux) that pass a run of bytes in one
// instruction, for the sources of that processor alone. Each leaves its pointers and its count
// as the instruction does: just past the last element it looked at, and the count of those it
// did not look at. The count must not be 0. DS and ES are the one data segment, as everywhere.

#include <stddef.h>

namespace x86 {

// repe cmpsd: the 4-byte words at p and q, at most `words` of them, until a pair differs. True
// when the last pair looked at is the same: then all were.
template <typename Byte>
inline bool compareWords(const Byte*& p, const Byte*& q, size_t& words) {
  bool same;
  asm("repe cmpsl" : "=@ccz"(same), "+S"(p), "+D"(q), "+c"(words) : : "memory");
  return same;
}

// repe cmpsb: as compareWords, a byte at a time.
template <typename Byte>
inline bool compareBytes(const Byte*& p, const Byte*& q, size_t& n) {
  bool same;
  asm("repe cmpsb" : "=@ccz"(same), "+S"(p), "+D"(q), "+c"(n) : : "memory");
  return same;
}

// repne scasb: the bytes from p on, at most n of them, until one is c. True when one is: p is
// then just past it.
template <typename Byte>
inline bool scanFor(const Byte*& p, size_t& n, char c) {
  bool found;
  asm("repne scasb" : "=@ccz"(found), "+D"(p), "+c"(n) : "a"(c) : "memory");
  return found;
}

// std, repne scasb, cld: as scanFor, from p backwards (p is then just before the c found); the
// direction flag is put back at once.
template <typename Byte>
inline bool scanBackFor(const Byte*& p, size_t& n, char c) {
  bool found;
  asm("std\n\trepne scasb\n\tcld" : "=@ccz"(found), "+D"(p), "+c"(n) : "a"(c) : "memory");
  return found;
}

}  // namespace x86
