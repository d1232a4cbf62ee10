#pragma once

#include "engine/OnePoleSkip.h"
#include "engine/VoiceChain.h"

// A silent voice in closed form. When every envelope is at rest, no glide runs and both ladders
// are at rest, every sample is exactly 0 until the next note, and only slow states still move:
// the oscillators' phases and delay-line writes, the smoothers, the cutoff smoothing and drift,
// the limiters' gains and the level followers. skip() moves them over a whole stretch in one go,
// to where the per-sample chain would leave them (the draws, the envelopes and the limiters
// exactly; phases, smoothers, cutoff and drift smoothing and followers up to rounding).
// Audio thread only; nothing allocates.
namespace SilentStretch
{
using VoiceChain::Memo;
using VoiceChain::Meters;
using VoiceChain::Parts;

// The targets each filter pair's cutoff smoother gives over the stretch.
struct Ramps
{
    OnePoleSkip::Ramp filterA, filterB;
};

// True when the voice is silent and its cutoffs stay where the cutoff law is a straight line
// (20..18000 Hz) over the smoothers' ramps; fills the ramps.
bool isSilent(const Voice& v, const Parts& parts, Ramps& ramps) noexcept;

// The stretch from .. to - 1 in one go: the samples written as 0, the states moved on.
void skip(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
          const Ramps& ramps, const Meters& meters, Memo& memo) noexcept;
} // namespace SilentStretch
