#pragma once

#include "engine/DiodeLadderFilter.h"

// Runs four filters (the voice's two stereo pairs) side by side in one pass. Each filter's
// result is the same as its own processSample would give.
namespace DiodeLadderFilterBank
{
    // in and out hold one sample per filter, in the order a, b, c, d.
    void process(DiodeLadderFilter& a, DiodeLadderFilter& b, DiodeLadderFilter& c, DiodeLadderFilter& d,
                 const float* in, float* out) noexcept;
}
