#pragma once

#include "engine/DiodeLadderFilter.h"
#include "engine/DiodeLadderKernel.h"

#include <cstring>

// Runs four filters (the voice's two stereo pairs) side by side in one pass. Each filter's
// result is bit for bit what its own processSample would give. Inline so that the inputs and
// outputs stay in registers: going through memory in the middle of the ladder's chain of
// dependent operations would lengthen it.
namespace DiodeLadderFilterBank
{
namespace detail
{
using DiodeLadderKernel::Float4;

// Rows of four floats (one per filter) to columns (one per field), and back.
inline void transpose(Float4& r0, Float4& r1, Float4& r2, Float4& r3) noexcept
{
#if defined(__SSE__)
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
#else
    const Float4 a = r0, b = r1, c = r2, d = r3;
    r0 = Float4 { a[0], b[0], c[0], d[0] };
    r1 = Float4 { a[1], b[1], c[1], d[1] };
    r2 = Float4 { a[2], b[2], c[2], d[2] };
    r3 = Float4 { a[3], b[3], c[3], d[3] };
#endif
}

inline Float4 loadRow(const float* p) noexcept
{
    Float4 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

inline void storeRow(float* p, Float4 v) noexcept
{
    std::memcpy(p, &v, sizeof(v));
}
} // namespace detail

// in and out hold one sample per filter, in the order a, b, c, d. Forced inline: left to itself
// the compiler calls it out of line from the voice's chain, through memory.
__attribute__((always_inline)) inline void process(DiodeLadderFilter& a, DiodeLadderFilter& b,
                                                   DiodeLadderFilter& c, DiodeLadderFilter& d,
                                                   const float* in, float* out) noexcept
{
    using namespace DiodeLadderKernel;
    using namespace detail;
    DiodeLadderFilter* const f[4] = { &a, &b, &c, &d };

    float fc[4], rate[4], res[4];
    bool resonanceMoved = false;
    for (int i = 0; i < 4; ++i)
    {
        fc[i] = f[i]->advanceCutoff();
        rate[i] = static_cast<float>(f[i]->sampleRate);
        res[i] = f[i]->resonance;
        resonanceMoved = resonanceMoved || res[i] != f[i]->termsResonance;
    }
    const Float4 r { res[0], res[1], res[2], res[3] };

    ResonanceTerms<Float4> terms;
    if (resonanceMoved)
    {
        // Worked out for all four at once and used from registers: reloading rows just
        // stored would stall the start of the chain.
        terms = termsFor(r);
        Float4 r0 = terms.inputGain, r1 = terms.feedbackBias, r2 = terms.outputBiasTanh,
               r3 = terms.outputLevel;
        transpose(r0, r1, r2, r3);
        storeRow(a.resonanceTerms, r0);
        storeRow(b.resonanceTerms, r1);
        storeRow(c.resonanceTerms, r2);
        storeRow(d.resonanceTerms, r3);
        Float4 r4 = terms.stageBias, r5 = terms.stageBiasP, r6 = terms.stageBiasQ, r7 = terms.outputGain;
        transpose(r4, r5, r6, r7);
        storeRow(a.resonanceTerms + 4, r4);
        storeRow(b.resonanceTerms + 4, r5);
        storeRow(c.resonanceTerms + 4, r6);
        storeRow(d.resonanceTerms + 4, r7);
        for (int i = 0; i < 4; ++i)
            f[i]->termsResonance = res[i];
    }
    else
    {
        terms = { loadRow(a.resonanceTerms),     loadRow(b.resonanceTerms),     loadRow(c.resonanceTerms),
                  loadRow(d.resonanceTerms),     loadRow(a.resonanceTerms + 4), loadRow(b.resonanceTerms + 4),
                  loadRow(c.resonanceTerms + 4), loadRow(d.resonanceTerms + 4) };
        transpose(terms.inputGain, terms.feedbackBias, terms.outputBiasTanh, terms.outputLevel);
        transpose(terms.stageBias, terms.stageBiasP, terms.stageBiasQ, terms.outputGain);
    }

    Lanes<Float4> lanes { loadRow(a.stage), loadRow(b.stage), loadRow(c.stage), loadRow(d.stage) };
    transpose(lanes.s1, lanes.s2, lanes.s3, lanes.s4);

    const Float4 y = step(lanes, Float4 { in[0], in[1], in[2], in[3] }, Float4 { fc[0], fc[1], fc[2], fc[3] },
                          r, Float4 { rate[0], rate[1], rate[2], rate[3] }, terms);

    transpose(lanes.s1, lanes.s2, lanes.s3, lanes.s4);
    storeRow(a.stage, lanes.s1);
    storeRow(b.stage, lanes.s2);
    storeRow(c.stage, lanes.s3);
    storeRow(d.stage, lanes.s4);

    for (int i = 0; i < 4; ++i)
        out[i] = y[i];
}
} // namespace DiodeLadderFilterBank
