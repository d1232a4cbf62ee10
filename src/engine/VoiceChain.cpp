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
    using DiodeLadderKernel::Float4;

    v.osc1Deferred.beforeWrites(v.osc1Delay);
    v.osc2Deferred.beforeWrites(v.osc2Delay);

    // Everything the loop changes is held in locals and written back after it: through the
    // references the compiler would have to assume that every store, of a sample into the
    // buffer among them, may change any other field, and reload them all every sample.
    auto filters = DiodeLadderFilterBank::load(v.filterALeft, v.filterARight, v.filterBLeft, v.filterBRight);
    Oscillator osc1 = v.osc1, osc2 = v.osc2, sub = v.sub;
    DecayEnvelope osc1Env = v.osc1Env, osc2Env = v.osc2Env, subEnv = v.subEnv;
    DecayEnvelope filterAEnv = v.filterAEnv, filterBEnv = v.filterBEnv, ampEnv = v.ampEnv;
    LatencyLine::Tap delay1 = v.osc1Delay.tap(), delay2 = v.osc2Delay.tap();
    float frequency = v.currentFreq, glideLeft = v.glideSamplesLeft;
    const float glideTarget = v.targetFreq, glideTotal = v.glideSamplesTotal;
    Smoother filterACutoff = parts.filterACutoff, filterAResonance = parts.filterAResonance,
             filterADrive = parts.filterADrive, filterBCutoff = parts.filterBCutoff,
             filterBResonance = parts.filterBResonance, filterBDrive = parts.filterBDrive,
             subPan = parts.subPan, volume = parts.volume, osc1PanSmoother = parts.osc1Pan,
             osc2PanSmoother = parts.osc2Pan;
    SimpleLimiter limiterLeft = parts.limiterLeft, limiterRight = parts.limiterRight;
    float osc1Follower = parts.osc1Follower, osc2Follower = parts.osc2Follower,
          subFollower = parts.subFollower, masterFollower = parts.masterFollower;
    float peakBefore = meters.peakBefore, peakAfter = meters.peakAfter, lowestGain = meters.lowestGain;
    Memo m = memo;

    const bool osc1Enabled = v.osc1Enabled, osc2Enabled = v.osc2Enabled, subEnabled = v.subEnabled;
    const float osc1Level = v.osc1Level, osc2Level = v.osc2Level, subLevel = v.subLevel;
    const float osc1Detune = v.osc1Detune, osc2Detune = v.osc2Detune;
    const int osc1Route = v.osc1Route, osc2Route = v.osc2Route, subRoute = v.subRoute;
    const float filterAEnvMod = v.filterAEnvMod, filterBEnvMod = v.filterBEnvMod;
    const float accentGain = 0.7f + (v.accent ? 0.3f * v.accentAmount : 0.0f);
    // The sub sounds whole octaves from the played pitch: a power of two, so the product is exact.
    const float subOctave = std::ldexp(1.0f, v.subOctaveShift);

    // Channels 0 and 1 get the two sides; a missing one goes to scratch, further ones get their
    // mean after the loop.
    const int channels = buffer.getNumChannels();
    float scratch[2] = {};
    float* const __restrict outLeft = channels > 0 ? buffer.getWritePointer(0) : scratch;
    float* const __restrict outRight = channels > 1 ? buffer.getWritePointer(1) : scratch + 1;
    const int stride = channels > 1 ? 1 : 0; // scratch is written over and over
    const int leftStride = channels > 0 ? 1 : 0;

    float pan1 = 0.0f, pan2 = 0.0f, panSub = 0.0f, cutoffA = 0.0f, resonanceA = 0.0f, driveA = 0.0f;
    float cutoffB = 0.0f, resonanceB = 0.0f, driveB = 0.0f;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;

    for (int i = from; i < to; ++i)
    {
        cutoffA = filterACutoff.getNextValue();
        resonanceA = filterAResonance.getNextValue();
        driveA = 1.0f + 11.0f * filterADrive.getNextValue();
        cutoffB = filterBCutoff.getNextValue();
        resonanceB = filterBResonance.getNextValue();
        driveB = 1.0f + 11.0f * filterBDrive.getNextValue();
        panSub = subPan.getNextValue();
        const float vol = volume.getNextValue();
        pan1 = osc1PanSmoother.getNextValue();
        pan2 = osc2PanSmoother.getNextValue();

        Voice::glideStep(frequency, glideTarget, glideLeft, glideTotal);

        s1 = delayedOscillatorSample(osc1, delay1, osc1Env, osc1Enabled, osc1Level,
                                     detuneRatio(m.osc1Detune, osc1Detune) * frequency);
        s2 = delayedOscillatorSample(osc2, delay2, osc2Env, osc2Enabled, osc2Level,
                                     detuneRatio(m.osc2Detune, osc2Detune) * frequency);
        s3 = 0.0f;
        if (subEnabled)
        {
            sub.frequency = frequency * subOctave;
            s3 = sub.renderNextSample() * subLevel * subEnv.tick();
        }
        else
        {
            subEnv.tick();
        }

        StereoBus busA, busB, dry;
        panInto(busA, busB, dry, osc1Route, panGains(m.osc1Pan, pan1), s1);
        panInto(busA, busB, dry, osc2Route, panGains(m.osc2Pan, pan2), s2);
        panInto(busA, busB, dry, subRoute, panGains(m.subPan, panSub), s3);

        // Both filters of a pair follow one envelope, cutoff and resonance.
        const float targetA = filterCutoff(filterAEnv.tick(), filterAEnvMod, cutoffA);
        const float targetB = filterCutoff(filterBEnv.tick(), filterBEnvMod, cutoffB);
        const float clampedA = std::clamp(resonanceA, 0.0f, 1.0f);
        const float clampedB = std::clamp(resonanceB, 0.0f, 1.0f);
        filters.targetCutoff = Float4 { targetA, targetA, targetB, targetB };
        filters.resonance = Float4 { clampedA, clampedA, clampedB, clampedB };

        // Both pairs run every sample, routed or not, so they drift together.
        const Float4 filterOut =
            DiodeLadderFilterBank::process(filters, Float4 { busA.left, busA.right, busB.left, busB.right });

        const float eAmp = ampEnv.tick();

        const float filtered[4] = { filterOut[0], filterOut[1], filterOut[2], filterOut[3] };
        float driven[4];
        drive(filtered, driveTerms(m.driveA, driveA), driveTerms(m.driveB, driveB), driven);

        float left = vol * (accentGain * (eAmp * ((driven[0] + driven[2]) + dry.left)));
        float right = vol * (accentGain * (eAmp * ((driven[1] + driven[3]) + dry.right)));

        peakBefore = std::max({ peakBefore, std::abs(left), std::abs(right) });

        followLevel(osc1Follower, std::abs(s1));
        followLevel(osc2Follower, std::abs(s2));
        followLevel(subFollower, std::abs(s3));

        left = limiterLeft.process(left);
        right = limiterRight.process(right);

        peakAfter = std::max({ peakAfter, std::abs(left), std::abs(right) });
        // The reduction in dB falls as the gain rises, so the block's largest one is that of its
        // lowest gain: one logarithm per block instead of two per sample.
        lowestGain = std::min({ lowestGain, limiterLeft.gain, limiterRight.gain });

        followLevel(masterFollower, std::abs((left + right) * 0.5f));

        outLeft[i * leftStride] = left;
        outRight[i * stride] = right;
    }

    for (int ch = 2; ch < channels; ++ch)
    {
        float* const out = buffer.getWritePointer(ch);
        for (int i = from; i < to; ++i)
            out[i] = (outLeft[i] + outRight[i]) * 0.5f;
    }

    DiodeLadderFilterBank::store(filters, v.filterALeft, v.filterARight, v.filterBLeft, v.filterBRight);
    v.osc1 = osc1;
    v.osc2 = osc2;
    v.sub = sub;
    v.osc1Env = osc1Env;
    v.osc2Env = osc2Env;
    v.subEnv = subEnv;
    v.filterAEnv = filterAEnv;
    v.filterBEnv = filterBEnv;
    v.ampEnv = ampEnv;
    delay1.finish(v.osc1Delay);
    delay2.finish(v.osc2Delay);
    v.currentFreq = frequency;
    v.glideSamplesLeft = glideLeft;
    v.filterACutoff = cutoffA;
    v.filterAResonance = resonanceA;
    v.filterADriveGain = driveA;
    v.filterBCutoff = cutoffB;
    v.filterBResonance = resonanceB;
    v.filterBDriveGain = driveB;
    v.subPan = panSub;
    v.osc1Pan = pan1;
    v.osc2Pan = pan2;
    v.lastOsc1Sample = s1;
    v.lastOsc2Sample = s2;
    v.lastSubSample = s3;
    parts.filterACutoff = filterACutoff;
    parts.filterAResonance = filterAResonance;
    parts.filterADrive = filterADrive;
    parts.filterBCutoff = filterBCutoff;
    parts.filterBResonance = filterBResonance;
    parts.filterBDrive = filterBDrive;
    parts.subPan = subPan;
    parts.volume = volume;
    parts.osc1Pan = osc1PanSmoother;
    parts.osc2Pan = osc2PanSmoother;
    parts.limiterLeft = limiterLeft;
    parts.limiterRight = limiterRight;
    meters.peakBefore = peakBefore;
    meters.peakAfter = peakAfter;
    meters.lowestGain = lowestGain;
    memo = m;

    // The followers are published once per run: the widgets read them on a timer, and the
    // stores every sample kept every other value of the loop in memory.
    parts.osc1Follower = osc1Follower;
    parts.osc2Follower = osc2Follower;
    parts.subFollower = subFollower;
    parts.masterFollower = masterFollower;
    parts.osc1Level.store(osc1Follower, std::memory_order_relaxed);
    parts.osc2Level.store(osc2Follower, std::memory_order_relaxed);
    parts.subLevel.store(subFollower, std::memory_order_relaxed);
    parts.masterLevel.store(masterFollower, std::memory_order_relaxed);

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
