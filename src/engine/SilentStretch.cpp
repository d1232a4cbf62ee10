#include "engine/SilentStretch.h"

#include "engine/DiodeLadderFilterBank.h"

namespace SilentStretch
{
using VoiceChain::filterCutoff;
using VoiceChain::Smoother;

namespace
{
// The steps left in a smoother's ramp. JUCE keeps the count protected; a pointer to the member,
// taken in a derived class, reads it from any smoother.
struct SmootherSteps : Smoother
{
    static int left(const Smoother& s) noexcept { return s.*(&SmootherSteps::countdown); }
};

// The value getNextValue returned last: the target once the ramp is done.
float lastValue(const Smoother& s) noexcept
{
    return s.isSmoothing() ? s.getCurrentValue() : s.getTargetValue();
}

bool envelopeAtRest(const DecayEnvelope& e) noexcept
{
    return e.value == 0.0f && (e.stage == DecayEnvelope::idle || e.stage == DecayEnvelope::release);
}

bool ladderAtRest(const DiodeLadderFilter& f) noexcept
{
    return f.stage[0] == 0.0f && f.stage[1] == 0.0f && f.stage[2] == 0.0f && f.stage[3] == 0.0f;
}

// The targets a filter pair's cutoff smoother gives over a silent stretch (its envelope at rest),
// as a ramp. False when a moving cutoff leaves 20..18000 Hz, where the cutoff law bends.
bool silentCutoffTargets(const Smoother& cutoff, float envMod, OnePoleSkip::Ramp& ramp) noexcept
{
    const int steps = SmootherSteps::left(cutoff);
    if (steps <= 0)
    {
        const double target = filterCutoff(0.0f, envMod, cutoff.getTargetValue());
        ramp = { target, target, 0 };
        return true;
    }
    const float from = cutoff.getCurrentValue();
    const float to = cutoff.getTargetValue();
    const auto inside = [](float hz) { return hz >= 20.0f && hz <= 18000.0f; };
    ramp = { from, to, steps };
    return inside(from) && inside(to);
}

void skipPairCutoff(DiodeLadderFilter& left, DiodeLadderFilter& right, int n, const OnePoleSkip::Ramp& ramp,
                    float resonance) noexcept
{
    // Both filters of a pair get the same targets; when they also start alike they end alike.
    const bool alike = left.cutoff == right.cutoff && left.cutoffCoef == right.cutoffCoef;
    left.skipCutoff(n, ramp);
    if (alike)
    {
        right.cutoff = left.cutoff;
        right.targetCutoff = left.targetCutoff;
    }
    else
    {
        right.skipCutoff(n, ramp);
    }
    left.resonance = std::clamp(resonance, 0.0f, 1.0f);
    right.resonance = left.resonance;
}

void skipDrifts(Voice& v, int n) noexcept
{
    DiodeLadderFilter* const filters[4] = { &v.filterALeft, &v.filterARight, &v.filterBLeft,
                                            &v.filterBRight };
    const DiodeLadderFilter first = *filters[0];
    filters[0]->skipDrift(n);
    for (int i = 1; i < 4; ++i)
    {
        DiodeLadderFilter& f = *filters[i];
        if (f.driftsLike(first))
        {
            f.rngState = filters[0]->rngState;
            f.driftTarget = filters[0]->driftTarget;
            f.drift = filters[0]->drift;
            f.driftCounter = filters[0]->driftCounter;
        }
        else
        {
            f.skipDrift(n);
        }
    }
}

// At an input of 0 the gain climbs back towards 1 until a step no longer moves it; from there
// on every step leaves it where it is. Returns the lowest gain of the stretch.
float settleLimiter(SimpleLimiter& limiter, int n) noexcept
{
    float lowest = 1.0f;
    for (int i = 0; i < n; ++i)
    {
        const float before = limiter.gain;
        limiter.process(0.0f);
        lowest = std::min(lowest, limiter.gain);
        if (limiter.gain == before)
            break;
    }
    return lowest;
}

// A follower of a level that stays 0 falls by the same factor every sample.
void decayFollower(float& follower, int n, OnePoleSkip::DecayMemo& fall,
                   std::atomic<float>& published) noexcept
{
    if (follower > 0.0f)
        follower = static_cast<float>(follower * fall.of(0.0006f, n));
    published.store(follower, std::memory_order_relaxed);
}
} // namespace

namespace
{
// Everything but the filters over a stretch whose envelopes are all at rest: the oscillators and
// their delay lines, the smoothers (the filters' cutoff and resonance ones only when withFilters),
// the limiters, the followers and the samples, all 0.
void moveOnAroundTheFilters(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
                            const Meters& meters, Memo& memo, bool withFilters) noexcept
{
    const int n = to - from;

    for (DecayEnvelope* e : { &v.osc1Env, &v.osc2Env, &v.subEnv, &v.filterAEnv, &v.filterBEnv, &v.ampEnv })
        e->stage = DecayEnvelope::idle; // a release from 0 goes idle at its first tick

    // The oscillators' writes into their delay lines, at their levels as the grid moves them.
    const auto deferWrites = [&v, n](DeferredWrites& deferred, LatencyLine& line, const Oscillator& osc,
                                     GridRamps::Lane lane, float level, bool enabled) {
        if (v.gridRamps.steady(lane, level))
            deferred.defer(line, osc, level, enabled, n);
        else
            deferred.defer(line, osc, v.gridRamps.track(lane, level), enabled, n);
    };
    v.osc1.frequency = detuneRatio(memo.osc1Detune, v.osc1Detune) * v.currentFreq;
    deferWrites(v.osc1Deferred, v.osc1Delay, v.osc1, GridRamps::osc1Level, v.osc1Level, v.osc1Enabled);
    if (v.osc1Enabled)
        v.osc1.advancePhase(n);
    v.osc2.frequency = detuneRatio(memo.osc2Detune, v.osc2Detune) * v.currentFreq;
    deferWrites(v.osc2Deferred, v.osc2Delay, v.osc2, GridRamps::osc2Level, v.osc2Level, v.osc2Enabled);
    if (v.osc2Enabled)
        v.osc2.advancePhase(n);
    v.gridRamps.clock.moveOn(n);
    if (v.subEnabled)
    {
        v.sub.frequency = std::ldexp(v.currentFreq, v.subOctaveShift);
        v.sub.advancePhase(n);
    }
    v.lastOsc1Sample = v.lastOsc2Sample = v.lastSubSample = 0.0f;

    for (Smoother* s : { &parts.filterADrive, &parts.filterBDrive, &parts.subPan, &parts.volume,
                         &parts.osc1Pan, &parts.osc2Pan })
        s->skip(n);
    if (withFilters)
        for (Smoother* s :
             { &parts.filterACutoff, &parts.filterAResonance, &parts.filterBCutoff, &parts.filterBResonance })
            s->skip(n);
    v.filterACutoff = lastValue(parts.filterACutoff);
    v.filterAResonance = lastValue(parts.filterAResonance);
    v.filterADriveGain = 1.0f + 11.0f * lastValue(parts.filterADrive);
    v.filterBCutoff = lastValue(parts.filterBCutoff);
    v.filterBResonance = lastValue(parts.filterBResonance);
    v.filterBDriveGain = 1.0f + 11.0f * lastValue(parts.filterBDrive);
    v.subPan = lastValue(parts.subPan);
    v.osc1Pan = lastValue(parts.osc1Pan);
    v.osc2Pan = lastValue(parts.osc2Pan);

    const float lowest = std::min(settleLimiter(parts.limiterLeft, n), settleLimiter(parts.limiterRight, n));
    meters.lowestGain = std::min(meters.lowestGain, lowest);

    OnePoleSkip::DecayMemo fall;
    decayFollower(parts.osc1Follower, n, fall, parts.osc1Level);
    decayFollower(parts.osc2Follower, n, fall, parts.osc2Level);
    decayFollower(parts.subFollower, n, fall, parts.subLevel);
    decayFollower(parts.masterFollower, n, fall, parts.masterLevel);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clear(buffer.getWritePointer(ch, from), n);
}
} // namespace

bool isQuiet(const Voice& v) noexcept
{
    for (const DecayEnvelope* e :
         { &v.osc1Env, &v.osc2Env, &v.subEnv, &v.filterAEnv, &v.filterBEnv, &v.ampEnv })
        if (!envelopeAtRest(*e))
            return false;
    return !(v.glideSamplesLeft > 0.0f);
}

Quiet quietness(const Voice& v, const Parts& parts, Ramps& ramps) noexcept
{
    return isQuiet(v) ? howQuiet(v, parts, ramps) : Quiet::no;
}

Quiet howQuiet(const Voice& v, const Parts& parts, Ramps& ramps) noexcept
{
    for (const DiodeLadderFilter* f : { &v.filterALeft, &v.filterARight, &v.filterBLeft, &v.filterBRight })
        if (!ladderAtRest(*f))
            return Quiet::ringing;
    const bool straight = silentCutoffTargets(parts.filterACutoff, v.filterAEnvMod, ramps.filterA)
                          && silentCutoffTargets(parts.filterBCutoff, v.filterBEnvMod, ramps.filterB);
    return straight ? Quiet::silent : Quiet::ringing;
}

void skip(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
          const Ramps& ramps, const Meters& meters, Memo& memo) noexcept
{
    const int n = to - from;
    moveOnAroundTheFilters(v, parts, buffer, from, to, meters, memo, true);
    skipPairCutoff(v.filterALeft, v.filterARight, n, ramps.filterA, v.filterAResonance);
    skipPairCutoff(v.filterBLeft, v.filterBRight, n, ramps.filterB, v.filterBResonance);
    skipDrifts(v, n);
}

void ringOut(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
             const Meters& meters, Memo& memo) noexcept
{
    using DiodeLadderKernel::Float4;
    // As the sounding chain steps them, with every source at 0: the same operations in the same
    // order, so that the next note meets the filters exactly as it would have.
    auto filters = DiodeLadderFilterBank::load(v.filterALeft, v.filterARight, v.filterBLeft, v.filterBRight);
    Smoother cutoffA = parts.filterACutoff, resonanceA = parts.filterAResonance;
    Smoother cutoffB = parts.filterBCutoff, resonanceB = parts.filterBResonance;
    const Float4 silence {};
    for (int i = from; i < to; ++i)
    {
        const float targetA = filterCutoff(0.0f, v.filterAEnvMod, cutoffA.getNextValue());
        const float targetB = filterCutoff(0.0f, v.filterBEnvMod, cutoffB.getNextValue());
        const float clampedA = std::clamp(resonanceA.getNextValue(), 0.0f, 1.0f);
        const float clampedB = std::clamp(resonanceB.getNextValue(), 0.0f, 1.0f);
        const auto c =
            DiodeLadderFilterBank::prepareSample(filters, Float4 { targetA, targetA, targetB, targetB },
                                                 Float4 { clampedA, clampedA, clampedB, clampedB });
        DiodeLadderFilterBank::stages(filters, silence, c);
    }
    DiodeLadderFilterBank::store(filters, v.filterALeft, v.filterARight, v.filterBLeft, v.filterBRight);
    parts.filterACutoff = cutoffA;
    parts.filterAResonance = resonanceA;
    parts.filterBCutoff = cutoffB;
    parts.filterBResonance = resonanceB;
    moveOnAroundTheFilters(v, parts, buffer, from, to, meters, memo, false);
}
} // namespace SilentStretch
