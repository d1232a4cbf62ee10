/*
 * Steps four filters by one sample together. Each filter's cutoff and drift advance on their own,
 * and its resonance terms are refreshed if stale. Its stages and terms are loaded as rows and
 * transposed into one vector per field. DiodeLadderKernel::step then runs the four lanes. The
 * stages are transposed back into rows, the per-lane gains are copied into each filter and the
 * outputs are stored in the order a, b, c, d.
 */
#include "engine/DiodeLadderFilterBank.h"

#include "engine/DiodeLadderKernel.h"

#include <cstring>

namespace
{
using DiodeLadderKernel::Float4;

// Rows of four floats (one per filter) to columns (one per field), and back: the transpose
// is its own inverse.
void transpose(Float4& r0, Float4& r1, Float4& r2, Float4& r3) noexcept
{
#if defined(__SSE__)
    // The SSE macro transposes in registers; the fallback builds the same four vectors lane by
    // lane.
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
#else
    const Float4 a = r0, b = r1, c = r2, d = r3;
    r0 = Float4 { a[0], b[0], c[0], d[0] };
    r1 = Float4 { a[1], b[1], c[1], d[1] };
    r2 = Float4 { a[2], b[2], c[2], d[2] };
    r3 = Float4 { a[3], b[3], c[3], d[3] };
#endif
}

Float4 loadRow(const float* p) noexcept
{
    Float4 v;
    // memcpy places no alignment demand on the float array.
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void storeRow(float* p, Float4 v) noexcept
{
    std::memcpy(p, &v, sizeof(v));
}
} // namespace

void DiodeLadderFilterBank::process(DiodeLadderFilter& a, DiodeLadderFilter& b, DiodeLadderFilter& c,
                                    DiodeLadderFilter& d, const float* in, float* out) noexcept
{
    using namespace DiodeLadderKernel;
    DiodeLadderFilter* const f[4] = { &a, &b, &c, &d };

    float fc[4], rate[4], res[4];
    for (int i = 0; i < 4; ++i)
    {
        // Each filter's drift counts down and draws by its own counter.
        fc[i] = f[i]->advanceCutoff();
        rate[i] = static_cast<float>(f[i]->sampleRate);
        res[i] = f[i]->resonance;
        // Stale terms are refreshed before they are loaded below.
        if (res[i] != f[i]->termsResonance)
            f[i]->refreshResonanceTerms();
    }

    Lanes<Float4> lanes { loadRow(a.stage), loadRow(b.stage), loadRow(c.stage), loadRow(d.stage) };
    // After the transpose, lanes.s1 holds stage[0] of a, b, c and d, and likewise for the others.
    transpose(lanes.s1, lanes.s2, lanes.s3, lanes.s4);

    ResonanceTerms<Float4> terms { loadRow(a.resonanceTerms), loadRow(b.resonanceTerms),
                                   loadRow(c.resonanceTerms), loadRow(d.resonanceTerms) };
    transpose(terms.stageBiasTanh, terms.feedbackBiasTanh, terms.outputBiasTanh, terms.outputLevel);

    StepGains<Float4> gains {};
    const Float4 y = step(lanes, loadRow(in), Float4 { fc[0], fc[1], fc[2], fc[3] },
                          Float4 { res[0], res[1], res[2], res[3] },
                          Float4 { rate[0], rate[1], rate[2], rate[3] }, terms, gains);

    // The transpose is its own inverse, so this turns the vectors back into one row per filter.
    transpose(lanes.s1, lanes.s2, lanes.s3, lanes.s4);
    storeRow(a.stage, lanes.s1);
    storeRow(b.stage, lanes.s2);
    storeRow(c.stage, lanes.s3);
    storeRow(d.stage, lanes.s4);

    for (int i = 0; i < 4; ++i)
    {
        // Lane i of each reported gain belongs to filter i.
        f[i]->stageGain = gains.stageGain[i];
        f[i]->feedback = gains.feedback[i];
        f[i]->inputGain = gains.inputGain[i];
    }
    // The outputs go out in the order a, b, c, d.
    storeRow(out, y);
}
