#pragma once

// The voice's per-sample signal chain: oscillators, envelopes, panning into the filter buses,
// the two filter pairs and their drive, the limiters and the level meters. It works on a Voice
// and two limiters only, so it can be tested without the processor. The processor renders the
// stretches between note events with renderRun, which runs its own loop over the stretch (and
// moves a silent voice over it in one go); the small steps are inline so that they fold into it.

#include "engine/DiodeLadderFilterBank.h"
#include "engine/DiodeLadderKernel.h"
#include "engine/SimpleLimiter.h"
#include "engine/Voice.h"
#include "engine/VoiceChainMemo.h"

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

// A meter's level in dB for a block's peak: silence reads -120.
float peakDecibels(float peak) noexcept;

// A meter's reading remembered with the input it was worked out from: a block whose peak or
// lowest gain repeats the last one's (silence, a limiter at rest) costs no logarithm.
struct Decibels
{
    float input = std::numeric_limits<float>::quiet_NaN();
    float reading = 0.0f;

    float of(float value, float (*toDecibels)(float) noexcept) noexcept
    {
        if (!(value == input))
        {
            input = value;
            reading = toDecibels(value);
        }
        return reading;
    }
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

// One step of up to four level followers, fast up and slow down, lane by lane. Without branches:
// whether a level rises follows the audio, and a mispredicted branch every few samples would
// stall the whole chain.
inline DiodeLadderKernel::Float4 followLevels(DiodeLadderKernel::Float4 follower,
                                              DiodeLadderKernel::Float4 x) noexcept
{
    using namespace DiodeLadderKernel;
    const Float4 coef = select(x > follower, splat(0.35f, x), splat(0.0006f, x));
    return follower + (x - follower) * coef;
}

// The two channels' limiters side by side, lanes 0 and 1: SimpleLimiter::process lane by lane, its
// two choices made without branches for the same reason.
struct StereoLimiter
{
    DiodeLadderKernel::Float4 gain, threshold, attackCoef, releaseCoef;

    static StereoLimiter of(const SimpleLimiter& left, const SimpleLimiter& right) noexcept
    {
        using DiodeLadderKernel::Float4;
        return { Float4 { left.gain, right.gain, 1.0f, 1.0f },
                 Float4 { left.threshold, right.threshold, 1.0f, 1.0f },
                 Float4 { left.attackCoef, right.attackCoef, 0.0f, 0.0f },
                 Float4 { left.releaseCoef, right.releaseCoef, 0.0f, 0.0f } };
    }

    DiodeLadderKernel::Float4 process(DiodeLadderKernel::Float4 input) noexcept
    {
        using namespace DiodeLadderKernel;
        const Float4 a = absOf(input);
        const Float4 target = select(a > threshold, threshold / a, splat(1.0f, a));
        const Float4 coef = select(gain <= target, releaseCoef, attackCoef);
        gain = gain + (target - gain) * coef;
        return input * gain;
    }
};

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

// An oscillator's phase increment, worked out again only when its frequency moves.
struct Increment
{
    float frequency = std::numeric_limits<float>::quiet_NaN();
    double dt = 0.0;

    double of(const Oscillator& osc) noexcept
    {
        if (!(osc.frequency == frequency))
        {
            frequency = osc.frequency;
            dt = static_cast<double>(osc.frequency) / osc.sampleRate();
        }
        return dt;
    }
};

// One main oscillator through its delay line and then its envelope: the envelope follows the
// delay, so a delayed oscillator moves against its envelope. A switched-off oscillator still
// feeds silence through its delay so that the line empties.
template <typename Delay>
__attribute__((always_inline)) inline float
delayedOscillatorSample(Oscillator& osc, Increment& increment, Delay& delay, DecayEnvelope& env, bool enabled,
                        float level, float frequency) noexcept
{
    osc.frequency = frequency;
    float s = 0.0f;
    if (enabled)
        s = osc.renderWithIncrement(increment.of(osc)) * level;
    s = delay.process(s);
    return s * env.tick();
}

// The limiters, smoothers, published levels and level followers the chain works on besides the
// voice, in the order writeDeclickedLimitedSample takes them.
struct Parts
{
    SimpleLimiter& limiterLeft;
    SimpleLimiter& limiterRight;
    Smoother& filterACutoff;
    Smoother& filterAResonance;
    Smoother& filterADrive;
    Smoother& filterBCutoff;
    Smoother& filterBResonance;
    Smoother& filterBDrive;
    Smoother& subPan;
    Smoother& volume;
    Smoother& osc1Pan;
    Smoother& osc2Pan;
    std::atomic<float>& osc1Level;
    std::atomic<float>& osc2Level;
    std::atomic<float>& subLevel;
    std::atomic<float>& masterLevel;
    float& osc1Follower;
    float& osc2Follower;
    float& subFollower;
    float& masterFollower;
};

// Puts each of the ten smoothers at the value it is heading for, with no ramp left.
void settleSmoothers(const Parts& parts) noexcept;

// The settings the grid ramps (GridRamps), in lane order, as the voice and the limiters hold them.
inline GridRamps::Values rampedSettings(const Voice& v, const Parts& parts) noexcept
{
    return { v.osc1Level,
             v.osc2Level,
             v.subLevel,
             v.accentAmount,
             v.filterAEnvMod,
             v.filterBEnvMod,
             parts.limiterLeft.threshold,
             parts.limiterRight.threshold };
}

// At a grid point, before the point sets its values: the ramps move on to the next interval.
inline void beginRampInterval(Voice& v, const Parts& parts) noexcept
{
    v.gridRamps.beginInterval(rampedSettings(v, parts));
}

// Every ramped setting at its value at once, and there until the next point moves it.
void settleRamps(Voice& v, const Parts& parts) noexcept;

// Every value the chain takes is finite, but a smoother or a level follower that once held a
// non-finite value would keep it, and sound it, for good: such a one starts again from rest.
void restartNonFinite(const Parts& parts) noexcept;

// The block's meter accumulators.
struct Meters
{
    float& peakBefore;
    float& peakAfter;
    float& lowestGain;
};

// How a run treats a quiet voice (every envelope at rest, no glide): its samples are all exactly
// 0 until the next note, so `skip` moves what still changes over the whole run in one go (and
// steps only the filters when they still ring; see SilentStretch.h), while `render` runs it
// sample by sample like any other.
enum class Silence
{
    skip,
    render
};

// Renders the samples from .. to - 1 of the buffer, as the per-sample chain does one after the
// other. The run holds no note event: the caller splits the block at them.
void renderRun(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
               const Meters& meters, Memo& memo, Silence silence = Silence::skip) noexcept;

// What runs the modulation's time forward at the grid points inside a sounding run (see
// engine/ModulationGrid.h): it may change the voice's settings, its envelopes' times, the
// smoothers' targets, the limiters' thresholds and the glide length, and nothing else.
class GridPointHandler
{
public:
    // The point at buffer index `position`, before its sample. Returns whether the voice still
    // sounds: a run stops at the first point where it does not.
    virtual bool atGridPoint(int position) noexcept = 0;

protected:
    ~GridPointHandler() = default;
};

struct GridPoints
{
    int next = std::numeric_limits<int>::max(); // buffer index of the next point
    int interval = 1;
    GridPointHandler* handler = nullptr;
};

// Renders every sample from .. to - 1 as a sounding voice, quiet or not, and takes the grid points
// after `from` as the samples reach them: there the voice and its parts are handed back, the
// handler changes them, and the run takes them up again, so that a point costs a few copies, not
// a new run. Returns where the run stopped: `to`, or the point at which the handler found the
// voice quiet. `points.next` moves on past each point taken.
int renderSoundingRun(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
                      const Meters& meters, Memo& memo, GridPoints& points) noexcept;

// Whether the voice is quiet: every envelope at rest and no glide, so that its samples are exactly
// 0 until the next note event.
bool isQuiet(const Voice& v) noexcept;

// The samples of a quiet voice that a block driver has written as silence but not yet moved the
// voice over. A driver that must render the same at every block size moves it only at grid points
// and note events, never at a block's edges: the voice is then moved over the same stretches
// whatever the blocks, in one go each (SilentStretch, which rounds by the stretch).
struct QuietBacklog
{
    bool quiet = false; // as decided at the last grid point or note event
    int samples = 0;    // written as silence, not yet moved over
};

// Moves the voice over the backlog in one go and empties it.
void catchUp(Voice& v, const Parts& parts, QuietBacklog& backlog, const Meters& meters, Memo& memo) noexcept;

// Renders one stereo output sample through the whole voice and writes it to every channel.
inline void writeDeclickedLimitedSample(
    Voice& v, SimpleLimiter& limiterLeft, SimpleLimiter& limiterRight, Smoother& filterACutoff,
    Smoother& filterAResonance, Smoother& filterADrive, Smoother& filterBCutoff, Smoother& filterBResonance,
    Smoother& filterBDrive, Smoother& subPan, Smoother& volume, Smoother& osc1Pan, Smoother& osc2Pan,
    std::atomic<float>& osc1Level, std::atomic<float>& osc2Level, std::atomic<float>& subLevel,
    std::atomic<float>& masterLevel, float& osc1Follower, float& osc2Follower, float& subFollower,
    float& masterFollower, juce::AudioBuffer<float>& buffer, int sampleIndex, float& peakBefore,
    float& peakAfter, float& lowestGain, Memo& memo)
{
    const Parts parts { limiterLeft,   limiterRight,     filterACutoff, filterAResonance, filterADrive,
                        filterBCutoff, filterBResonance, filterBDrive,  subPan,           volume,
                        osc1Pan,       osc2Pan,          osc1Level,     osc2Level,        subLevel,
                        masterLevel,   osc1Follower,     osc2Follower,  subFollower,      masterFollower };
    renderRun(v, parts, buffer, sampleIndex, sampleIndex + 1, { peakBefore, peakAfter, lowestGain }, memo);
}
} // namespace VoiceChain
