/*
 * Carries the synth's parameter values into one voice, its envelopes, limiters, smoothers and
 * delay lines, writing a destination only when its value has changed. Once per block, readBlock
 * loads every target's raw value into `next`. For a routed target it adds each routing's share of
 * the sources in normalised space, then converts back. Once per block, apply writes whatever
 * differs from `applied` and then copies `next` into it. At each grid point, modulate recomputes
 * only the routed targets and writes the changed ones straight into `applied`. Both the per-target
 * normalised base and the last conversion are cached, so unchanged inputs skip the range
 * arithmetic.
 */
#include "core/VoiceParameterTransfer.h"

#include "engine/Lfo.h"
#include "engine/SameBits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using VoiceChain::Smoother;

// A smoother keeps its ramp when the new target is the old one up to rounding.
bool approximatelyEqual(float a, float b) noexcept
{
    // An infinity matches only the same infinity, and a NaN matches nothing, so a NaN target is
    // always passed on to the smoother.
    if (!(std::isfinite(a) && std::isfinite(b)))
        return a == b;
    const float diff = std::abs(a - b);
    // The absolute floor covers values near zero, where the relative tolerance shrinks to nothing.
    // At 1000, the tolerance is about 1.2e-4, so a one-step float difference there (about 6.1e-5)
    // leaves the smoother untouched.
    return diff <= std::numeric_limits<float>::min()
           || diff <= std::numeric_limits<float>::epsilon() * std::max(std::abs(a), std::abs(b));
}

void setSmootherTarget(Smoother& smoother, float target) noexcept
{
    // The comparison is against the smoother's target, not its current value, so a ramp already
    // heading to this value keeps running.
    if (!approximatelyEqual(target, smoother.getTargetValue()))
        smoother.setTargetValue(target);
}

float frac(float x) noexcept
{
    // The result lies in [0, 1) for negative inputs too: -0.25 gives 0.75.
    return x - std::floor(x);
}

// The envelopes' fixed attack and release times.
constexpr float attack3ms = 0.003f, release10ms = 0.01f, attack2ms = 0.002f, release50ms = 0.05f;

void setEnvelopeTimes(DecayEnvelope& env, float attack, float decay, float release) noexcept
{
    // Only the decay is floored at 0.5 ms, so a decay modulated to zero or below still reaches the
    // envelope as a positive time.
    env.setTimes(attack, std::max(0.0005f, decay), release);
}

// The delay of one oscillator in milliseconds: its own time, or a note length of the block tempo.
float delayMilliseconds(const RawParameter& timeMs, const RawParameter& sync, const RawParameter& rate,
                        const RawParameter& triplet, double blockTempo) noexcept
{
    if (!isOn(sync))
        return plain(timeMs);
    // The index is clamped so syncRateCyclesPerQuarterNote is only ever asked for 0 to 10.
    const int index = std::clamp(asIndex(rate), 0, 10);
    const double cyclesPerBeat = std::max(0.0001, static_cast<double>(syncRateCyclesPerQuarterNote(index))
                                                      * (isOn(triplet) ? 1.5 : 1.0));
    // One beat lasts 60000 / tempo ms, divided by the cycles per beat. At 120 BPM with 2 cycles
    // per quarter, that is 500 / 2 = 250 ms; a triplet makes it 500 / 3 ≈ 166.7 ms. Tempo is
    // floored at 1 and the result capped at 480 ms.
    return static_cast<float>(std::min(480.0, (60000.0 / std::max(1.0, blockTempo)) / cyclesPerBeat));
}

int truncatedRoute(const RawParameter& value) noexcept
{
    const int r = asIndex(value);
    // Any index other than 1 or 2, including negative ones, becomes route 0.
    return r == 1 || r == 2 ? r : 0;
}

// A target's conversions, the arithmetic of RangedAudioParameter's convertTo0to1 and
// convertFrom0to1 on the plain copy of its range.
float normalisedOf(const juce::NormalisableRange<float>& range, float plainValue) noexcept
{
    // Snapping first makes an out-of-range or off-interval plain value convert the way the
    // parameter would store it.
    return range.convertTo0to1(range.snapToLegalValue(plainValue));
}
float plainOf(const juce::NormalisableRange<float>& range, float normalised) noexcept
{
    // This is the single clamp after the routings' sum, so a sum past either end pins the plain
    // value to the range's end.
    return range.snapToLegalValue(range.convertFrom0to1(std::clamp(normalised, 0.0f, 1.0f)));
}

// A normalised value moved by each routing's share of its source, in list order, unclamped.
float movedByRoutings(float normalised, const RoutingSnapshot::Terms& routings, const float* sources) noexcept
{
    for (const auto& term : routings)
    {
        // Sources are stored unchecked; out-of-range ones must not read past the four values.
        const int source = std::clamp(term.source, 0, 3);
        // Each term moves by half its depth times its source: a base of 0.4 with depth 0.6 and
        // source 1 gives 0.7.
        normalised = normalised + (term.depth * sources[source]) * 0.5f;
    }
    return normalised;
}
} // namespace

void VoiceParameterTransfer::bind(
    const RawParameterValues& rawValues,
    const std::array<juce::RangedAudioParameter*, numModRouteTargetChoices>& targetParameters)
{
    // Only the pointer is kept, so rawValues must outlive every later readBlock.
    raw = &rawValues;
#define ZELKOR_TARGET_VALUE(name) targetValues[static_cast<size_t>(ModTarget::name)] = &rawValues.name;
    // Each listed target's raw value is stored at its ModTarget index, which readBlock then loads
    // by number.
    ZELKOR_MOD_TARGETS(ZELKOR_TARGET_VALUE)
#undef ZELKOR_TARGET_VALUE

    for (size_t t = 1; t < targetParameters.size(); ++t)
    {
        // The parameter's range reads NaN through function objects; the audio thread reads only
        // finite values, for which these plain ranges convert exactly as the parameter does.
        const auto& r = targetParameters[t]->getNormalisableRange();
        plainRanges[t] = juce::NormalisableRange<float>(r.start, r.end, r.interval, r.skew, r.symmetricSkew);
    }
    // A NaN never matches a finite value bit for bit. The first readBlock therefore works out
    // every routed target's normalised base, and the first modulated call converts afresh; with
    // `applied` invalid, the next apply writes everything.
    normalisedFor.fill(std::numeric_limits<float>::quiet_NaN());
    conversions.fill({ std::numeric_limits<float>::quiet_NaN(), 0.0f });
    applied.valid = false;
}

float VoiceParameterTransfer::modulatedValue(ModTarget target, float baseValue,
                                             const RoutingSnapshot::Terms& routings,
                                             const float* sources) const noexcept
{
    const auto& range = plainRanges[static_cast<size_t>(target)];
    // This performs the same steps as modulated, but on the given base and terms and without the
    // caches, so it can be const.
    const float v = movedByRoutings(normalisedOf(range, baseValue), routings, sources);
    // A routing's depth can come from anywhere a host or the window sets it; a sum that is not
    // finite leaves the value unmodulated.
    if (!std::isfinite(v))
        return baseValue;
    return plainOf(range, v);
}

float VoiceParameterTransfer::modulated(int target, const std::array<float, 4>& sources) noexcept
{
    const auto t = static_cast<size_t>(target);
    // This relies on the last readBlock having filled normalisedBase and terms for this target,
    // and on its RoutingSnapshot still existing.
    const float v = movedByRoutings(normalisedBase[t], *terms[t], sources.data());
    if (!std::isfinite(v))
        return base[t];
    // A source that holds (a sample-and-hold LFO, an envelope at rest) gives the same sum again.
    auto& last = conversions[t];
    // Bit comparison means an identical sum reuses the cached plain value and skips the range
    // arithmetic.
    if (!sameBits(v, last.normalised))
        last = { v, plainOf(plainRanges[t], v) };
    return last.plain;
}

bool VoiceParameterTransfer::readBlock(const RoutingSnapshot& routes, const std::array<float, 4>& sources,
                                       double blockTempo) noexcept
{
    // The routed list is rebuilt in target order every block, so modulate visits only this block's
    // routed targets.
    routedCount = 0;
    // Until something has been applied, every block reports a change.
    bool changed = !applied.valid;
    for (int target = 1; target < numModRouteTargetChoices; ++target)
    {
        const auto t = static_cast<size_t>(target);
        const float value = targetValues[t]->load();
        base[t] = value;
        const auto& routings = routes.termsFor(target);
        if (routings.count == 0)
        {
            // An unrouted target passes its raw value through unchanged.
            next.targets[t] = value;
        }
        else
        {
            terms[t] = &routings;
            routed[static_cast<size_t>(routedCount++)] = target;
            // normalisedFor holds the base value that normalisedBase was derived from.
            if (!sameBits(value, normalisedFor[t]))
            {
                normalisedBase[t] = normalisedOf(plainRanges[t], value);
                normalisedFor[t] = value;
            }
            // The sources here are the values the last grid point left, so the block starts where
            // modulation stood.
            next.targets[t] = modulated(target, sources);
        }
        changed = changed || !sameBits(next.targets[t], applied.targets[t]);
    }
    readPlainSettings(blockTempo);
    // The plain settings are read every block; any difference from `applied`, in a target or a
    // plain setting, makes the block need apply.
    return changed || !samePlainSettings(next, applied);
}

void VoiceParameterTransfer::readPlainSettings(double blockTempo) noexcept
{
    const auto& r = *raw;
    next.osc1Waveform = asIndex(r.waveform);
    next.osc2Waveform = asIndex(r.osc2Waveform);
    next.subWaveform = asIndex(r.subWaveform) == 0 ? 2 : 3; // sine or triangle
    // Indices 0, 1 and 2 become shifts of -1, 0 and +1.
    next.subOctaveShift = asIndex(r.subOctave) - 1;
    next.osc1Route = truncatedRoute(r.osc1Route);
    next.osc2Route = truncatedRoute(r.osc2Route);
    next.subRoute = truncatedRoute(r.subRoute);
    next.osc1Enabled = isOn(r.osc1Enabled);
    next.osc2Enabled = isOn(r.osc2Enabled);
    next.subEnabled = isOn(r.subEnabled);
    // A synced delay depends on the block tempo, so a tempo change alone can make readBlock return
    // true.
    next.osc1DelayMs = delayMilliseconds(r.osc1Latency, r.osc1LatencySync, r.osc1LatencyRate,
                                         r.osc1LatencyTriplet, blockTempo);
    next.osc2DelayMs = delayMilliseconds(r.osc2Latency, r.osc2LatencySync, r.osc2LatencyRate,
                                         r.osc2LatencyTriplet, blockTempo);
}

bool VoiceParameterTransfer::samePlainSettings(const Settings& a, const Settings& b) noexcept
{
    // Targets and valid are compared elsewhere; the delays are compared bit for bit like the
    // targets.
    return a.osc1Waveform == b.osc1Waveform && a.osc2Waveform == b.osc2Waveform
           && a.subWaveform == b.subWaveform && a.subOctaveShift == b.subOctaveShift
           && a.osc1Route == b.osc1Route && a.osc2Route == b.osc2Route && a.subRoute == b.subRoute
           && a.osc1Enabled == b.osc1Enabled && a.osc2Enabled == b.osc2Enabled && a.subEnabled == b.subEnabled
           && sameBits(a.osc1DelayMs, b.osc1DelayMs) && sameBits(a.osc2DelayMs, b.osc2DelayMs);
}

void VoiceParameterTransfer::apply(Voice& voice, const VoiceChain::Parts& parts) noexcept
{
    for (int target = 1; target < numModRouteTargetChoices; ++target)
    {
        const auto t = static_cast<size_t>(target);
        // The new value is written first so that settleRamp snaps the grid ramp to it instead of
        // letting it glide.
        if (!applied.valid || !sameBits(next.targets[t], applied.targets[t]))
        {
            applyTarget(target, next.targets[t], voice, parts);
            settleRamp(target, voice, parts);
        }
    }
    if (!applied.valid || !samePlainSettings(next, applied))
        applyPlainSettings(next, voice);
    // `next` never has valid set, so the flag is raised after the copy.
    applied = next;
    applied.valid = true;
}

void VoiceParameterTransfer::modulate(const std::array<float, 4>& sources, Voice& voice,
                                      const VoiceChain::Parts& parts) noexcept
{
    for (int k = 0; k < routedCount; ++k)
    {
        const int target = routed[static_cast<size_t>(k)];
        const auto t = static_cast<size_t>(target);
        const float value = modulated(target, sources);
        // An unchanged value leaves its envelope, smoother or limiter untouched.
        if (sameBits(value, applied.targets[t]))
            continue;
        applyTarget(target, value, voice, parts);
        // The next readBlock compares against this modulated value, so apply writes only what has
        // moved since the grid point.
        applied.targets[t] = value;
    }
}

int VoiceParameterTransfer::tuneOffset() const noexcept
{
    // Halves away from zero: 0.5 gives 1, -0.5 gives -1.
    return static_cast<int>(std::lround(applied.targets[static_cast<size_t>(ModTarget::tune)]));
}

void VoiceParameterTransfer::applyPlainSettings(const Settings& s, Voice& voice) noexcept
{
    voice.osc1.waveform = s.osc1Waveform;
    voice.osc2Enabled = s.osc2Enabled;
    voice.osc2.waveform = s.osc2Waveform;
    voice.osc1Enabled = s.osc1Enabled;
    voice.subEnabled = s.subEnabled;
    voice.sub.waveform = s.subWaveform;
    voice.subOctaveShift = s.subOctaveShift;
    voice.osc1Route = s.osc1Route;
    voice.osc2Route = s.osc2Route;
    voice.subRoute = s.subRoute;
    // Both delays are set whenever any plain setting changed, even when neither delay moved.
    voice.osc1Delay.setDelayMs(s.osc1DelayMs);
    voice.osc2Delay.setDelayMs(s.osc2DelayMs);
}

void VoiceParameterTransfer::settleRamp(int target, Voice& voice, const VoiceChain::Parts& parts) noexcept
{
    auto& ramps = voice.gridRamps;
    // Only the ramped targets have a case here; any other target has nothing to settle.
    switch (static_cast<ModTarget>(target))
    {
        case ModTarget::osc1Level:
            ramps.settle(GridRamps::osc1Level, voice.osc1Level);
            break;
        case ModTarget::osc2Level:
            ramps.settle(GridRamps::osc2Level, voice.osc2Level);
            break;
        case ModTarget::subLevel:
            ramps.settle(GridRamps::subLevel, voice.subLevel);
            break;
        case ModTarget::accent:
            ramps.settle(GridRamps::accentAmount, voice.accentAmount);
            break;
        case ModTarget::filterAEnvMod:
            ramps.settle(GridRamps::filterAEnvMod, voice.filterAEnvMod);
            break;
        case ModTarget::filterBEnvMod:
            ramps.settle(GridRamps::filterBEnvMod, voice.filterBEnvMod);
            break;
        case ModTarget::limiterThreshold:
            // The threshold feeds two ramps, one per limiter, and both settle together.
            ramps.settle(GridRamps::thresholdLeft, parts.limiterLeft.threshold);
            ramps.settle(GridRamps::thresholdRight, parts.limiterRight.threshold);
            break;
        default:
            break;
    }
}

void VoiceParameterTransfer::applyTarget(int target, float value, Voice& voice,
                                         const VoiceChain::Parts& parts) noexcept
{
    // A value ends up as a plain voice field, an envelope time, a limiter threshold or a smoother
    // target; tune is the one with no destination here.
    switch (static_cast<ModTarget>(target))
    {
        case ModTarget::phase:
            // Phase is wrapped into [0, 1), so 1.25 and 0.25 give the same offset.
            voice.osc1.phaseOffset = frac(value);
            break;
        case ModTarget::osc2Level:
            voice.osc2Level = value;
            break;
        case ModTarget::osc2Detune:
            voice.osc2Detune = value;
            break;
        case ModTarget::osc2Phase:
            voice.osc2.phaseOffset = frac(value);
            break;
        case ModTarget::osc1Level:
            voice.osc1Level = value;
            break;
        case ModTarget::osc1Detune:
            voice.osc1Detune = value;
            break;
        case ModTarget::decay:
            // The oscillator and amp envelopes use a 3 ms attack and 10 ms release; the filter
            // envelopes use 2 ms and 50 ms.
            setEnvelopeTimes(voice.ampEnv, attack3ms, value, release10ms);
            break;
        case ModTarget::accent:
            voice.accentAmount = value;
            break;
        case ModTarget::slideTime:
            // Milliseconds become samples at the voice's rate: 50 ms at 48000 Hz is 2400 samples.
            voice.setGlideLength(static_cast<float>(static_cast<double>(value) * 0.001 * voice.sampleRate()));
            break;
        case ModTarget::limiterThreshold:
            // Both channels get the same threshold, keeping left and right limiting matched.
            parts.limiterLeft.setThresholdDb(value);
            parts.limiterRight.setThresholdDb(value);
            break;
        case ModTarget::tune:
            break; // read by the note input through tuneOffset()
        case ModTarget::osc1Decay:
            setEnvelopeTimes(voice.osc1Env, attack3ms, value, release10ms);
            break;
        case ModTarget::osc2Decay:
            setEnvelopeTimes(voice.osc2Env, attack3ms, value, release10ms);
            break;
        case ModTarget::subLevel:
            voice.subLevel = value;
            break;
        case ModTarget::subDecay:
            setEnvelopeTimes(voice.subEnv, attack3ms, value, release10ms);
            break;
        case ModTarget::filterADecay:
            setEnvelopeTimes(voice.filterAEnv, attack2ms, value, release50ms);
            break;
        case ModTarget::filterAEnvMod:
            voice.filterAEnvMod = value;
            break;
        case ModTarget::filterBDecay:
            setEnvelopeTimes(voice.filterBEnv, attack2ms, value, release50ms);
            break;
        case ModTarget::filterBEnvMod:
            voice.filterBEnvMod = value;
            break;
        case ModTarget::filterACutoff:
            // The smoother targets go through setSmootherTarget, so a near-identical value does
            // not restart the ramp.
            setSmootherTarget(parts.filterACutoff, value);
            break;
        case ModTarget::filterAResonance:
            setSmootherTarget(parts.filterAResonance, value);
            break;
        case ModTarget::filterADrive:
            setSmootherTarget(parts.filterADrive, value);
            break;
        case ModTarget::filterBCutoff:
            setSmootherTarget(parts.filterBCutoff, value);
            break;
        case ModTarget::filterBResonance:
            setSmootherTarget(parts.filterBResonance, value);
            break;
        case ModTarget::filterBDrive:
            setSmootherTarget(parts.filterBDrive, value);
            break;
        case ModTarget::subPan:
            setSmootherTarget(parts.subPan, value);
            break;
        case ModTarget::volume:
            setSmootherTarget(parts.volume, value);
            break;
        case ModTarget::osc1Pan:
            setSmootherTarget(parts.osc1Pan, value);
            break;
        case ModTarget::osc2Pan:
            setSmootherTarget(parts.osc2Pan, value);
            break;
        case ModTarget::none:
            break;
    }
}
