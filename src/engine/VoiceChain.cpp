#include "engine/VoiceChain.h"

#include "engine/OnePoleSkip.h"

namespace VoiceChain
{
float gainReductionDb(float gain) noexcept
{
    return gain < 1.0f ? -20.0f * std::log10(std::max(0.000001f, gain)) : 0.0f;
}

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

// A silent voice: every envelope at rest, no glide, both ladders at rest, so that until the next
// note every sample is exactly 0 and only the slow states move. Fills the cutoff ramps.
bool silent(const Voice& v, const Parts& parts, OnePoleSkip::Ramp& rampA, OnePoleSkip::Ramp& rampB) noexcept
{
    for (const DecayEnvelope* e :
         { &v.osc1Env, &v.osc2Env, &v.subEnv, &v.filterAEnv, &v.filterBEnv, &v.ampEnv })
        if (!envelopeAtRest(*e))
            return false;
    if (v.glideSamplesLeft > 0.0f)
        return false;
    for (const DiodeLadderFilter* f : { &v.filterALeft, &v.filterARight, &v.filterBLeft, &v.filterBRight })
        if (!ladderAtRest(*f))
            return false;
    return silentCutoffTargets(parts.filterACutoff, v.filterAEnvMod, rampA)
           && silentCutoffTargets(parts.filterBCutoff, v.filterBEnvMod, rampB);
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
void decayFollower(float& follower, int n, std::atomic<float>& published) noexcept
{
    if (follower > 0.0f)
        follower = static_cast<float>(follower * OnePoleSkip::decay(0.0006f, n));
    published.store(follower, std::memory_order_relaxed);
}

// The silent stretch in one go: what the per-sample chain would leave behind, with the outputs
// all 0. The filters' draws, the envelopes and the limiters move exactly as sample by sample;
// phases, smoothers, cutoff and drift smoothing and the followers in closed form.
void skipSilence(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
                 const OnePoleSkip::Ramp& rampA, const OnePoleSkip::Ramp& rampB, const Meters& meters,
                 Memo& memo) noexcept
{
    const int n = to - from;

    for (DecayEnvelope* e : { &v.osc1Env, &v.osc2Env, &v.subEnv, &v.filterAEnv, &v.filterBEnv, &v.ampEnv })
        e->stage = DecayEnvelope::idle; // a release from 0 goes idle at its first tick

    v.osc1.frequency = detuneRatio(memo.osc1Detune, v.osc1Detune) * v.currentFreq;
    v.osc1Deferred.defer(v.osc1Delay, v.osc1, v.osc1Level, v.osc1Enabled, n);
    if (v.osc1Enabled)
        v.osc1.advancePhase(n);
    v.osc2.frequency = detuneRatio(memo.osc2Detune, v.osc2Detune) * v.currentFreq;
    v.osc2Deferred.defer(v.osc2Delay, v.osc2, v.osc2Level, v.osc2Enabled, n);
    if (v.osc2Enabled)
        v.osc2.advancePhase(n);
    if (v.subEnabled)
    {
        v.sub.frequency = std::ldexp(v.currentFreq, v.subOctaveShift);
        v.sub.advancePhase(n);
    }
    v.lastOsc1Sample = v.lastOsc2Sample = v.lastSubSample = 0.0f;

    for (Smoother* s : { &parts.filterACutoff, &parts.filterAResonance, &parts.filterADrive,
                         &parts.filterBCutoff, &parts.filterBResonance, &parts.filterBDrive, &parts.subPan,
                         &parts.volume, &parts.osc1Pan, &parts.osc2Pan })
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

    skipPairCutoff(v.filterALeft, v.filterARight, n, rampA, v.filterAResonance);
    skipPairCutoff(v.filterBLeft, v.filterBRight, n, rampB, v.filterBResonance);
    skipDrifts(v, n);

    const float lowest = std::min(settleLimiter(parts.limiterLeft, n), settleLimiter(parts.limiterRight, n));
    meters.lowestGain = std::min(meters.lowestGain, lowest);

    decayFollower(parts.osc1Follower, n, parts.osc1Level);
    decayFollower(parts.osc2Follower, n, parts.osc2Level);
    decayFollower(parts.subFollower, n, parts.subLevel);
    decayFollower(parts.masterFollower, n, parts.masterLevel);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clear(buffer.getWritePointer(ch, from), n);
}

void renderSounding(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
                    const Meters& meters, Memo& memo) noexcept
{
    v.osc1Deferred.beforeWrites(v.osc1Delay);
    v.osc2Deferred.beforeWrites(v.osc2Delay);
    auto filters = DiodeLadderFilterBank::load(v.filterALeft, v.filterARight, v.filterBLeft, v.filterBRight);

    // The sub sounds whole octaves from the played pitch: a power of two, so the product is exact.
    const float subOctave = std::ldexp(1.0f, v.subOctaveShift);

    for (int sampleIndex = from; sampleIndex < to; ++sampleIndex)
    {
        v.filterACutoff = parts.filterACutoff.getNextValue();
        v.filterAResonance = parts.filterAResonance.getNextValue();
        v.filterADriveGain = 1.0f + 11.0f * parts.filterADrive.getNextValue();
        v.filterBCutoff = parts.filterBCutoff.getNextValue();
        v.filterBResonance = parts.filterBResonance.getNextValue();
        v.filterBDriveGain = 1.0f + 11.0f * parts.filterBDrive.getNextValue();
        v.subPan = parts.subPan.getNextValue();
        const float vol = parts.volume.getNextValue();
        v.osc1Pan = parts.osc1Pan.getNextValue();
        v.osc2Pan = parts.osc2Pan.getNextValue();

        v.advanceGlide();

        const float s1 = delayedOscillatorSample(v.osc1, v.osc1Delay, v.osc1Env, v.osc1Enabled, v.osc1Level,
                                                 detuneRatio(memo.osc1Detune, v.osc1Detune) * v.currentFreq);
        const float s2 = delayedOscillatorSample(v.osc2, v.osc2Delay, v.osc2Env, v.osc2Enabled, v.osc2Level,
                                                 detuneRatio(memo.osc2Detune, v.osc2Detune) * v.currentFreq);

        float s3 = 0.0f;
        if (v.subEnabled)
        {
            v.sub.frequency = v.currentFreq * subOctave;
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

        // Both filters of a pair follow one envelope, cutoff and resonance.
        const float cutoffA = filterCutoff(v.filterAEnv.tick(), v.filterAEnvMod, v.filterACutoff);
        const float cutoffB = filterCutoff(v.filterBEnv.tick(), v.filterBEnvMod, v.filterBCutoff);
        const float resonanceA = std::clamp(v.filterAResonance, 0.0f, 1.0f);
        const float resonanceB = std::clamp(v.filterBResonance, 0.0f, 1.0f);
        filters.targetCutoff = DiodeLadderKernel::Float4 { cutoffA, cutoffA, cutoffB, cutoffB };
        filters.resonance = DiodeLadderKernel::Float4 { resonanceA, resonanceA, resonanceB, resonanceB };

        // Both pairs run every sample, routed or not, so they drift together.
        const DiodeLadderKernel::Float4 filterOut = DiodeLadderFilterBank::process(
            filters, DiodeLadderKernel::Float4 { busA.left, busA.right, busB.left, busB.right });

        const float eAmp = v.ampEnv.tick();

        const auto& driveA = driveTerms(memo.driveA, v.filterADriveGain);
        const auto& driveB = driveTerms(memo.driveB, v.filterBDriveGain);
        const float filtered[4] = { filterOut[0], filterOut[1], filterOut[2], filterOut[3] };
        float driven[4];
        drive(filtered, driveA, driveB, driven);
        const float aL = driven[0];
        const float aR = driven[1];
        const float bL = driven[2];
        const float bR = driven[3];

        const float accentGain = 0.7f + (v.accent ? 0.3f * v.accentAmount : 0.0f);
        float left = vol * (accentGain * (eAmp * ((aL + bL) + dry.left)));
        float right = vol * (accentGain * (eAmp * ((aR + bR) + dry.right)));

        meters.peakBefore = std::max({ meters.peakBefore, std::abs(left), std::abs(right) });

        followLevel(parts.osc1Follower, std::abs(v.lastOsc1Sample), parts.osc1Level);
        followLevel(parts.osc2Follower, std::abs(v.lastOsc2Sample), parts.osc2Level);
        followLevel(parts.subFollower, std::abs(v.lastSubSample), parts.subLevel);

        left = parts.limiterLeft.process(left);
        right = parts.limiterRight.process(right);

        meters.peakAfter = std::max({ meters.peakAfter, std::abs(left), std::abs(right) });
        // The reduction in dB falls as the gain rises, so the block's largest one is that of its
        // lowest gain: one logarithm per block instead of two per sample.
        meters.lowestGain = std::min({ meters.lowestGain, parts.limiterLeft.gain, parts.limiterRight.gain });

        followLevel(parts.masterFollower, std::abs((left + right) * 0.5f), parts.masterLevel);

        const int channels = buffer.getNumChannels();
        if (channels > 0)
            buffer.getWritePointer(0)[sampleIndex] = left;
        if (channels > 1)
            buffer.getWritePointer(1)[sampleIndex] = right;
        for (int ch = 2; ch < channels; ++ch)
            buffer.getWritePointer(ch)[sampleIndex] = (left + right) * 0.5f;
    }

    DiodeLadderFilterBank::store(filters, v.filterALeft, v.filterARight, v.filterBLeft, v.filterBRight);
    v.osc1Deferred.afterWrites(v.osc1Delay, to - from);
    v.osc2Deferred.afterWrites(v.osc2Delay, to - from);
}
} // namespace

void renderRun(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
               const Meters& meters, Memo& memo, Silence silence) noexcept
{
    if (to <= from)
        return;
    OnePoleSkip::Ramp rampA, rampB;
    if (silence == Silence::skip && silent(v, parts, rampA, rampB))
        skipSilence(v, parts, buffer, from, to, rampA, rampB, meters, memo);
    else
        renderSounding(v, parts, buffer, from, to, meters, memo);
}
} // namespace VoiceChain
