#include "engine/VoiceChain.h"

#include "engine/SilentStretch.h"

namespace VoiceChain
{
float gainReductionDb(float gain) noexcept
{
    return gain < 1.0f ? -20.0f * std::log10(std::max(0.000001f, gain)) : 0.0f;
}

float peakDecibels(float peak) noexcept
{
    return 20.0f * std::log10(std::max(0.000001f, peak));
}

namespace
{
template <typename Fn>
void forEachSmoother(const Parts& parts, Fn&& fn) noexcept
{
    for (Smoother* smoother : { &parts.filterACutoff, &parts.filterAResonance, &parts.filterADrive,
                                &parts.filterBCutoff, &parts.filterBResonance, &parts.filterBDrive,
                                &parts.subPan, &parts.volume, &parts.osc1Pan, &parts.osc2Pan })
        fn(*smoother);
}
} // namespace

void settleSmoothers(const Parts& parts) noexcept
{
    forEachSmoother(parts, [](Smoother& s) { s.setCurrentAndTargetValue(s.getTargetValue()); });
}

void settleRamps(Voice& v, const Parts& parts) noexcept
{
    v.gridRamps.settleAll(rampedSettings(v, parts));
}

void restartNonFinite(const Parts& parts) noexcept
{
    forEachSmoother(parts, [](Smoother& s) {
        if (!std::isfinite(s.getCurrentValue()))
            s.setCurrentAndTargetValue(s.getTargetValue());
    });
    for (float* follower :
         { &parts.osc1Follower, &parts.osc2Follower, &parts.subFollower, &parts.masterFollower })
        if (!std::isfinite(*follower))
            *follower = 0.0f;
}

namespace
{
using DiodeLadderKernel::Float4;

// What the filters and the stages after them need of one sample, worked out ahead of them.
struct FilterFeed
{
    Float4 input; // bus A left and right, bus B left and right
    Float4 targetCutoff;
    Float4 resonance;
    DiodeLadderFilterBank::SampleCoefficients coefficients;
    float dryLeft, dryRight;
    float ampEnvelope, volume, driveA, driveB;
    float accentGain, thresholdLeft, thresholdRight;
};

// Everything before the filters: smoothers, glide, oscillators, delay lines, envelopes, pans and
// the source level followers. Holds what it changes in its own members, written back by finish():
// through references the compiler would have to assume that any store may change any field.
struct SourceStage
{
    SourceStage(const Voice& v, const Parts& parts, const Memo& m) noexcept { take(v, parts, m); }

    // Takes the voice's state and settings up, as at the start of a run or after a grid point.
    void take(const Voice& v, const Parts& parts, const Memo& m) noexcept
    {
        osc1 = v.osc1;
        osc2 = v.osc2;
        sub = v.sub;
        osc1Increment = {};
        osc2Increment = {};
        subIncrement = {};
        osc1Env = v.osc1Env;
        osc2Env = v.osc2Env;
        subEnv = v.subEnv;
        filterAEnv = v.filterAEnv;
        filterBEnv = v.filterBEnv;
        ampEnv = v.ampEnv;
        frequency = v.currentFreq;
        glideLeft = v.glideSamplesLeft;
        glideTarget = v.targetFreq;
        glideTotal = v.glideSamplesTotal;
        filterACutoff = parts.filterACutoff;
        filterAResonance = parts.filterAResonance;
        filterADrive = parts.filterADrive;
        filterBCutoff = parts.filterBCutoff;
        filterBResonance = parts.filterBResonance;
        filterBDrive = parts.filterBDrive;
        subPan = parts.subPan;
        volume = parts.volume;
        osc1Pan = parts.osc1Pan;
        osc2Pan = parts.osc2Pan;
        sourceFollowers = Float4 { parts.osc1Follower, parts.osc2Follower, parts.subFollower, 0.0f };
        memo = m;
        osc1Enabled = v.osc1Enabled;
        osc2Enabled = v.osc2Enabled;
        subEnabled = v.subEnabled;
        accent = v.accent;
        takeRamps(v, parts);
        osc1Detune = v.osc1Detune;
        osc2Detune = v.osc2Detune;
        osc1Route = v.osc1Route;
        osc2Route = v.osc2Route;
        subRoute = v.subRoute;
        subOctave = std::ldexp(1.0f, v.subOctaveShift);
    }

    // The ramped settings' curves for the interval under way, four lanes to a vector.
    void takeRamps(const Voice& v, const Parts& parts) noexcept
    {
        const auto settings = rampedSettings(v, parts);
        ramps = v.gridRamps.clock;
        rampsFlat = true;
        for (int lane = 0; lane < GridRamps::laneCount; ++lane)
        {
            const auto curve =
                v.gridRamps.curve(static_cast<GridRamps::Lane>(lane), settings[static_cast<size_t>(lane)]);
            Float4* const half = lane < 4 ? rampsLow : rampsHigh;
            const int k = lane % 4;
            half[0][k] = curve.c0;
            half[1][k] = curve.c1;
            half[2][k] = curve.c2;
            half[3][k] = curve.last;
            rampsFlat = rampsFlat && curve.flat();
        }
        rampsFlat = rampsFlat || !ramps.running();
        applyRamps(rampsLow[3], rampsHigh[3]);
    }

    __attribute__((always_inline)) void stepRamps() noexcept
    {
        if (rampsFlat)
        {
            ramps.step();
            return;
        }
        if (ramps.running())
        {
            const float t = ramps.t();
            const Float4 tt { t, t, t, t };
            applyRamps(rampsLow[0] + tt * (rampsLow[1] + tt * rampsLow[2]),
                       rampsHigh[0] + tt * (rampsHigh[1] + tt * rampsHigh[2]));
        }
        else
        {
            applyRamps(rampsLow[3], rampsHigh[3]);
        }
        ramps.step();
    }

    __attribute__((always_inline)) void applyRamps(Float4 low, Float4 high) noexcept
    {
        osc1Level = low[0];
        osc2Level = low[1];
        subLevel = low[2];
        accentGain = 0.7f + (accent ? 0.3f * low[3] : 0.0f);
        filterAEnvMod = high[0];
        filterBEnvMod = high[1];
        thresholdLeft = high[2];
        thresholdRight = high[3];
    }

    __attribute__((always_inline)) FilterFeed next(LatencyLine::Tap& delay1,
                                                   LatencyLine::Tap& delay2) noexcept
    {
        FilterFeed feed;
        stepRamps();
        feed.accentGain = accentGain;
        feed.thresholdLeft = thresholdLeft;
        feed.thresholdRight = thresholdRight;
        cutoffA = filterACutoff.getNextValue();
        resonanceA = filterAResonance.getNextValue();
        feed.driveA = driveA = 1.0f + 11.0f * filterADrive.getNextValue();
        cutoffB = filterBCutoff.getNextValue();
        resonanceB = filterBResonance.getNextValue();
        feed.driveB = driveB = 1.0f + 11.0f * filterBDrive.getNextValue();
        panSub = subPan.getNextValue();
        feed.volume = volume.getNextValue();
        pan1 = osc1Pan.getNextValue();
        pan2 = osc2Pan.getNextValue();

        Voice::glideStep(frequency, glideTarget, glideLeft, glideTotal);

        s1 = delayedOscillatorSample(osc1, osc1Increment, delay1, osc1Env, osc1Enabled, osc1Level,
                                     detuneRatio(memo.osc1Detune, osc1Detune) * frequency);
        s2 = delayedOscillatorSample(osc2, osc2Increment, delay2, osc2Env, osc2Enabled, osc2Level,
                                     detuneRatio(memo.osc2Detune, osc2Detune) * frequency);
        s3 = 0.0f;
        if (subEnabled)
        {
            // The sub sounds whole octaves from the played pitch: a power of two, an exact product.
            sub.frequency = frequency * subOctave;
            s3 = sub.renderWithIncrement(subIncrement.of(sub)) * subLevel * subEnv.tick();
        }
        else
        {
            subEnv.tick();
        }

        StereoBus busA, busB, dry;
        panInto(busA, busB, dry, osc1Route, panGains(memo.osc1Pan, pan1), s1);
        panInto(busA, busB, dry, osc2Route, panGains(memo.osc2Pan, pan2), s2);
        panInto(busA, busB, dry, subRoute, panGains(memo.subPan, panSub), s3);
        feed.input = Float4 { busA.left, busA.right, busB.left, busB.right };
        feed.dryLeft = dry.left;
        feed.dryRight = dry.right;

        // Both filters of a pair follow one envelope, cutoff and resonance.
        const float targetA = filterCutoff(filterAEnv.tick(), filterAEnvMod, cutoffA);
        const float targetB = filterCutoff(filterBEnv.tick(), filterBEnvMod, cutoffB);
        const float clampedA = std::clamp(resonanceA, 0.0f, 1.0f);
        const float clampedB = std::clamp(resonanceB, 0.0f, 1.0f);
        feed.targetCutoff = Float4 { targetA, targetA, targetB, targetB };
        feed.resonance = Float4 { clampedA, clampedA, clampedB, clampedB };

        feed.ampEnvelope = ampEnv.tick();

        sourceFollowers =
            followLevels(sourceFollowers, Float4 { std::abs(s1), std::abs(s2), std::abs(s3), 0.0f });
        return feed;
    }

    void finish(Voice& v, const Parts& parts, Memo& m) const noexcept
    {
        v.osc1 = osc1;
        v.osc2 = osc2;
        v.sub = sub;
        v.osc1Env = osc1Env;
        v.osc2Env = osc2Env;
        v.subEnv = subEnv;
        v.filterAEnv = filterAEnv;
        v.filterBEnv = filterBEnv;
        v.ampEnv = ampEnv;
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
        parts.osc1Pan = osc1Pan;
        parts.osc2Pan = osc2Pan;
        parts.osc1Follower = sourceFollowers[0];
        parts.osc2Follower = sourceFollowers[1];
        parts.subFollower = sourceFollowers[2];
        // Published once per run: the widgets read them on a timer.
        parts.osc1Level.store(parts.osc1Follower, std::memory_order_relaxed);
        parts.osc2Level.store(parts.osc2Follower, std::memory_order_relaxed);
        parts.subLevel.store(parts.subFollower, std::memory_order_relaxed);
        m.osc1Pan = memo.osc1Pan;
        m.osc2Pan = memo.osc2Pan;
        m.subPan = memo.subPan;
        m.osc1Detune = memo.osc1Detune;
        m.osc2Detune = memo.osc2Detune;
        v.gridRamps.clock.position = ramps.position;
    }

    Oscillator osc1, osc2, sub;
    Increment osc1Increment, osc2Increment, subIncrement;
    DecayEnvelope osc1Env, osc2Env, subEnv, filterAEnv, filterBEnv, ampEnv;
    float frequency = 0.0f, glideLeft = 0.0f;
    float glideTarget = 0.0f, glideTotal = 0.0f;
    Smoother filterACutoff, filterAResonance, filterADrive, filterBCutoff, filterBResonance, filterBDrive,
        subPan, volume, osc1Pan, osc2Pan;
    Float4 sourceFollowers {}; // osc 1, osc 2, sub
    Memo memo;
    bool osc1Enabled = false, osc2Enabled = false, subEnabled = false;
    float osc1Detune = 0.0f, osc2Detune = 0.0f;
    int osc1Route = 0, osc2Route = 0, subRoute = 0;
    float subOctave = 1.0f;
    bool accent = false;
    // The ramped settings: their curves (c0, c1, c2 and the last point's value; lanes 0-3 and 4-7),
    // where the interval stands, and this sample's values.
    Float4 rampsLow[4] {}, rampsHigh[4] {};
    GridRamps::Clock ramps;
    bool rampsFlat = true;
    float osc1Level = 0.0f, osc2Level = 0.0f, subLevel = 0.0f, accentGain = 0.7f;
    float filterAEnvMod = 0.0f, filterBEnvMod = 0.0f, thresholdLeft = 1.0f, thresholdRight = 1.0f;
    // The last sample's values, which the voice keeps.
    float cutoffA = 0.0f, resonanceA = 0.0f, driveA = 0.0f, cutoffB = 0.0f, resonanceB = 0.0f, driveB = 0.0f;
    float panSub = 0.0f, pan1 = 0.0f, pan2 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
};

// Everything after the filters: drive, mix, limiters, meters, the output follower and the samples.
struct OutputStage
{
    OutputStage(const Parts& parts, const Meters& meters, const Memo& m, juce::AudioBuffer<float>& buffer)
        : limiters(StereoLimiter::of(parts.limiterLeft, parts.limiterRight)),
          masterFollower { parts.masterFollower, 0.0f, 0.0f, 0.0f },
          peakBefore(meters.peakBefore),
          peakAfter(meters.peakAfter),
          lowestGain(meters.lowestGain),
          driveA(m.driveA),
          driveB(m.driveB),
          channels(buffer.getNumChannels()),
          left(channels > 0 ? buffer.getWritePointer(0) : scratch),
          right(channels > 1 ? buffer.getWritePointer(1) : scratch + 1),
          leftStride(channels > 0 ? 1 : 0),
          rightStride(channels > 1 ? 1 : 0)
    {
    }

    __attribute__((always_inline)) void take(const FilterFeed& feed, Float4 filtered, int i) noexcept
    {
        const float in[4] = { filtered[0], filtered[1], filtered[2], filtered[3] };
        float driven[4];
        drive(in, driveTerms(driveA, feed.driveA), driveTerms(driveB, feed.driveB), driven);

        const float eAmp = feed.ampEnvelope;
        float l = feed.volume * (feed.accentGain * (eAmp * ((driven[0] + driven[2]) + feed.dryLeft)));
        float r = feed.volume * (feed.accentGain * (eAmp * ((driven[1] + driven[3]) + feed.dryRight)));

        peakBefore = std::max({ peakBefore, std::abs(l), std::abs(r) });

        limiters.threshold[0] = feed.thresholdLeft;
        limiters.threshold[1] = feed.thresholdRight;
        const Float4 limited = limiters.process(Float4 { l, r, 0.0f, 0.0f });
        l = limited[0];
        r = limited[1];

        peakAfter = std::max({ peakAfter, std::abs(l), std::abs(r) });
        // The reduction in dB falls as the gain rises, so the block's largest one is that of its
        // lowest gain: one logarithm per block instead of two per sample.
        lowestGain = std::min({ lowestGain, limiters.gain[0], limiters.gain[1] });

        masterFollower = followLevels(masterFollower, Float4 { std::abs((l + r) * 0.5f), 0.0f, 0.0f, 0.0f });

        left[i * leftStride] = l;
        right[i * rightStride] = r;
    }

    void finish(juce::AudioBuffer<float>& buffer, int from, int to, const Parts& parts, const Meters& meters,
                Memo& m) const noexcept
    {
        // Channels beyond the first two get the mean of the two sides.
        for (int ch = 2; ch < channels; ++ch)
        {
            float* const out = buffer.getWritePointer(ch);
            for (int i = from; i < to; ++i)
                out[i] = (left[i] + right[i]) * 0.5f;
        }
        parts.limiterLeft.gain = limiters.gain[0];
        parts.limiterRight.gain = limiters.gain[1];
        parts.masterFollower = masterFollower[0];
        parts.masterLevel.store(masterFollower[0], std::memory_order_relaxed);
        meters.peakBefore = peakBefore;
        meters.peakAfter = peakAfter;
        meters.lowestGain = lowestGain;
        m.driveA = driveA;
        m.driveB = driveB;
    }

    StereoLimiter limiters;
    Float4 masterFollower;
    float peakBefore, peakAfter, lowestGain;
    Memo::Drive driveA, driveB;
    const int channels;
    float scratch[2] = {};
    // A missing channel is written to scratch, over and over.
    float* const __restrict left;
    float* const __restrict right;
    const int leftStride, rightStride;
};

// The run's samples from .. to - 1, every one through the whole chain; returns where it stopped
// (see renderSoundingRun).
int renderSounding(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
                   const Meters& meters, Memo& memo, GridPoints& points) noexcept
{
    const int n = to - from;
    v.osc1Deferred.beforeWrites(v.osc1Delay, n);
    v.osc2Deferred.beforeWrites(v.osc2Delay, n);

    auto filters = DiodeLadderFilterBank::load(v.filterALeft, v.filterARight, v.filterBLeft, v.filterBRight);
    LatencyLine::Tap delay1 = v.osc1Delay.tap(), delay2 = v.osc2Delay.tap();
    SourceStage sources(v, parts, memo);
    OutputStage output(parts, meters, memo, buffer);

    // The filters' stages are a long chain of dependent operations, and the same sample's other
    // work can hardly run beside it: the sources and the filters' coefficients of the next few
    // samples can. So the run goes in chunks: the sources and coefficients work one chunk ahead,
    // the stages of the current chunk run beside them, and the output stage takes the chunk after
    // its stages are done, in a loop of its own that waits for nothing. A grid point begins a
    // chunk: the sources reach it a chunk before the output does. The first chunk's sources and
    // the last chunk's stages have nothing beside them; a short run (a small host block) spends
    // a larger share of its time on them, so it goes in chunks of 8.
    constexpr int longest = 16;
    const int chunk = n <= 64 ? 8 : longest;
    const auto chunkFrom = [&points, from, n, chunk](int start) {
        const int untilPoint = points.next - from - start;
        return std::min({ chunk, n - start, untilPoint > 0 ? untilPoint : chunk });
    };
    FilterFeed feeds[2][longest];
    Float4 lastStages[longest];
    int length = chunkFrom(0);
    for (int j = 0; j < length; ++j)
    {
        FilterFeed& f = feeds[0][j];
        f = sources.next(delay1, delay2);
        f.coefficients = DiodeLadderFilterBank::prepareSample(filters, f.targetCutoff, f.resonance);
    }

    int end = n;
    bool sourcesHoldTheVoice = true;
    int turn = 0;
    for (int start = 0; start < end; turn ^= 1)
    {
        const int upcomingStart = start + length;
        int ahead = 0;
        if (upcomingStart < end)
        {
            if (from + upcomingStart == points.next)
            {
                sources.finish(v, parts, memo);
                const bool sounds = points.handler->atGridPoint(points.next);
                points.next += points.interval;
                if (sounds)
                {
                    sources.take(v, parts, memo);
                    ahead = chunkFrom(upcomingStart);
                }
                else
                {
                    end = upcomingStart;
                    sourcesHoldTheVoice = false;
                }
            }
            else
            {
                ahead = chunkFrom(upcomingStart);
            }
        }

        const FilterFeed* const current = feeds[turn];
        FilterFeed* const upcoming = feeds[turn ^ 1];
        for (int j = 0; j < length; ++j)
        {
            // The stages' operations wait on one another; issued all at once they would fill the
            // processor's queues and hold back the independent work behind them. Issued in three
            // parts between the pieces of the next chunk's work, they leave room for it.
            auto inFlight = DiodeLadderKernel::stagesFront(filters.stages, current[j].input,
                                                           current[j].coefficients.step);
            if (j < ahead)
                upcoming[j] = sources.next(delay1, delay2);
            DiodeLadderKernel::stagesMiddle(filters.stages, inFlight, current[j].coefficients.step);
            if (j < ahead)
                upcoming[j].coefficients = DiodeLadderFilterBank::prepareSample(
                    filters, upcoming[j].targetCutoff, upcoming[j].resonance);
            lastStages[j] =
                DiodeLadderKernel::stagesBack(filters.stages, inFlight, current[j].coefficients.step);
        }
        // An upcoming chunk longer than this one has the rest of its sources worked out here.
        for (int j = length; j < ahead; ++j)
        {
            upcoming[j] = sources.next(delay1, delay2);
            upcoming[j].coefficients = DiodeLadderFilterBank::prepareSample(filters, upcoming[j].targetCutoff,
                                                                            upcoming[j].resonance);
        }
        for (int j = 0; j < length; ++j)
            output.take(current[j], DiodeLadderFilterBank::output(lastStages[j], current[j].coefficients),
                        from + start + j);
        start = upcomingStart;
        length = ahead;
    }

    DiodeLadderFilterBank::store(filters, v.filterALeft, v.filterARight, v.filterBLeft, v.filterBRight);
    delay1.finish(v.osc1Delay);
    delay2.finish(v.osc2Delay);
    if (sourcesHoldTheVoice)
        sources.finish(v, parts, memo);
    output.finish(buffer, from, from + end, parts, meters, memo);

    v.osc1Deferred.afterWrites(v.osc1Delay, end);
    v.osc2Deferred.afterWrites(v.osc2Delay, end);
    return from + end;
}
} // namespace

void renderRun(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
               const Meters& meters, Memo& memo, Silence silence) noexcept
{
    if (to <= from)
        return;
    SilentStretch::Ramps ramps;
    switch (silence == Silence::skip ? SilentStretch::quietness(v, parts, ramps) : SilentStretch::Quiet::no)
    {
        case SilentStretch::Quiet::silent:
            SilentStretch::skip(v, parts, buffer, from, to, ramps, meters, memo);
            break;
        case SilentStretch::Quiet::ringing:
            SilentStretch::ringOut(v, parts, buffer, from, to, meters, memo);
            break;
        case SilentStretch::Quiet::no:
        {
            GridPoints none;
            renderSounding(v, parts, buffer, from, to, meters, memo, none);
            break;
        }
    }
}

int renderSoundingRun(Voice& v, const Parts& parts, juce::AudioBuffer<float>& buffer, int from, int to,
                      const Meters& meters, Memo& memo, GridPoints& points) noexcept
{
    if (to <= from)
        return from;
    return renderSounding(v, parts, buffer, from, to, meters, memo, points);
}

bool isQuiet(const Voice& v) noexcept
{
    return SilentStretch::isQuiet(v);
}

void catchUp(Voice& v, const Parts& parts, QuietBacklog& backlog, const Meters& meters, Memo& memo) noexcept
{
    if (backlog.samples <= 0)
        return;
    const int n = backlog.samples;
    backlog.samples = 0;
    // The samples are in the blocks already; only the voice's state moves on.
    juce::AudioBuffer<float> written;
    SilentStretch::Ramps ramps;
    if (SilentStretch::howQuiet(v, parts, ramps) == SilentStretch::Quiet::silent)
        SilentStretch::skip(v, parts, written, 0, n, ramps, meters, memo);
    else
        SilentStretch::ringOut(v, parts, written, 0, n, meters, memo);
}
} // namespace VoiceChain
