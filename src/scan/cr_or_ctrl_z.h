#pragma once

// The table that a byte shuffle looks a byte's low four bits up in, to tell a CR or a Ctrl-Z
// from every other byte: at index i it holds the one of the two whose low four bits are i, and
// 0x80 where neither is, which no byte below 0x80 is; a byte from 0x80 up looks up zero. So a
// byte is a CR or a Ctrl-Z just where it equals what it looks up. Each 16-byte lane of a vector
// holds the whole table, written as two 64-bit words, its bytes 0-7 and 8-15.

#include <stdint.h>

constexpr uint64_t kCrOrCtrlZLow = 0x8080808080808080u;
constexpr uint64_t kCrOrCtrlZHigh = 0x80800d80801a8080u;  // Ctrl-Z at 10, CR at 13
// Byte i of the table is byte i - 8 of the high word, for i from 8 on.
constexpr unsigned tableByte(unsigned i) {
  return static_cast<unsigned>(i < 8 ? kCrOrCtrlZLow >> 8 * i : kCrOrCtrlZHigh >> 8 * (i - 8)) &
         0xff;
}
static_assert(tableByte(0x1a & 15) == 0x1a, "a Ctrl-Z at its low four bits");
static_assert(tableByte('\r' & 15) == '\r', "a CR at its low four bits");
