#pragma once

#include "engine/OnePoleSkip.h"
#include "engine/VoiceChain.h"

// A quiet voice in closed form. When every envelope is at rest and no glide runs, every sample is
// exactly 0 until the next note (the amp envelope holds the output at 0, the source envelopes the
// filters' inputs), and only some states still move: the oscillators' phases and delay-line
// writes, the smoothers, the filters' cutoff smoothing, drift and stages, the limiters' gains and
// the level followers.
// - silent: the ladders are at rest too, so that they stay there. skip() moves everything over a
//   whole stretch in one go, to where the per-sample chain would leave it (the draws, the
//   envelopes and the limiters exactly; phases, smoothers, cutoff and drift smoothing and
//   followers up to rounding).
// - ringing: a ladder still rings on its own (a resonance high enough keeps it oscillating for
//   good). ringOut() steps only the ladders and what drives them, sample by sample as the chain
//   does, and moves the rest as skip() does: the cost of the filters alone.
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

enum class Quiet
{
    no,
    silent,
    ringing
};

// Every envelope at rest and no glide: the voice's samples are exactly 0 until the next note.
bool isQuiet(const Voice& v) noexcept;

// How a voice known to be quiet is quiet (silent or ringing), filling the ramps for a silent one.
Quiet howQuiet(const Voice& v, const Parts& parts, Ramps& ramps) noexcept;

// Whether the voice is quiet, and how. A silent voice whose cutoffs would leave the range where
// the cutoff law is a straight line (20..18000 Hz) over the smoothers' ramps counts as ringing,
// which needs no closed form of the cutoff. Fills the ramps for a silent one.
Quiet quietness(const Voice& v, const Parts& parts, Ramps& ramps) noexcept;

// The stretch from .. to - 1 in one go: the samples written as 0, the states moved on.
void skip(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
          const Ramps& ramps, const Meters& meters, Memo& memo) noexcept;

// The same for ringing filters: they alone are stepped sample by sample.
void ringOut(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
             const Meters& meters, Memo& memo) noexcept;
} // namespace SilentStretch
