#pragma once

// Operands for the 64-bit helpers of the DOS run-time support, shared by the DOS check program
// and the host test that computes what it must print. The signed operations take the same bits
// as int64_t; no case divides by zero or overflows.
#include <stdint.h>

struct Int64Case {
  uint64_t a, b;
};

inline constexpr Int64Case kInt64Cases[] = {
    {0, 1},
    {1, 1},
    {10, 3},
    {0xFFFFFFFFu, 7},
    {0x100000000u, 10},
    {0xFFFFFFFFFFFFFFFFu, 10},
    {0xFFFFFFFFFFFFFFFFu, 0xFFFFFFFFu},
    {0xFFFFFFFFFFFFFFFFu, 0x100000001u},
    {0x123456789ABCDEF0u, 0x1234},
    {0x123456789ABCDEF0u, 0x123456789u},
    {0x8000000000000000u, 0x7FFFFFFFFFFFFFFFu},
    {0x7FFFFFFFFFFFFFFFu, 0x8000000000000000u},
    {5, 0x100000000u},
    {0xFFFFFFFFFFFFFFF9u, 2},  // -7 / 2
    {7, 0xFFFFFFFFFFFFFFFEu},  // 7 / -2
    {0xFFFFFFFFFFFFFFF9u, 0xFFFFFFFFFFFFFFFEu},
    {0x8000000000000001u, 3},
    {0xFFFFFFFF00000000u, 0xFFFFFFFF00000000u},
    {0x00000001F0000000u, 0x00000001F0000001u},
};
