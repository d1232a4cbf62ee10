#pragma once

// The ladder's per-sample arithmetic, written once for a lane type V that is either float (one
// filter) or Float4 (four filters side by side). Every lane operation is the same IEEE single
// operation in both, so a filter gives bit-identical results alone or in the bank.

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace DiodeLadderKernel
{
typedef float Float4 __attribute__((vector_size(16)));

inline float minOf(float a, float b) noexcept
{
    return a < b ? a : b;
}
inline float maxOf(float a, float b) noexcept
{
    return a > b ? a : b;
}

inline Float4 minOf(Float4 a, Float4 b) noexcept
{
#if defined(__SSE__)
    return _mm_min_ps(a, b);
#else
    Float4 r;
    for (int i = 0; i < 4; ++i)
        r[i] = minOf(a[i], b[i]);
    return r;
#endif
}

inline Float4 maxOf(Float4 a, Float4 b) noexcept
{
#if defined(__SSE__)
    return _mm_max_ps(a, b);
#else
    Float4 r;
    for (int i = 0; i < 4; ++i)
        r[i] = maxOf(a[i], b[i]);
    return r;
#endif
}

inline float splat(float v, float) noexcept
{
    return v;
}
inline Float4 splat(float v, Float4) noexcept
{
    return Float4 { v, v, v, v };
}

inline float select(bool useFirst, float first, float second) noexcept
{
    return useFirst ? first : second;
}

inline float absOf(float a) noexcept
{
    return a < 0.0f ? -a : a;
}

inline Float4 absOf(Float4 a) noexcept
{
    return maxOf(a, -a);
}

// Whether any lane of a comparison's mask is set.
template <typename Mask>
inline bool anyLane(Mask mask) noexcept
{
#if defined(__SSE__)
    return _mm_movemask_ps(reinterpret_cast<Float4>(mask)) != 0;
#else
    for (int i = 0; i < 4; ++i)
        if (mask[i] != 0)
            return true;
    return false;
#endif
}

// Lane-wise useFirst ? first : second, the mask being all ones or all zeros per lane.
template <typename Mask>
inline Float4 select(Mask useFirst, Float4 first, Float4 second) noexcept
{
    typedef int Int4 __attribute__((vector_size(16)));
    const auto m = reinterpret_cast<Int4>(useFirst);
    return reinterpret_cast<Float4>((m & reinterpret_cast<Int4>(first))
                                    | (~m & reinterpret_cast<Int4>(second)));
}

// The rational functions below give tanh(a) as a * p / q. The ladder asks for a scaled tanh
// (c * a) * p / q in places, folding a following multiply into the division's operand.
template <typename V>
struct Ratio
{
    V p, q;
};

// For |a| <= 2: the [7/6] Pade approximant, within a few ulp there, and shallow.
template <typename V>
inline Ratio<V> nearZeroRatio(V a) noexcept
{
    const V y = a * a;
    const V y2 = y * y;
    return { (splat(17325.0f, a) * y + splat(135135.0f, a)) + (y + splat(378.0f, a)) * y2,
             (splat(62370.0f, a) * y + splat(135135.0f, a))
                 + (splat(28.0f, a) * y + splat(3150.0f, a)) * y2 };
}

template <typename V>
inline V tanhNearZero(V a) noexcept
{
    const auto r = nearZeroRatio(a);
    return (a * r.p) / r.q;
}

// scale x tanh(a) for |a| <= 2 or |a| <= 7.9.
template <typename V>
inline V scaledTanhNearZero(V a, V scale) noexcept
{
    const auto r = nearZeroRatio(a);
    return ((scale * a) * r.p) / r.q;
}

// For |a| <= 7.9: a minimax-style odd rational function, within a few ulp. scale x a is
// multiplied into the numerator's parts before they are summed, not into the sum: two more
// multiplies, but a shorter chain from a to the division.
template <typename V>
inline V scaledTanhWithinRange(V a, V scale) noexcept
{
    const V y = a * a;
    const V y2 = y * y;
    const V y4 = y2 * y2;
    const V sa = scale * a;
    const V p01 = splat(6.37261928875436e-04f, a) * y + splat(4.89352455891786e-03f, a);
    const V p23 = splat(5.12229709037114e-08f, a) * y + splat(1.48572235717979e-05f, a);
    const V p45 = splat(2.00018790482477e-13f, a) * y + splat(-8.60467152213735e-11f, a);
    const V p6 = splat(-2.76076847742355e-16f, a);
    const V n = (sa * p01 + (sa * y2) * p23) + (sa * y4) * (p45 + p6 * y2);
    const V q = (splat(2.26843463243900e-03f, a) * y + splat(4.89352518554385e-03f, a))
                + (splat(1.19825839466702e-06f, a) * y + splat(1.18534705686654e-04f, a)) * y2;
    return n / q;
}

template <typename V>
inline V tanhWithinRange(V a) noexcept
{
    return scaledTanhWithinRange(a, splat(1.0f, a));
}

// scale x tanh(a) for any argument: the near-zero form up to 2, above that the wide-range one,
// and beyond 7.9, where tanh is 1 to float precision, that form's value at 7.9 with a's sign
// (a NaN counts as above). Choosing the saturated value after the fact rather than clamping the
// argument first keeps the clamp out of the ladder's chain of dependent operations.
template <typename V>
inline V scaledTanh(V a, V scale) noexcept
{
    const V limit = splat(7.90531110763549805f, a);
    const V saturated = scale * tanhWithinRange(limit); // a constant times scale
    const V magnitude = absOf(a);
    const V outside = select(a < splat(0.0f, a), -saturated, saturated);
    const V others = select(magnitude < splat(2.0f, a), scaledTanhNearZero(a, scale), outside);
    // The wide form, the last to be ready, is chosen in one step at the end.
    return select(splat(2.0f, a) <= magnitude && magnitude <= limit, scaledTanhWithinRange(a, scale), others);
}

template <typename V>
inline V tanh(V a) noexcept
{
    return scaledTanh(a, splat(1.0f, a));
}

// tan(w) / (1 + tan(w)) for 0 <= w <= 0.45 pi, through t = tan(w / 2): 2t / (1 + 2t - t^2).
// Unlike tan(w) itself this stays well conditioned towards the top of the range.
template <typename V>
inline V stageGainFor(V w) noexcept
{
    const V h = w * splat(0.5f, w);
    const V z = h * h;
    const V z2 = z * z;
    const V poly = ((splat(9.38540185543e-3f, w) * z + splat(3.11992232697e-3f, w)) * z2
                    + (splat(2.44301354525e-2f, w) * z + splat(5.34112807005e-2f, w)))
                       * z2
                   + (splat(1.33387994085e-1f, w) * z + splat(3.33331568548e-1f, w));
    const V t = poly * z * h + h;
    const V twoT = t + t;
    return twoT / ((splat(1.0f, w) + twoT) - t * t);
}

template <typename V>
struct Lanes
{
    V s1, s2, s3, s4;
};

// Resonance-dependent terms, refreshed only when the resonance changes.
template <typename V>
struct ResonanceTerms
{
    V inputGain;
    V feedbackBias; // inputGain x tanh(feedback bias)
    V outputBiasTanh;
    V outputLevel;
    V stageBias;  // the stage bias sb, and the near-zero tanh's numerator and denominator
    V stageBiasP; // at sb, so that the per-sample G tanh(sb) is a multiply and a division
    V stageBiasQ;
    V outputGain;
};

// What one sample's stages need besides their state and input, for an effective cutoff fc
// (already smoothed, drifted and limited) and a resonance r: none of it waits for the ladder, so
// a caller may work it out ahead of the stages.
template <typename V>
struct StepCoefficients
{
    V g;         // the stage gain G
    V keep;      // 1 - G
    V stageBias; // G tanh(sb), as the stages work it out
    V feedback;  // the feedback's gain k and its offset fb
    V feedbackOffset;
    V inputGain;
    V feedbackBias;
    V sb;
};

// What the output saturation needs at a resonance r.
template <typename V>
struct OutputTerms
{
    V gain, offset, offsetTanh, level;
};

template <typename V>
inline StepCoefficients<V> coefficientsFor(V fc, V r, V rate, const ResonanceTerms<V>& terms) noexcept
{
    const V one = splat(1.0f, fc);
    const V g = stageGainFor(splat(3.14159265358979323846f, fc) * fc / rate);
    const V t = maxOf(minOf((fc - splat(100.0f, fc)) / splat(3900.0f, fc), one), splat(0.0f, fc));
    const V comp = splat(1.18f, fc) - splat(0.3f, fc) * t;
    const V sb = terms.stageBias;
    return { g,
             one - g,
             ((g * sb) * terms.stageBiasP) / terms.stageBiasQ,
             splat(4.2f, fc) * r * comp,
             splat(0.22f, fc) * r,
             terms.inputGain,
             terms.feedbackBias,
             sb };
}

template <typename V>
inline OutputTerms<V> outputTermsFor(V r, const ResonanceTerms<V>& terms) noexcept
{
    return { terms.outputGain, splat(0.13f, r) * r, terms.outputBiasTanh, terms.outputLevel };
}

// The four stages for one sample; returns the last stage's new value.
// Each stage s += (tanh(v + sb) - tanh(sb) - s) * G is evaluated as
// s' = s * (1 - G) + (G tanh(v + sb) - G tanh(sb)), whose first half does not wait for the
// chain of tanh, and whose G is folded into the tanh's division; likewise the input gain into
// the feedback's. Between one stage's division and the next stage's polynomial there is then
// only a subtract and an add. The results agree to rounding, and as both tanh of a difference
// are worked out the same way, silence still gives exactly zero.
// Each stage mixes its old value with a tanh less a small bias, so the stages stay within about
// +-1.08: stages two to four take the near-zero tanh, the feedback (|k s4 + fb| < 5.5) and the
// output the unclamped wide one; only the first stage, which sees the input, needs the limit.
// The stages' state part of the way through a sample, between stagesFront, stagesMiddle and
// stagesBack.
template <typename V>
struct StagesInFlight
{
    V a2, a3, a4, b2, b3, b4, d;
};

// The feedback and the first stage.
template <typename V>
__attribute__((always_inline)) inline StagesInFlight<V> stagesFront(Lanes<V>& s, V x,
                                                                    const StepCoefficients<V>& c) noexcept
{
    const V keep = c.keep;
    const V sb = c.sb;

    // Work that does not wait for the chain of tanh.
    const V a1 = s.s1 * keep;
    const V a2 = s.s2 * keep;
    const V a3 = s.s3 * keep;
    const V a4 = s.s4 * keep;
    const V b2 = a1 + sb;
    const V b3 = a2 + sb;
    const V b4 = a3 + sb;
    const V b1 = x * c.inputGain + sb; // (x - f) * inputGain + sb with f taken off last

    const V f = scaledTanhWithinRange(c.feedback * s.s4 + c.feedbackOffset, c.inputGain) - c.feedbackBias;
    const V d1 = scaledTanh(b1 - f, c.g) - c.stageBias;
    s.s1 = a1 + d1;
    return { a2, a3, a4, b2, b3, b4, d1 };
}

// The second and third stages.
template <typename V>
__attribute__((always_inline)) inline void stagesMiddle(Lanes<V>& s, StagesInFlight<V>& h,
                                                        const StepCoefficients<V>& c) noexcept
{
    const V d2 = scaledTanhNearZero(h.b2 + h.d, c.g) - c.stageBias;
    const V d3 = scaledTanhNearZero(h.b3 + d2, c.g) - c.stageBias;
    s.s2 = h.a2 + d2;
    s.s3 = h.a3 + d3;
    h.d = d3;
}

// The last stage; returns its new value.
template <typename V>
__attribute__((always_inline)) inline V stagesBack(Lanes<V>& s, const StagesInFlight<V>& h,
                                                   const StepCoefficients<V>& c) noexcept
{
    const V d4 = scaledTanhNearZero(h.b4 + h.d, c.g) - c.stageBias;
    s.s4 = h.a4 + d4;
    return s.s4;
}

template <typename V>
__attribute__((always_inline)) inline V stages(Lanes<V>& s, V x, const StepCoefficients<V>& c) noexcept
{
    auto h = stagesFront(s, x, c);
    stagesMiddle(s, h, c);
    return stagesBack(s, h, c);
}

// The output saturation of the last stage's value.
template <typename V>
inline V output(V s4, const OutputTerms<V>& t) noexcept
{
    const V y = tanhWithinRange(s4 * t.gain + t.offset) - t.offsetTanh;
    return y * t.level;
}

// One whole sample of the ladder for an effective cutoff fc.
template <typename V>
inline V step(Lanes<V>& s, V x, V fc, V r, V rate, const ResonanceTerms<V>& terms) noexcept
{
    return output(stages(s, x, coefficientsFor(fc, r, rate, terms)), outputTermsFor(r, terms));
}

// The terms for a resonance r, in the same single-precision steps for one filter or four.
template <typename V>
inline ResonanceTerms<V> termsFor(V r) noexcept
{
    const V inputGain = splat(1.0f, r) + splat(1.8f, r) * r;
    const V og = splat(1.0f, r) + splat(1.6f, r) * r;
    const V sb = splat(0.16f, r) * r * splat(0.5f, r);
    const auto sbRatio = nearZeroRatio(sb);
    return { inputGain,
             scaledTanhWithinRange(splat(0.22f, r) * r, inputGain),
             tanhWithinRange(splat(0.13f, r) * r),
             splat(0.45f, r) / og + splat(0.55f, r),
             sb,
             sbRatio.p,
             sbRatio.q,
             og };
}
} // namespace DiodeLadderKernel
