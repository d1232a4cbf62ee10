// The audio thread's side of the processor: preparation, the block driver and MIDI note input;
// the per-sample signal chain lives in engine/VoiceChain.h and the parameter transfer in
// core/VoiceParameterTransfer.h. Nothing here allocates, locks or waits for another thread.
//
// A block: the host's transport; the modulation sources' settings; the parameters into the voice
// where they changed; the sequencer's settings and start; then the samples, split at the note
// events (MIDI or the sequencer's steps) and at the points of the modulation grid
// (engine/ModulationGrid.h), where the sources run on and the routed targets are set again, so
// that the sound is the same at any block size; last the meters and the display values. Where
// the host's transport starts playing a take starts: the filters' drift and the grid start again.
//
// A reset (prepareToPlay, the host's reset and releaseResources, the end of a bypass fade) starts
// the engine afresh: from there it renders what a new instance with the same state would.

#include "core/PluginProcessor.h"

#include "engine/ModulationSources.h"
#include "engine/VoiceChain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
using VoiceChain::Smoother;

float midiNoteFrequency(int note, int tuneOffset) noexcept
{
    // The same law as the sequencer's steps, so a key and a step of one note agree to the bit.
    return 440.0f * std::pow(2.0f, static_cast<float>(note + tuneOffset - 69) / 12.0f);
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
    bool hostPlaying = false; // whether or not the block follows the host
    bool hasHostPpq = false;
    double hostPpq = 0.0;
};

BlockTransport readHostTransport(QuarvoAudioProcessor& p)
{
    BlockTransport transport;
    transport.synced = isOn(p.rawValues.seqSync);
    transport.tempo = static_cast<double>(plain(p.rawValues.seqBpm));

    auto* playHead = p.getPlayHead();
    if (playHead == nullptr)
        return transport;
    const auto position = playHead->getPosition();
    if (!position.hasValue())
        return transport;

    // Whether the transport plays counts even with sync off: a take starts where it starts. Its
    // tempo and position only with sync on.
    transport.hostPlaying = position->getIsPlaying();
    if (!transport.synced)
        return transport;
    if (const auto bpm = position->getBpm())
        transport.tempo = *bpm;
    if (const auto ppq = position->getPpqPosition())
    {
        transport.hasHostPpq = true;
        transport.hostPpq = *ppq;
    }
    return transport;
}

// The LFO and envelope settings for the block: they stand for every grid point in it.
void readModulationSettings(QuarvoAudioProcessor& p, double blockTempo)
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
        lfo.bpm = blockTempo;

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
}

// The sources as the block's last grid point left them, for the widgets.
void publishModulationDisplay(QuarvoAudioProcessor& p)
{
    constexpr auto relaxed = std::memory_order_relaxed;
    for (size_t n = 0; n < 2; ++n)
    {
        p.uiLfoPhase[n].store(static_cast<float>(p.lfos[n].phase), relaxed);
        p.uiEnvLevel[n].store(p.modEnvelopes[n].value, relaxed);
        p.uiEnvStage[n].store(p.modEnvelopes[n].stage, relaxed);
    }
    for (size_t s = 0; s < 4; ++s)
        p.uiModSourceValue[s].store(p.gridSourceValues[s], relaxed);
}

void noteStart(QuarvoAudioProcessor& p, float frequency, bool accented, bool legato)
{
    if (legato)
        p.voice.glideTo(frequency);
    else
        p.voice.startFresh(frequency);
    p.voice.setAccent(accented);
    for (auto& lfo : p.lfos)
        lfo.noteStart(p.hostBeats.hasPosition());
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

// Each of the ten smoothers with the parameter it smooths.
template <typename Fn>
void forEachSmoother(QuarvoAudioProcessor& p, Fn&& fn)
{
    const auto& raw = p.rawValues;
    fn(p.volumeSmoother, raw.volume);
    fn(p.osc1PanSmoother, raw.osc1Pan);
    fn(p.osc2PanSmoother, raw.osc2Pan);
    fn(p.subPanSmoother, raw.subPan);
    fn(p.filterACutoffSmoother, raw.filterACutoff);
    fn(p.filterAResonanceSmoother, raw.filterAResonance);
    fn(p.filterADriveSmoother, raw.filterADrive);
    fn(p.filterBCutoffSmoother, raw.filterBCutoff);
    fn(p.filterBResonanceSmoother, raw.filterBResonance);
    fn(p.filterBDriveSmoother, raw.filterBDrive);
}

// Renders one block between its note events and takes the modulation grid's points on the way;
// the caller hands it the events in order (renderTo, then beforeEvent, the event, afterEvent).
//
// The voice's settings change at the points (where a routing moves them), and the points and the
// note events alone decide whether the voice is quiet. A quiet voice's silence is written at once
// and the voice moved over it only at the points and note events (VoiceChain::QuietBacklog), and
// a sounding run is rendered sample by sample: both whatever the block's edges, so that the same
// samples come out at any block size, with routings or without.
class BlockDriver final : public VoiceChain::GridPointHandler
{
public:
    BlockDriver(QuarvoAudioProcessor& processor, juce::AudioBuffer<float>& out,
                const VoiceChain::Parts& chainParts, const VoiceChain::Meters& blockMeters,
                bool blockSynced) noexcept
        : p(processor),
          buffer(out),
          parts(chainParts),
          meters(blockMeters),
          numSamples(out.getNumSamples()),
          synced(blockSynced)
    {
        points.next = p.modGrid.untilNext;
        points.interval = p.modGrid.interval;
        points.handler = this;
    }

    // Renders the samples up to end - 1, taking the grid points on the way.
    void renderTo(int end) noexcept
    {
        while (position < end)
        {
            if (position == points.next)
            {
                takePoint(position);
                points.next += points.interval;
                continue;
            }
            if (p.quietBacklog.quiet)
            {
                const int stop = std::min(end, points.next);
                p.quietBacklog.samples += stop - position;
                position = stop;
            }
            else
            {
                position = VoiceChain::renderSoundingRun(p.voice, parts, buffer, position, end, meters,
                                                         p.voice.chainMemo, points);
            }
        }
    }

    // Before a note event at `position`, every sample before it rendered: a grid point there
    // comes first, as at a block's first sample.
    void beforeEvent(int at) noexcept
    {
        if (at == points.next && at < numSamples)
        {
            takePoint(at);
            points.next += points.interval;
        }
        VoiceChain::catchUp(p.voice, parts, p.quietBacklog, meters, p.voice.chainMemo);
    }

    void afterEvent() noexcept { p.quietBacklog.quiet = VoiceChain::isQuiet(p.voice); }

    // After the block's last sample.
    void finish() noexcept
    {
        renderTo(numSamples);
        // Every point below numSamples was taken: the grid moves on by its own count.
        p.modGrid.moveOn(numSamples);
        p.hostBeats.endBlock(numSamples);
        if (p.quietBacklog.samples > 0)
            // The limiters' gains only rise in silence: the reduction held back is at most theirs now.
            meters.lowestGain = std::min({ meters.lowestGain, p.limiterLeft.gain, p.limiterRight.gain });
    }

    bool atGridPoint(int at) noexcept override
    {
        takePoint(at);
        return !p.quietBacklog.quiet;
    }

private:
    // Runs the sources on to the end of the interval that begins here (a host-locked LFO is
    // placed at the host's position there) and sets the routed targets for it.
    void takePoint(int at) noexcept
    {
        VoiceChain::catchUp(p.voice, parts, p.quietBacklog, meters, p.voice.chainMemo);
        advanceModulationSources(p.lfos, p.modEnvelopes, synced, p.hostBeats.at(at + points.interval),
                                 p.modGrid.takeRunOn(), p.gridSourceValues);
        VoiceChain::beginRampInterval(p.voice, parts);
        p.voiceTransfer.modulate(p.gridSourceValues, p.voice, parts);
        // No setting a point changes wakes a quiet voice: only a note event does.
        if (!p.quietBacklog.quiet)
            p.quietBacklog.quiet = VoiceChain::isQuiet(p.voice);
    }

    QuarvoAudioProcessor& p;
    juce::AudioBuffer<float>& buffer;
    const VoiceChain::Parts& parts;
    const VoiceChain::Meters& meters;
    const int numSamples;
    const bool synced;
    int position = 0;
    VoiceChain::GridPoints points;
};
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
    forEachSmoother(*this,
                    [rampSteps](Smoother& smoother, const RawParameter&) { smoother.reset(rampSteps); });
    modGrid.prepare(sampleRate);
    voice.gridRamps.prepare(modGrid.interval);
    heldNotes.reserve(maxHeldNotes);
    bypassFade.prepare(sampleRate);

    startEngineAfresh();
}

void QuarvoAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    nanFollowUp.announceFromAudioThread();
    restIfRequested();
    // A bypass that faded all the way out put the engine to rest: it starts as a new instance
    // would, from silence, so there is nothing to fade back in.
    if (bypassFade.isSilent())
        bypassFade.open();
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
        publishMeters(0.0f, 0.0f, 1.0f);
        return;
    }
    renderBlock(buffer, midi);
    bypassFade.rampTo(0.0f, buffer);
    if (bypassFade.isSilent())
        startEngineAfresh();
}

void QuarvoAudioProcessor::restIfRequested() noexcept
{
    // A plain load first: the exchange's locked instruction only when a rest was asked for.
    if (restRequested.load(std::memory_order_relaxed) && restRequested.exchange(false))
        startEngineAfresh();
}

void QuarvoAudioProcessor::startEngineAfresh() noexcept
{
    voice.startAfresh();
    VoiceChain::settleRamps(voice, chainParts(*this));
    seqClock.startAfresh();
    limiterLeft.gain = limiterRight.gain = 1.0f;
    heldNotes.clear();
    for (auto& lfo : lfos)
        lfo.startAfresh();
    for (auto& env : modEnvelopes)
        env.silence();

    // The smoothers at the parameters' values, as in a new instance after prepareToPlay.
    forEachSmoother(*this, [](Smoother& smoother, const RawParameter& value) {
        smoother.setCurrentAndTargetValue(value.load());
    });

    // The grid starts over with the next sample; the voice is applied whole at the next block.
    modGrid.restart();
    hostBeats = {};
    hostWasPlaying = false;
    gridSourceValues = {};
    quietBacklog = {};
    voiceTransfer.forgetApplied();

    osc1LevelFollower = osc2LevelFollower = subLevelFollower = masterLevelFollower = 0.0f;
    for (auto& level : uiOscLevel)
        level.store(0.0f, std::memory_order_relaxed);
    uiMasterLevel.store(0.0f, std::memory_order_relaxed);
}

void QuarvoAudioProcessor::publishMeters(float peakBefore, float peakAfter, float lowestGain) noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    uiInputLevelDb.store(inputDecibels.of(peakBefore, VoiceChain::peakDecibels), relaxed);
    uiOutputLevelDb.store(outputDecibels.of(peakAfter, VoiceChain::peakDecibels), relaxed);
    uiGainReductionDb.store(reductionDecibels.of(lowestGain, VoiceChain::gainReductionDb), relaxed);
}

void QuarvoAudioProcessor::renderBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    // Taken before any parameter is read, so that a block that takes it reads the whole state.
    const bool takesRestoredState = restoredStatePending.load(std::memory_order_acquire)
                                    && restoredStatePending.exchange(false, std::memory_order_acq_rel);

    const int numSamples = buffer.getNumSamples();
    const BlockTransport transport = readHostTransport(*this);
    readModulationSettings(*this, transport.tempo);
    hostBeats.beginBlock(transport.hasHostPpq ? std::optional<double>(transport.hostPpq) : std::nullopt,
                         transport.hostPlaying, transport.tempo, voice.sampleRate());
    const bool transportStarts = transport.hostPlaying && !hostWasPlaying;
    hostWasPlaying = transport.hostPlaying;

    BlockRender meters;
    const VoiceChain::Meters blockMeters { meters.peakBefore, meters.peakAfter, meters.lowestGain };
    const VoiceChain::Parts parts = chainParts(*this);

    // Settings that changed since the last block apply from its first sample. A quiet voice's
    // silence held back is moved over first, with the settings it had.
    const bool changed =
        voiceTransfer.readBlock(modMatrix.snapshotForBlock(), gridSourceValues, transport.tempo);
    if (changed || takesRestoredState || transportStarts)
        VoiceChain::catchUp(voice, parts, quietBacklog, blockMeters, voice.chainMemo);
    if (changed)
        voiceTransfer.apply(voice, parts);
    // Every take starts alike, however long the instance ran before: on a drift as new and on the
    // grid. The free-running LFOs and looping envelopes keep their time.
    if (transportStarts)
    {
        voice.restartDrift();
        modGrid.realign();
    }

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

    VoiceChain::restartNonFinite(parts);
    // A state restored while no note sounds (a reopened project, whether the host prepared the
    // instance before or after restoring it) plays as it was saved from its first note: nothing
    // glides from the values before it. A sounding note glides to it as to any other change.
    if (takesRestoredState && !voice.isSounding())
        VoiceChain::settleSmoothers(parts);

    BlockDriver driver(*this, buffer, parts, blockMeters, transport.synced);
    if (seqStart.running)
    {
        // The clock moves sample by sample; the voice renders the stretches between the steps
        // that act on it in one go each.
        for (int i = 0; i < numSamples; ++i)
        {
            const SeqEvent event = seqClock.advance(seqSteps, 0);
            if (event.kind != SeqEvent::Kind::noteStart && event.kind != SeqEvent::Kind::noteEnd)
                continue;
            driver.renderTo(i);
            driver.beforeEvent(i);
            // The pitch takes the tune of the grid point before the step, which the clock's
            // scan ahead had not reached.
            if (event.kind == SeqEvent::Kind::noteStart)
                noteStart(*this,
                          SequencerClock::stepFrequency(seqSteps[static_cast<size_t>(event.step)],
                                                        voiceTransfer.tuneOffset()),
                          event.accent, event.legato);
            else
                noteEnd(*this);
            driver.afterEvent();
        }
    }
    else
    {
        for (const auto metadata : midi)
        {
            // An event outside the block acts at the block's nearest edge.
            const int eventPosition = std::clamp(metadata.samplePosition, 0, numSamples);
            driver.renderTo(eventPosition);
            driver.beforeEvent(eventPosition);
            handleMidiMessage(*this, metadata.data, metadata.numBytes, voiceTransfer.tuneOffset());
            driver.afterEvent();
        }
    }
    driver.finish();

    publishModulationDisplay(*this);
    publishMeters(meters.peakBefore, meters.peakAfter, meters.lowestGain);
}
