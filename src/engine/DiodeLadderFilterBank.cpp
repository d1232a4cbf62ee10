#include "engine/DiodeLadderFilterBank.h"

void DiodeLadderFilterBank::process(DiodeLadderFilter& a, DiodeLadderFilter& b, DiodeLadderFilter& c,
                                    DiodeLadderFilter& d, const float* in, float* out) noexcept
{
    out[0] = a.processSample(in[0]);
    out[1] = b.processSample(in[1]);
    out[2] = c.processSample(in[2]);
    out[3] = d.processSample(in[3]);
}
