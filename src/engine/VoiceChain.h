#pragma once

// The voice's per-sample signal chain: oscillators, envelopes, panning into the filter buses,
// the two filter pairs and their drive, the limiters and the level meters. It works on a Voice
// and two limiters only, so it can be tested without the processor. The small steps are inline
// (and the chain itself forced inline) so that they all fold into the caller's per-sample loop.

#include "engine/DiodeLadderFilterBank.h"
#include "engine/DiodeLadderKernel.h"
#include "engine/SimpleLimiter.h"
#include "engine/Voice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace VoiceChain
{
using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

constexpr float pi = 3.14159265358979323846f;

// The limiters' largest reduction in dB for the lowest gain they reached.
float gainReductionDb(float gain) noexcept;

// Values that depend only on slowly changing inputs, remembered by their exact input so that a
// repeat costs a comparison and gives the very same result.
struct Memo
{
    static constexpr float none = std::numeric_limits<float>::quiet_NaN();

    struct Pan
    {
        float pan = none, left = 0.0f, right = 0.0f;
    };
    struct Exp2
    {
        float exponent = none, value = 1.0f;
    };
    struct Drive
    {
        float gain = none, bias = 0.0f, tanhBias = 0.0f, makeUp = 1.0f;
    };

    Pan osc1Pan, osc2Pan, subPan;
    Exp2 osc1Detune, osc2Detune;
    Drive driveA, driveB;
};

inline const Memo::Pan& panGains(Memo::Pan& memo, float pan) noexcept
{
    if (!(pan == memo.pan))
    {
        const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * pi / 4.0f;
        memo = { pan, std::cos(angle), std::sin(angle) };
    }
    return memo;
}

inline float detuneRatio(Memo::Exp2& memo, float semitones) noexcept
{
    const float exponent = semitones / 12.0f;
    if (!(exponent == memo.exponent))
        memo = { exponent, std::exp2(exponent) };
    return memo.value;
}

inline const Memo::Drive& driveTerms(Memo::Drive& memo, float d) noexcept
{
    if (!(d == memo.gain))
    {
        const float b = 0.02f * (d - 1.0f);
        // The same tanh as the per-sample one below, so that silence still drives to exactly 0.
        memo = { d, b, DiodeLadderKernel::tanh(b), 0.5f / d + 0.5f };
    }
    return memo;
}

// The four filter outputs driven at once, A's pair by a and B's by b. The ladder's own tanh,
// lane by lane the same single-precision steps as the scalar one, and a few ulp from the
// library's at a fraction of its cost.
inline void drive(const float* y, const Memo::Drive& a, const Memo::Drive& b, float* out) noexcept
{
    using DiodeLadderKernel::Float4;
    const Float4 in { y[0], y[1], y[2], y[3] };
    const Float4 gain { a.gain, a.gain, b.gain, b.gain };
    const Float4 bias { a.bias, a.bias, b.bias, b.bias };
    const Float4 tanhBias { a.tanhBias, a.tanhBias, b.tanhBias, b.tanhBias };
    const Float4 makeUp { a.makeUp, a.makeUp, b.makeUp, b.makeUp };
    const Float4 driven = (DiodeLadderKernel::tanh(in * gain + bias) - tanhBias) * makeUp;
    for (int i = 0; i < 4; ++i)
        out[i] = driven[i];
}

inline void followLevel(float& follower, float x, std::atomic<float>& published) noexcept
{
    follower += (x - follower) * (x > follower ? 0.35f : 0.0006f);
    // Stored every sample: the widgets need no ordering, and a full fence here costs measurably.
    published.store(follower, std::memory_order_relaxed);
}

struct StereoBus
{
    float left = 0.0f;
    float right = 0.0f;
};

inline void panInto(StereoBus& a, StereoBus& b, StereoBus& dry, int route, const Memo::Pan& gains,
                    float s) noexcept
{
    StereoBus& bus = route == 1 ? a : (route == 2 ? b : dry);
    bus.left += gains.left * s;
    bus.right += gains.right * s;
}

inline float filterCutoff(float envelope, float envMod, float base) noexcept
{
    const float cutoff = envelope * envMod * 14000.0f + base;
    return cutoff < 20.0f ? 20.0f : std::min(cutoff, 18000.0f);
}

// One main oscillator through its delay line and then its envelope: the envelope follows the
// delay, so a delayed oscillator moves against its envelope. A switched-off oscillator still
// feeds silence through its delay so that the line empties.
inline float delayedOscillatorSample(Oscillator& osc, LatencyLine& delay, DecayEnvelope& env, bool enabled,
                                     float level, float frequency) noexcept
{
    osc.frequency = frequency;
    float s = 0.0f;
    if (enabled)
        s = osc.renderNextSample() * level;
    s = delay.process(s);
    return s * env.tick();
}

// Both filters of a stereo pair follow one envelope, cutoff and resonance.
inline void steerFilterPair(DiodeLadderFilter& left, DiodeLadderFilter& right, float envelope, float envMod,
                            float baseCutoff, float resonance) noexcept
{
    const float cutoff = filterCutoff(envelope, envMod, baseCutoff);
    const float clampedResonance = std::clamp(resonance, 0.0f, 1.0f);
    left.targetCutoff = cutoff;
    left.resonance = clampedResonance;
    right.targetCutoff = cutoff;
    right.resonance = clampedResonance;
}

// Renders one stereo output sample through the whole voice and writes it to every channel.
// Forced inline so that the whole chain stays in the caller's per-sample loop.
__attribute__((always_inline)) inline void writeDeclickedLimitedSample(
    Voice& v, SimpleLimiter& limiterLeft, SimpleLimiter& limiterRight, Smoother& filterACutoff,
    Smoother& filterAResonance, Smoother& filterADrive, Smoother& filterBCutoff, Smoother& filterBResonance,
    Smoother& filterBDrive, Smoother& subPan, Smoother& volume, Smoother& osc1Pan, Smoother& osc2Pan,
    std::atomic<float>& osc1Level, std::atomic<float>& osc2Level, std::atomic<float>& subLevel,
    std::atomic<float>& masterLevel, float& osc1Follower, float& osc2Follower, float& subFollower,
    float& masterFollower, juce::AudioBuffer<float>& buffer, int sampleIndex, float& peakBefore,
    float& peakAfter, float& lowestGain, Memo& memo)
{
    v.filterACutoff = filterACutoff.getNextValue();
    v.filterAResonance = filterAResonance.getNextValue();
    v.filterADriveGain = 1.0f + 11.0f * filterADrive.getNextValue();
    v.filterBCutoff = filterBCutoff.getNextValue();
    v.filterBResonance = filterBResonance.getNextValue();
    v.filterBDriveGain = 1.0f + 11.0f * filterBDrive.getNextValue();
    v.subPan = subPan.getNextValue();
    const float vol = volume.getNextValue();
    v.osc1Pan = osc1Pan.getNextValue();
    v.osc2Pan = osc2Pan.getNextValue();

    v.advanceGlide();

    const float s1 = delayedOscillatorSample(v.osc1, v.osc1Delay, v.osc1Env, v.osc1Enabled, v.osc1Level,
                                             detuneRatio(memo.osc1Detune, v.osc1Detune) * v.currentFreq);
    const float s2 = delayedOscillatorSample(v.osc2, v.osc2Delay, v.osc2Env, v.osc2Enabled, v.osc2Level,
                                             detuneRatio(memo.osc2Detune, v.osc2Detune) * v.currentFreq);

    float s3 = 0.0f;
    if (v.subEnabled)
    {
        v.sub.frequency = std::ldexp(v.currentFreq, v.subOctaveShift);
        s3 = v.sub.renderNextSample() * v.subLevel * v.subEnv.tick();
    }
    else
    {
        v.subEnv.tick();
    }

    v.lastOsc1Sample = s1;
    v.lastOsc2Sample = s2;
    v.lastSubSample = s3;

    StereoBus busA, busB, dry;
    panInto(busA, busB, dry, v.osc1Route, panGains(memo.osc1Pan, v.osc1Pan), s1);
    panInto(busA, busB, dry, v.osc2Route, panGains(memo.osc2Pan, v.osc2Pan), s2);
    panInto(busA, busB, dry, v.subRoute, panGains(memo.subPan, v.subPan), s3);

    steerFilterPair(v.filterALeft, v.filterARight, v.filterAEnv.tick(), v.filterAEnvMod, v.filterACutoff,
                    v.filterAResonance);
    steerFilterPair(v.filterBLeft, v.filterBRight, v.filterBEnv.tick(), v.filterBEnvMod, v.filterBCutoff,
                    v.filterBResonance);

    // Both pairs run every sample, routed or not, so they drift together.
    const float filterIn[4] = { busA.left, busA.right, busB.left, busB.right };
    float filterOut[4];
    DiodeLadderFilterBank::process(v.filterALeft, v.filterARight, v.filterBLeft, v.filterBRight, filterIn,
                                   filterOut);

    const float eAmp = v.ampEnv.tick();

    const auto& driveA = driveTerms(memo.driveA, v.filterADriveGain);
    const auto& driveB = driveTerms(memo.driveB, v.filterBDriveGain);
    float driven[4];
    drive(filterOut, driveA, driveB, driven);
    const float aL = driven[0];
    const float aR = driven[1];
    const float bL = driven[2];
    const float bR = driven[3];

    const float accentGain = 0.7f + (v.accent ? 0.3f * v.accentAmount : 0.0f);
    float left = vol * (accentGain * (eAmp * ((aL + bL) + dry.left)));
    float right = vol * (accentGain * (eAmp * ((aR + bR) + dry.right)));

    peakBefore = std::max({ peakBefore, std::abs(left), std::abs(right) });

    followLevel(osc1Follower, std::abs(v.lastOsc1Sample), osc1Level);
    followLevel(osc2Follower, std::abs(v.lastOsc2Sample), osc2Level);
    followLevel(subFollower, std::abs(v.lastSubSample), subLevel);

    left = limiterLeft.process(left);
    right = limiterRight.process(right);

    peakAfter = std::max({ peakAfter, std::abs(left), std::abs(right) });
    // The reduction in dB falls as the gain rises, so the block's largest one is that of its
    // lowest gain: one logarithm per block instead of two per sample.
    lowestGain = std::min({ lowestGain, limiterLeft.gain, limiterRight.gain });

    followLevel(masterFollower, std::abs((left + right) * 0.5f), masterLevel);

    const int channels = buffer.getNumChannels();
    if (channels > 0)
        buffer.getWritePointer(0)[sampleIndex] = left;
    if (channels > 1)
        buffer.getWritePointer(1)[sampleIndex] = right;
    for (int ch = 2; ch < channels; ++ch)
        buffer.getWritePointer(ch)[sampleIndex] = (left + right) * 0.5f;
}
} // namespace VoiceChain
