// The audio thread's side of the processor: preparation, the block driver and MIDI note input;
// the per-sample signal chain lives in engine/VoiceChain.h. Nothing here allocates, locks or
// waits for another thread.

#include "core/PluginProcessor.h"

#include "engine/VoiceChain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
using VoiceChain::Smoother;

// A smoother keeps its ramp when the new target is the old one up to rounding.
bool approximatelyEqual(float a, float b) noexcept
{
    if (!(std::isfinite(a) && std::isfinite(b)))
        return a == b;
    const float diff = std::abs(a - b);
    return diff <= std::numeric_limits<float>::min()
           || diff <= std::numeric_limits<float>::epsilon() * std::max(std::abs(a), std::abs(b));
}

void setSmootherTarget(Smoother& smoother, float target) noexcept
{
    if (!approximatelyEqual(target, smoother.getTargetValue()))
        smoother.setTargetValue(target);
}

float frac(float x) noexcept
{
    return x - std::floor(x);
}

// Every parameter the block reads goes through one of these: each reads a finite value.
bool isOn(const RawParameter& p) noexcept
{
    return p.load() > 0.5f;
}
int asIndex(const RawParameter& p) noexcept
{
    return static_cast<int>(p.load());
}
float plain(const RawParameter& p) noexcept
{
    return p.load();
}

// Halves away from zero: 0.5 gives 1, -0.5 gives -1.
int roundedTuneOffset(float tune) noexcept
{
    return static_cast<int>(std::lround(tune));
}

float midiNoteFrequency(int note, int tuneOffset) noexcept
{
    // The same law as the sequencer's steps, so a key and a step of one note agree to the bit.
    return 440.0f * std::pow(2.0f, static_cast<float>(note + tuneOffset - 69) / 12.0f);
}

void setEnvelopeTimes(DecayEnvelope& env, float attack, float decay, float release) noexcept
{
    env.setTimes(attack, std::max(0.0005f, decay), release);
}

// The delay of one oscillator in milliseconds: its own time, or a note length of the block tempo.
float delayMilliseconds(const RawParameter& timeMs, const RawParameter& sync, const RawParameter& rate,
                        const RawParameter& triplet, double blockTempo) noexcept
{
    if (!isOn(sync))
        return plain(timeMs);
    const int index = std::clamp(asIndex(rate), 0, 10);
    const double cyclesPerBeat = std::max(0.0001, static_cast<double>(syncRateCyclesPerQuarterNote(index))
                                                      * (isOn(triplet) ? 1.5 : 1.0));
    return static_cast<float>(std::min(480.0, (60000.0 / std::max(1.0, blockTempo)) / cyclesPerBeat));
}

} // namespace

//==============================================================================
namespace
{
// Room for every key of a keyboard and then some; a fuller stack drops its oldest note.
constexpr size_t maxHeldNotes = 128;

// What the block knows of the host's transport.
struct BlockTransport
{
    bool synced = false;
    double tempo = 120.0;
    bool hostPlaying = false;
    bool hasHostPpq = false;
    double hostPpq = 0.0;
};

BlockTransport readHostTransport(QuarvoAudioProcessor& p)
{
    BlockTransport transport;
    transport.synced = isOn(p.rawValues.seqSync);
    transport.tempo = static_cast<double>(plain(p.rawValues.seqBpm));
    // With sync off the host's transport is not consulted at all.
    if (!transport.synced)
        return transport;

    auto* playHead = p.getPlayHead();
    if (playHead == nullptr)
        return transport;

    const auto position = playHead->getPosition();
    if (!position.hasValue())
        return transport;

    transport.hostPlaying = position->getIsPlaying();
    if (const auto bpm = position->getBpm())
        transport.tempo = *bpm;
    if (const auto ppq = position->getPpqPosition())
    {
        transport.hasHostPpq = true;
        transport.hostPpq = *ppq;
    }
    return transport;
}

// Takes the LFO and envelope settings, runs both sources over the block, fills the four source
// values and publishes them for the widgets.
void runModulationSources(QuarvoAudioProcessor& p, const BlockTransport& transport, int numSamples,
                          float* modSourceValues)
{
    const auto& raw = p.rawValues;
    for (int n = 0; n < 2; ++n)
    {
        Lfo& lfo = p.lfos[static_cast<size_t>(n)];
        lfo.waveform = asIndex(raw.lfoWaveform[n]);
        lfo.sync = isOn(raw.lfoSync[n]);
        lfo.retrigger = isOn(raw.lfoRetrigger[n]);
        lfo.rateHz = std::max(plain(raw.lfoRateHz[n]), 0.01f);
        lfo.syncRate = syncRateCyclesPerQuarterNote(asIndex(raw.lfoSyncRate[n]));
        lfo.triplet = isOn(raw.lfoTriplet[n]);
        lfo.bpm = transport.tempo;

        // Only the custom shape reads the breakpoints; another shape leaves the last ones alone.
        if (lfo.waveform != Lfo::customShape)
            continue;
        std::array<Lfo::CustomPoint, CustomCurve::maxPoints> slots;
        for (int k = 0; k < CustomCurve::maxPoints; ++k)
        {
            auto& slot = slots[static_cast<size_t>(k)];
            slot.x = plain(raw.lfoPtX[n][k]);
            slot.y = plain(raw.lfoPtY[n][k]);
            slot.curve = plain(raw.lfoPtCurve[n][k]);
            slot.active = isOn(raw.lfoPtActive[n][k]);
        }
        lfo.setCustomPoints(slots);
    }

    for (int n = 0; n < 2; ++n)
    {
        ModEnvelope& env = p.modEnvelopes[static_cast<size_t>(n)];
        env.attack = plain(raw.envAttack[n]);
        env.decay = plain(raw.envDecay[n]);
        env.sustain = std::clamp(plain(raw.envSustain[n]), 0.0f, 1.0f);
        env.release = plain(raw.envRelease[n]);
        env.loop = isOn(raw.envLoop[n]);
    }

    const auto hostPpq = transport.hasHostPpq ? std::optional<double>(transport.hostPpq) : std::nullopt;
    modSourceValues[0] = advanceLfo(p.lfos[0], transport.synced, hostPpq, numSamples);
    modSourceValues[1] = advanceLfo(p.lfos[1], transport.synced, hostPpq, numSamples);

    stepModEnvelopes(p.modEnvelopes, numSamples);

    modSourceValues[2] = 2.0f * p.modEnvelopes[0].value - 1.0f;
    modSourceValues[3] = 2.0f * p.modEnvelopes[1].value - 1.0f;

    for (size_t n = 0; n < 2; ++n)
    {
        p.uiLfoPhase[n].store(static_cast<float>(p.lfos[n].phase));
        p.uiEnvLevel[n].store(p.modEnvelopes[n].value);
        p.uiEnvStage[n].store(p.modEnvelopes[n].stage);
    }
    for (size_t s = 0; s < 4; ++s)
        p.uiModSourceValue[s].store(modSourceValues[s]);
}

// Moves the block's parameter values into the voice, its envelopes, the limiters, the smoothers
// and the delay lines. Returns the modulated "tune", which note pitches use.
float applyVoiceParameters(QuarvoAudioProcessor& p, const float* mod, double blockTempo)
{
    const auto& raw = p.rawValues;
    Voice& voice = p.voice;
    // Every target reads the same snapshot of the routing list, taken without waiting.
    const RoutingSnapshot& routes = p.modMatrix.snapshotForBlock();
    const auto modulated = [&p, &routes, mod](ModTarget target, const RawParameter& value) {
        return p.getModulatedValue(routes, target, value.load(), mod);
    };
    // The envelopes' fixed attack and release times.
    constexpr float attack3ms = 0.003f, release10ms = 0.01f, attack2ms = 0.002f, release50ms = 0.05f;

    voice.osc1.waveform = asIndex(raw.waveform);
    voice.osc1.phaseOffset = frac(modulated(ModTarget::phase, raw.phase));
    voice.osc2Enabled = isOn(raw.osc2Enabled);
    voice.osc2.waveform = asIndex(raw.osc2Waveform);
    voice.osc2Level = modulated(ModTarget::osc2Level, raw.osc2Level);
    voice.osc2Detune = modulated(ModTarget::osc2Detune, raw.osc2Detune);
    voice.osc2.phaseOffset = frac(modulated(ModTarget::osc2Phase, raw.osc2Phase));
    voice.osc1Level = modulated(ModTarget::osc1Level, raw.osc1Level);
    voice.osc1Enabled = isOn(raw.osc1Enabled);
    voice.osc1Detune = modulated(ModTarget::osc1Detune, raw.osc1Detune);
    setEnvelopeTimes(voice.ampEnv, attack3ms, modulated(ModTarget::decay, raw.decay), release10ms);
    voice.accentAmount = modulated(ModTarget::accent, raw.accent);

    const float slideMs = modulated(ModTarget::slideTime, raw.slideTime);
    voice.setGlideLength(static_cast<float>(static_cast<double>(slideMs) * 0.001 * voice.sampleRate()));

    const float thresholdDb = modulated(ModTarget::limiterThreshold, raw.limiterThreshold);
    p.limiterLeft.setThresholdDb(thresholdDb);
    p.limiterRight.setThresholdDb(thresholdDb);

    const float tune = modulated(ModTarget::tune, raw.tune);

    setEnvelopeTimes(voice.osc1Env, attack3ms, modulated(ModTarget::osc1Decay, raw.osc1Decay), release10ms);
    setEnvelopeTimes(voice.osc2Env, attack3ms, modulated(ModTarget::osc2Decay, raw.osc2Decay), release10ms);
    voice.subEnabled = isOn(raw.subEnabled);
    voice.sub.waveform = asIndex(raw.subWaveform) == 0 ? 2 : 3;
    voice.subLevel = modulated(ModTarget::subLevel, raw.subLevel);
    voice.subOctaveShift = asIndex(raw.subOctave) - 1;
    setEnvelopeTimes(voice.subEnv, attack3ms, modulated(ModTarget::subDecay, raw.subDecay), release10ms);

    const auto route = [](const RawParameter& value) {
        const int r = asIndex(value);
        return r == 1 || r == 2 ? r : 0;
    };
    voice.osc1Route = route(raw.osc1Route);
    voice.osc2Route = route(raw.osc2Route);
    voice.subRoute = route(raw.subRoute);

    setEnvelopeTimes(voice.filterAEnv, attack2ms, modulated(ModTarget::filterADecay, raw.filterADecay),
                     release50ms);
    voice.filterAEnvMod = modulated(ModTarget::filterAEnvMod, raw.filterAEnvMod);
    setEnvelopeTimes(voice.filterBEnv, attack2ms, modulated(ModTarget::filterBDecay, raw.filterBDecay),
                     release50ms);
    voice.filterBEnvMod = modulated(ModTarget::filterBEnvMod, raw.filterBEnvMod);

    setSmootherTarget(p.filterACutoffSmoother, modulated(ModTarget::filterACutoff, raw.filterACutoff));
    setSmootherTarget(p.filterAResonanceSmoother,
                      modulated(ModTarget::filterAResonance, raw.filterAResonance));
    setSmootherTarget(p.filterADriveSmoother, modulated(ModTarget::filterADrive, raw.filterADrive));
    setSmootherTarget(p.filterBCutoffSmoother, modulated(ModTarget::filterBCutoff, raw.filterBCutoff));
    setSmootherTarget(p.filterBResonanceSmoother,
                      modulated(ModTarget::filterBResonance, raw.filterBResonance));
    setSmootherTarget(p.filterBDriveSmoother, modulated(ModTarget::filterBDrive, raw.filterBDrive));
    setSmootherTarget(p.subPanSmoother, modulated(ModTarget::subPan, raw.subPan));
    setSmootherTarget(p.volumeSmoother, modulated(ModTarget::volume, raw.volume));
    setSmootherTarget(p.osc1PanSmoother, modulated(ModTarget::osc1Pan, raw.osc1Pan));
    setSmootherTarget(p.osc2PanSmoother, modulated(ModTarget::osc2Pan, raw.osc2Pan));

    voice.osc1Delay.setDelayMs(delayMilliseconds(raw.osc1Latency, raw.osc1LatencySync, raw.osc1LatencyRate,
                                                 raw.osc1LatencyTriplet, blockTempo));
    voice.osc2Delay.setDelayMs(delayMilliseconds(raw.osc2Latency, raw.osc2LatencySync, raw.osc2LatencyRate,
                                                 raw.osc2LatencyTriplet, blockTempo));
    return tune;
}

void noteStart(QuarvoAudioProcessor& p, float frequency, bool accented, bool legato)
{
    if (legato)
        p.voice.glideTo(frequency);
    else
        p.voice.startFresh(frequency);
    p.voice.setAccent(accented);
    for (auto& lfo : p.lfos)
        lfo.noteStart();
    for (auto& env : p.modEnvelopes)
        env.noteStart();
}

void noteEnd(QuarvoAudioProcessor& p)
{
    p.voice.release();
    for (auto& env : p.modEnvelopes)
        env.noteEnd();
}

void pushHeldNote(std::vector<int>& heldNotes, int note)
{
    // Never grow on the audio thread: a full stack forgets its oldest note.
    if (heldNotes.size() >= heldNotes.capacity())
    {
        if (heldNotes.empty())
            return;
        heldNotes.erase(heldNotes.begin());
    }
    heldNotes.push_back(note);
}

// Notes only, on any channel; everything else is ignored.
void handleMidiMessage(QuarvoAudioProcessor& p, const juce::uint8* data, int numBytes, int tuneOffset)
{
    if (numBytes < 3)
        return;

    const int status = data[0] & 0xf0;
    const int note = data[1];
    const int velocity = data[2];
    auto& heldNotes = p.heldNotes;

    if (status == 0x90 && velocity > 0)
    {
        const bool wasEmpty = heldNotes.empty();
        pushHeldNote(heldNotes, note);
        const bool accented = static_cast<float>(velocity) * (1.0f / 127.0f) > 0.78f;
        noteStart(p, midiNoteFrequency(note, tuneOffset), accented, !wasEmpty);
        return;
    }

    if (status != 0x80 && status != 0x90)
        return;

    heldNotes.erase(std::remove(heldNotes.begin(), heldNotes.end(), note), heldNotes.end());
    if (heldNotes.empty())
    {
        noteEnd(p);
        return;
    }
    // Back to the newest note still held, unaccented; the modulation sources are left alone.
    p.voice.glideTo(midiNoteFrequency(heldNotes.back(), tuneOffset));
    p.voice.setAccent(false);
}

// A meter's level: silence reads -120 dB.
float peakDecibels(float peak) noexcept
{
    return 20.0f * std::log10(std::max(0.000001f, peak));
}

// Meter accumulators of one block.
struct BlockRender
{
    float peakBefore = 0.0f;
    float peakAfter = 0.0f;
    float lowestGain = 1.0f; // no reduction
};

// What the voice's chain works on besides the voice, the same for every run of the block.
VoiceChain::Parts chainParts(QuarvoAudioProcessor& p) noexcept
{
    return { p.limiterLeft,
             p.limiterRight,
             p.filterACutoffSmoother,
             p.filterAResonanceSmoother,
             p.filterADriveSmoother,
             p.filterBCutoffSmoother,
             p.filterBResonanceSmoother,
             p.filterBDriveSmoother,
             p.subPanSmoother,
             p.volumeSmoother,
             p.osc1PanSmoother,
             p.osc2PanSmoother,
             p.uiOscLevel[0],
             p.uiOscLevel[1],
             p.uiOscLevel[2],
             p.uiMasterLevel,
             p.osc1LevelFollower,
             p.osc2LevelFollower,
             p.subLevelFollower,
             p.masterLevelFollower };
}

void renderSamples(QuarvoAudioProcessor& p, const VoiceChain::Parts& parts, juce::AudioBuffer<float>& buffer,
                   int from, int to, BlockRender& meters)
{
    VoiceChain::renderRun(p.voice, parts, buffer, from, to,
                          { meters.peakBefore, meters.peakAfter, meters.lowestGain }, p.voice.chainMemo);
}
} // namespace

//==============================================================================
void QuarvoAudioProcessor::prepareToPlay(double sampleRate, int)
{
    voice.prepare(sampleRate);

    seqClock.prepare(sampleRate);

    limiterLeft.prepare(sampleRate);
    limiterRight.prepare(sampleRate);

    for (auto& lfo : lfos)
        lfo.sampleRate = sampleRate;
    for (auto& env : modEnvelopes)
        env.sampleRate = sampleRate;

    const int rampSteps = static_cast<int>(std::floor(0.02 * sampleRate));
    const auto prepareSmoother = [rampSteps](Smoother& smoother, const RawParameter& value) {
        smoother.reset(rampSteps);
        smoother.setCurrentAndTargetValue(value.load());
    };
    prepareSmoother(volumeSmoother, rawValues.volume);
    prepareSmoother(osc1PanSmoother, rawValues.osc1Pan);
    prepareSmoother(osc2PanSmoother, rawValues.osc2Pan);
    prepareSmoother(subPanSmoother, rawValues.subPan);
    prepareSmoother(filterACutoffSmoother, rawValues.filterACutoff);
    prepareSmoother(filterAResonanceSmoother, rawValues.filterAResonance);
    prepareSmoother(filterADriveSmoother, rawValues.filterADrive);
    prepareSmoother(filterBCutoffSmoother, rawValues.filterBCutoff);
    prepareSmoother(filterBResonanceSmoother, rawValues.filterBResonance);
    prepareSmoother(filterBDriveSmoother, rawValues.filterBDrive);

    heldNotes.reserve(maxHeldNotes);
    bypassFade.prepare(sampleRate);
    // The note sounding keeps its envelopes, but no key the host held before counts as held now:
    // it may never send its release.
    heldNotes.clear();
}

void QuarvoAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    nanFollowUp.announceFromAudioThread();
    restIfRequested();
    renderBlock(buffer, midi);
    bypassFade.rampTo(1.0f, buffer);
}

// Keys released while bypassed never reach the engine (hosts need not even send them), and a
// frozen voice or sequencer step would sound again afterwards: the engine rests instead, which
// also makes a bypassed instrument cost next to nothing.
void QuarvoAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    nanFollowUp.announceFromAudioThread();
    restIfRequested();
    if (bypassFade.isSilent())
    {
        buffer.clear();
        uiInputLevelDb.store(peakDecibels(0.0f));
        uiOutputLevelDb.store(peakDecibels(0.0f));
        uiGainReductionDb.store(0.0f);
        return;
    }
    renderBlock(buffer, midi);
    bypassFade.rampTo(0.0f, buffer);
    if (bypassFade.isSilent())
        bringEngineToRest();
}

void QuarvoAudioProcessor::restIfRequested() noexcept
{
    if (restRequested.exchange(false))
        bringEngineToRest();
}

void QuarvoAudioProcessor::bringEngineToRest() noexcept
{
    heldNotes.clear();
    voice.silence();
    for (auto& env : modEnvelopes)
        env.silence();
    seqClock.stop();
    limiterLeft.gain = limiterRight.gain = 1.0f;

    osc1LevelFollower = osc2LevelFollower = subLevelFollower = masterLevelFollower = 0.0f;
    for (auto& level : uiOscLevel)
        level.store(0.0f);
    uiMasterLevel.store(0.0f);
}

void QuarvoAudioProcessor::renderBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    // Taken before any parameter is read, so that a block that takes it reads the whole state.
    const bool takesRestoredState = restoredStatePending.exchange(false);

    const int numSamples = buffer.getNumSamples();
    const BlockTransport transport = readHostTransport(*this);

    float modSourceValues[4] {};
    runModulationSources(*this, transport, numSamples, modSourceValues);

    const int tuneOffset = roundedTuneOffset(applyVoiceParameters(*this, modSourceValues, transport.tempo));

    seqClock.updateSettings(plain(rawValues.seqRate), plain(rawValues.swing), plain(rawValues.patternLength),
                            transport.tempo);

    SeqBlockInput seqInput;
    seqInput.synced = transport.synced;
    seqInput.hostPlaying = transport.hostPlaying;
    seqInput.runSwitch = isOn(rawValues.seqRun);
    seqInput.hasHostPpq = transport.hasHostPpq;
    seqInput.hostPpq = transport.hostPpq;
    seqInput.numSamples = numSamples;
    const SeqBlockStart seqStart = seqClock.beginBlock(seqInput);

    // Only a running clock plays the steps, and only those it can start in this block: a stopped
    // block leaves them alone, a running one refreshes the few it can reach (each step is
    // refreshed in the block that starts it, so an edit is heard at the step's next turn).
    if (seqStart.running)
    {
        const auto reachable = seqClock.stepsStartingWithin(numSamples);
        for (int k = 0; k < reachable.count; ++k)
        {
            const int i = (reachable.first + k) % seqClock.patternLength;
            seqSteps[static_cast<size_t>(i)] =
                SeqStep::fromRaw(plain(rawValues.stepNoteClass[i]), plain(rawValues.stepOctave[i]),
                                 plain(rawValues.stepGate[i]), plain(rawValues.stepAccent[i]),
                                 plain(rawValues.stepSlide[i]), plain(rawValues.stepTie[i]));
        }
    }

    // MIDI is not read while the sequencer runs, so keys released meanwhile would stay "held" and
    // make every later note glide without attack: a run starts with an empty stack.
    if (seqStart.started)
        heldNotes.clear();

    BlockRender meters;
    const VoiceChain::Parts parts = chainParts(*this);
    VoiceChain::restartNonFinite(parts);
    // A state restored while no note sounds (a reopened project, whether the host prepared the
    // instance before or after restoring it) plays as it was saved from its first note: nothing
    // glides from the values before it. A sounding note glides to it as to any other change.
    if (takesRestoredState && !voice.isSounding())
        VoiceChain::settleSmoothers(parts);
    if (seqStart.running)
    {
        // The clock moves sample by sample; the voice renders the stretches between the steps
        // that act on it in one go each.
        int position = 0;
        for (int i = 0; i < numSamples; ++i)
        {
            const SeqEvent event = seqClock.advance(seqSteps, tuneOffset);
            if (event.kind != SeqEvent::Kind::noteStart && event.kind != SeqEvent::Kind::noteEnd)
                continue;
            renderSamples(*this, parts, buffer, position, i, meters);
            position = i;
            if (event.kind == SeqEvent::Kind::noteStart)
                noteStart(*this, event.frequency, event.accent, event.legato);
            else
                noteEnd(*this);
        }
        renderSamples(*this, parts, buffer, position, numSamples, meters);
    }
    else
    {
        int position = 0;
        for (const auto metadata : midi)
        {
            // An event outside the block acts at the block's nearest edge.
            const int eventPosition = std::clamp(metadata.samplePosition, 0, numSamples);
            if (eventPosition > position)
            {
                renderSamples(*this, parts, buffer, position, eventPosition, meters);
                position = eventPosition;
            }
            handleMidiMessage(*this, metadata.data, metadata.numBytes, tuneOffset);
        }
        renderSamples(*this, parts, buffer, position, numSamples, meters);
    }

    uiInputLevelDb.store(peakDecibels(meters.peakBefore));
    uiOutputLevelDb.store(peakDecibels(meters.peakAfter));
    uiGainReductionDb.store(VoiceChain::gainReductionDb(meters.lowestGain));
}
