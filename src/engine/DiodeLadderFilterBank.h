#pragma once

#include "engine/DiodeLadderFilter.h"
#include "engine/DiodeLadderKernel.h"

#include <cstring>

// Runs four filters (the voice's two stereo pairs) side by side. Each filter's result is bit for
// bit what its own processSample would give.
//
// For a run of samples the four filters are loaded into Columns, one field per vector and one
// filter per lane, processed sample after sample from there, and stored back once at the end:
// the ladder's state stays in registers between samples instead of being turned around through
// memory twice per sample.
namespace DiodeLadderFilterBank
{
using DiodeLadderKernel::Float4;

struct Columns
{
    DiodeLadderKernel::Lanes<Float4> stages;
    Float4 cutoff, targetCutoff, cutoffCoef;
    Float4 drift, driftTarget, driftCoef;
    Float4 rate, maxCutoff;
    Float4 resonance, termsResonance;
    DiodeLadderKernel::ResonanceTerms<Float4> terms;
    uint32_t rngState[4];
    int32_t driftCounter[4];
    int32_t driftPeriod[4];
    // The voice's four filters count down together: then lane 0's counter stands for all four.
    bool sharedCounter;
};

namespace detail
{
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

inline bool anyLaneDiffers(Float4 a, Float4 b) noexcept
{
    return DiodeLadderKernel::anyLane(a != b);
}
} // namespace detail

inline Columns load(const DiodeLadderFilter& a, const DiodeLadderFilter& b, const DiodeLadderFilter& c,
                    const DiodeLadderFilter& d) noexcept
{
    using namespace detail;
    const DiodeLadderFilter* const f[4] = { &a, &b, &c, &d };
    Columns k;
    k.stages = { loadRow(a.stage), loadRow(b.stage), loadRow(c.stage), loadRow(d.stage) };
    transpose(k.stages.s1, k.stages.s2, k.stages.s3, k.stages.s4);
    k.terms = { loadRow(a.resonanceTerms),     loadRow(b.resonanceTerms),     loadRow(c.resonanceTerms),
                loadRow(d.resonanceTerms),     loadRow(a.resonanceTerms + 4), loadRow(b.resonanceTerms + 4),
                loadRow(c.resonanceTerms + 4), loadRow(d.resonanceTerms + 4) };
    transpose(k.terms.inputGain, k.terms.feedbackBias, k.terms.outputBiasTanh, k.terms.outputLevel);
    transpose(k.terms.stageBias, k.terms.stageBiasP, k.terms.stageBiasQ, k.terms.outputGain);
    for (int i = 0; i < 4; ++i)
    {
        const DiodeLadderFilter& x = *f[i];
        k.cutoff[i] = x.cutoff;
        k.targetCutoff[i] = x.targetCutoff;
        k.cutoffCoef[i] = x.cutoffCoef;
        k.drift[i] = x.drift;
        k.driftTarget[i] = x.driftTarget;
        k.driftCoef[i] = x.driftCoef;
        k.rate[i] = static_cast<float>(x.sampleRate());
        k.maxCutoff[i] = DiodeLadderFilter::maxCutoffFor(x.sampleRate());
        k.resonance[i] = x.resonance;
        k.termsResonance[i] = x.termsResonance;
        k.rngState[i] = x.rngState;
        k.driftCounter[i] = x.driftCounter;
        k.driftPeriod[i] = x.driftPeriod;
    }
    k.sharedCounter = true;
    for (int i = 1; i < 4; ++i)
        k.sharedCounter =
            k.sharedCounter && k.driftCounter[i] == k.driftCounter[0] && k.driftPeriod[i] == k.driftPeriod[0];
    return k;
}

inline void store(const Columns& k, DiodeLadderFilter& a, DiodeLadderFilter& b, DiodeLadderFilter& c,
                  DiodeLadderFilter& d) noexcept
{
    using namespace detail;
    DiodeLadderFilter* const f[4] = { &a, &b, &c, &d };
    Float4 r0 = k.stages.s1, r1 = k.stages.s2, r2 = k.stages.s3, r3 = k.stages.s4;
    transpose(r0, r1, r2, r3);
    storeRow(a.stage, r0);
    storeRow(b.stage, r1);
    storeRow(c.stage, r2);
    storeRow(d.stage, r3);
    Float4 t0 = k.terms.inputGain, t1 = k.terms.feedbackBias, t2 = k.terms.outputBiasTanh,
           t3 = k.terms.outputLevel;
    transpose(t0, t1, t2, t3);
    storeRow(a.resonanceTerms, t0);
    storeRow(b.resonanceTerms, t1);
    storeRow(c.resonanceTerms, t2);
    storeRow(d.resonanceTerms, t3);
    Float4 t4 = k.terms.stageBias, t5 = k.terms.stageBiasP, t6 = k.terms.stageBiasQ, t7 = k.terms.outputGain;
    transpose(t4, t5, t6, t7);
    storeRow(a.resonanceTerms + 4, t4);
    storeRow(b.resonanceTerms + 4, t5);
    storeRow(c.resonanceTerms + 4, t6);
    storeRow(d.resonanceTerms + 4, t7);
    for (int i = 0; i < 4; ++i)
    {
        DiodeLadderFilter& x = *f[i];
        x.cutoff = k.cutoff[i];
        x.targetCutoff = k.targetCutoff[i];
        x.drift = k.drift[i];
        x.driftTarget = k.driftTarget[i];
        x.resonance = k.resonance[i];
        x.termsResonance = k.termsResonance[i];
        x.rngState = k.rngState[i];
        x.driftCounter = k.driftCounter[k.sharedCounter ? 0 : i];
    }
}

// advanceCutoff of each filter, lane by lane the same single-precision steps.
__attribute__((always_inline)) inline Float4 advanceCutoff(Columns& k) noexcept
{
    using namespace DiodeLadderKernel;
    k.cutoff = k.cutoff + (k.targetCutoff - k.cutoff) * k.cutoffCoef;
    if (k.sharedCounter)
    {
        if (k.driftCounter[0]-- < 2)
        {
            k.driftCounter[0] = k.driftPeriod[0];
            for (int i = 0; i < 4; ++i)
                k.driftTarget[i] = DiodeLadderFilter::nextDriftTarget(k.rngState[i]);
        }
    }
    else
    {
        for (int i = 0; i < 4; ++i)
            if (k.driftCounter[i]-- < 2)
            {
                k.driftCounter[i] = k.driftPeriod[i];
                k.driftTarget[i] = DiodeLadderFilter::nextDriftTarget(k.rngState[i]);
            }
    }
    k.drift = k.drift + (k.driftTarget - k.drift) * k.driftCoef;
    const Float4 fc = k.cutoff * (splat(1.0f, k.drift) + splat(0.03f, k.drift) * k.drift);
    // maxOf(20, fc) is fc < 20 ? 20 : fc, NaN included; minOf(fc, limit) is fc < limit ? fc : limit.
    return minOf(maxOf(splat(20.0f, fc), fc), k.maxCutoff);
}

// What one sample of the four filters needs besides their stages and input.
struct SampleCoefficients
{
    DiodeLadderKernel::StepCoefficients<Float4> step;
    DiodeLadderKernel::OutputTerms<Float4> output;
};

// The part of a sample that does not wait for the stages: sets the sample's target cutoff and
// resonance, moves the cutoff smoothing and the drift on by one sample and works out the
// coefficients. A caller may run it ahead of the stages, sample by sample in the same order.
__attribute__((always_inline)) inline SampleCoefficients prepareSample(Columns& k, Float4 targetCutoff,
                                                                       Float4 resonance) noexcept
{
    using namespace DiodeLadderKernel;
    k.targetCutoff = targetCutoff;
    k.resonance = resonance;
    const Float4 fc = advanceCutoff(k);
    if (detail::anyLaneDiffers(k.resonance, k.termsResonance))
    {
        k.terms = termsFor(k.resonance);
        k.termsResonance = k.resonance;
    }
    return { coefficientsFor(fc, k.resonance, k.rate, k.terms), outputTermsFor(k.resonance, k.terms) };
}

// The stages of one sample, whose coefficients prepareSample gave: the last stages' values,
// before the output saturation.
__attribute__((always_inline)) inline Float4 stages(Columns& k, Float4 in,
                                                    const SampleCoefficients& c) noexcept
{
    return DiodeLadderKernel::stages(k.stages, in, c.step);
}

// The output saturation of what stages() returned.
__attribute__((always_inline)) inline Float4 output(Float4 lastStages, const SampleCoefficients& c) noexcept
{
    return DiodeLadderKernel::output(lastStages, c.output);
}

// One sample of the four filters: in and the result hold one sample per filter.
__attribute__((always_inline)) inline Float4 process(Columns& k, Float4 in) noexcept
{
    const SampleCoefficients c = prepareSample(k, k.targetCutoff, k.resonance);
    return output(stages(k, in, c), c);
}

// One sample of four separate filters, in and out in the order a, b, c, d.
inline void process(DiodeLadderFilter& a, DiodeLadderFilter& b, DiodeLadderFilter& c, DiodeLadderFilter& d,
                    const float* in, float* out) noexcept
{
    Columns k = load(a, b, c, d);
    const Float4 y = process(k, Float4 { in[0], in[1], in[2], in[3] });
    store(k, a, b, c, d);
    for (int i = 0; i < 4; ++i)
        out[i] = y[i];
}
} // namespace DiodeLadderFilterBank
