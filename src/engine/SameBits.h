#pragma once

#include <cstdint>
#include <cstring>

// Whether two floats are the same bits: a NaN matches itself and 0 does not match -0. For the
// memos that let a setting stand while its value repeats exactly, whatever the value.
inline bool sameBits(float a, float b) noexcept
{
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof a);
    std::memcpy(&y, &b, sizeof b);
    return x == y;
}
