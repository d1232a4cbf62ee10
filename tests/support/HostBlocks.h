#pragma once

#include <algorithm>
#include <vector>

// The block lengths a host might play a render of `total` samples in: all of `length` samples (the
// last one shorter), or, for a length of 0, lengths that change from block to block, from 1 sample
// to 8192.
namespace host_blocks
{
inline constexpr int changing = 0;

inline std::vector<int> of(int length, int total)
{
    static const int pattern[] = { 1, 7, 64, 512, 3, 2048, 100, 8192, 31, 33, 256, 17 };
    std::vector<int> blocks;
    for (int done = 0, k = 0; done < total; ++k)
    {
        const int n = std::min(length != changing ? length : pattern[k % 12], total - done);
        blocks.push_back(n);
        done += n;
    }
    return blocks;
}
} // namespace host_blocks
