#pragma once

#include "core/ModRouteTargets.h"
#include "core/NaNFollowUp.h"
#include "core/ParameterChangeWatch.h"
#include "core/RawParameterValues.h"
#include "core/VoiceParameterTransfer.h"
#include "engine/Lfo.h"
#include "engine/ModEnvelope.h"
#include "engine/ModMatrix.h"
#include "engine/ModulationGrid.h"
#include "engine/OutputFade.h"
#include "engine/SequencerClock.h"
#include "engine/SimpleLimiter.h"
#include "engine/Voice.h"
#include "generation/FactoryPreset.h"
#include "generation/GenreProfile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

// The plug-in instance: owns the parameters, the engine state, the presets and the routing
// list. The editor and the engine reach the public members directly; keep their order.
//
// Who may touch what (the member groups below say it again where they start):
// - The parameters (`parameters`, `rawValues`) are atomics: any thread reads them; the message
//   thread writes them through the tree; state save and restore hold the tree's lock.
// - Audio thread only: the engine state (`voice`, `seqSteps`, the limiters, `heldNotes`, `lfos`,
//   `modEnvelopes`, the smoothers and the level followers). The window never reads these.
// - Published for the window: the `ui*` atomics and the sequencer clock's `currentStep` and
//   `running`, written by the audio thread, read by the window without a lock.
// - Shared: `modMatrix`, edited under its lock, read by the audio thread through lock-free
//   snapshots.
// - Message thread only: the editor-state fields, the preset and genre lists (read-only after
//   construction) and `random`, which the randomizer draws from.
class QuarvoAudioProcessor : public juce::AudioProcessor
{
public:
    // Any thread: a host makes and releases instances where it likes. Making one never waits for
    // another thread; releasing one waits at most for a timer callback already running.
    QuarvoAudioProcessor();
    ~QuarvoAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    // A host's reset, from any thread at any moment: the next block starts the engine afresh, as
    // a new instance with the same state, so that no sound runs on, no key stays held that the
    // host will never release, and what the instance played before leaves no trace in what it
    // renders next. releaseResources does the same; prepareToPlay does it at once.
    void reset() override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    // While the host bypasses the instrument: the output fades out over a few milliseconds, then
    // the engine starts afresh (held keys forgotten, voice silent, sequencer stopped) and stays
    // there, silent and idle, until the bypass ends: from there it plays as a new instance. A
    // bypass that ends before the fade is done fades back in.
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    // Defined with the window (src/ui/editor/ProcessorEditorHooks.cpp): the zoom wrapper around
    // a new editor.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Takes a plain value despite the name: converts it through the parameter's range and
    // sets it, notifying listeners and host. Unknown IDs are ignored.
    void setParamNormalized(const juce::String& id, float plainValue);

    // Replaces the routings of the four sources by those the route parameters define.
    void materializeDefaultModRoutings();

    // The window's timer (message thread): tells the host, as edits, the values that parameters
    // stored for a NaN they were sent, if this is the host's own UI thread (core/NaNFollowUp.h).
    // Blocks tell it the same in their output parameter changes.
    void followUpNaNsOnHostsUiThread();

    // The modulated plain value of one parameter for the given source values, from the routing
    // list as it stands: the arithmetic each grid point applies. Not for the audio thread, which
    // reads the list's published snapshot instead.
    float getModulatedValue(const juce::String& targetId, float baseValue, const float* modSourceValues);

    // Audio thread: the same for a modulation target, from the block's snapshot of the list,
    // through the target's plain range (VoiceParameterTransfer).
    float getModulatedValue(const RoutingSnapshot& routes, ModTarget target, float baseValue,
                            const float* modSourceValues) const noexcept;

    // Which part of the pattern the randomizer rewrites; the sound is rewritten for every scope.
    enum class RandomizeScope
    {
        Melody = 0,
        Rhythm = 1,
        Both = 2
    };

    // Writes the preset's values (the parameters it lists) and rebuilds the routings.
    void applyPreset(const FactoryPreset& preset);

    // Rewrites the unlocked panels toward a genre (0-based). The amount is not read.
    void randomizePattern(RandomizeScope scope, float amount, int genreIndex);

    // The folder of the user's own presets, made if missing (message thread; defined with the
    // window).
    juce::File getCustomPresetsDirectory() const;

    // Stores the window's zoom in the user's preferences file (message thread; defined with the
    // window).
    static void setUiScalePercent(int percent);

    juce::AudioProcessorValueTreeState parameters;

    // Message thread only: editor state kept while no window is open; not saved with the project.
    int presetGenreIndex = 0;
    juce::String lastPresetName;
    bool lastPresetIsCustom = false;
    int randomizeGenreId = 1;
    int randomizeScopeId = 3;

    // Whether the instance still holds what it was made with: no parameter has changed since (by
    // the host, its automation, the window, a preset) and no state was restored into it. The
    // window's first run gives only such an instance the first factory preset. Any thread.
    bool isUntouched() const;

    // Audio thread only: the engine. The window reads only `seqClock.currentStep` and
    // `seqClock.running`, which the clock publishes.
    Voice voice;
    std::array<SeqStep, 64> seqSteps {};
    SequencerClock seqClock;
    SimpleLimiter limiterLeft;
    SimpleLimiter limiterRight;
    std::vector<int> heldNotes;

    // Message thread only: built at construction, read-only afterwards (and the randomizer's
    // generator).
    std::vector<FactoryPreset> factoryPresets;
    std::vector<GenreProfile> genreProfiles;
    juce::Random random;

    // Audio thread only.
    std::array<Lfo, 2> lfos;
    std::array<ModEnvelope, 2> modEnvelopes;
    OutputFade bypassFade;

    // Shared: the window and the preset and state code edit it under its lock; the audio thread
    // reads its published snapshots without waiting (see ModMatrix).
    ModMatrix modMatrix { modRouteTargetChoices };

    // Audio thread only.
    using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    LinearSmoother volumeSmoother;
    LinearSmoother osc1PanSmoother;
    LinearSmoother osc2PanSmoother;
    LinearSmoother subPanSmoother;
    LinearSmoother filterACutoffSmoother;
    LinearSmoother filterAResonanceSmoother;
    LinearSmoother filterADriveSmoother;
    LinearSmoother filterBCutoffSmoother;
    LinearSmoother filterBResonanceSmoother;
    LinearSmoother filterBDriveSmoother;

    // Published for the window: written by the audio thread, read by the widgets without a lock.
    std::atomic<float> uiInputLevelDb { -100.0f };
    std::atomic<float> uiOutputLevelDb { -100.0f };
    std::atomic<float> uiGainReductionDb { 0.0f };
    std::atomic<float> uiOscLevel[3] {};
    std::atomic<float> uiMasterLevel { 0.0f };

    // Audio thread only: the followers behind the published levels.
    float osc1LevelFollower = 0.0f;
    float osc2LevelFollower = 0.0f;
    float subLevelFollower = 0.0f;
    float masterLevelFollower = 0.0f;

    // Published for the window.
    std::atomic<float> uiLfoPhase[2] {};
    std::atomic<float> uiEnvLevel[2] {};
    std::atomic<int> uiEnvStage[2] {};
    std::atomic<float> uiModSourceValue[4] {};

    // Any thread: one pointer per parameter to its atomic value, cached at construction.
    RawParameterValues rawValues;

    // Audio thread only: the modulation's grid (engine/ModulationGrid.h) and what runs on it. The
    // sources' values and the host's position stand between the grid's points; the transfer moves
    // the parameters into the voice; the backlog is the silence of a quiet voice not yet moved over.
    ModulationGrid modGrid;
    HostBeats hostBeats;
    bool hostWasPlaying = false; // in the last block: a take starts where it turns true
    std::array<float, 4> gridSourceValues {};
    VoiceParameterTransfer voiceTransfer;
    VoiceChain::QuietBacklog quietBacklog;

private:
    // Audio thread: one block of the engine, before the bypass fade.
    void renderBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    // Audio thread, and prepareToPlay: the engine as in a new instance (held keys forgotten, voice,
    // filters' drift, LFOs, envelopes, sequencer, grid and smoothers as new, the published levels
    // at silence), so that what follows renders as a new instance with the same state would.
    void startEngineAfresh() noexcept;
    void restIfRequested() noexcept;
    // Audio thread: the block's meters for the limiter meter, in dB.
    void publishMeters(float peakBefore, float peakAfter, float lowestGain) noexcept;
    VoiceChain::Decibels inputDecibels, outputDecibels, reductionDecibels;

    // Set by reset() and releaseResources() on any thread, taken by the next block.
    std::atomic<bool> restRequested { false };
    // Set by setStateInformation on any thread once the restored values are in place, taken by
    // the next block.
    std::atomic<bool> restoredStatePending { false };

    // The parameters of the modulation targets, by their index in modRouteTargetChoices (0 is
    // "None"), so the audio thread finds a routed target's range without a lookup by ID.
    std::array<juce::RangedAudioParameter*, numModRouteTargetChoices> modTargetParameters {};
    static_assert(numModRouteTargetChoices <= RoutingSnapshot::maxTargets);

    // Tells the host the default that a parameter stored for a NaN it was sent: once from a
    // block's start, and once from the window's timer on the host's UI thread.
    NaNFollowUp nanFollowUp { *this };

    // What isUntouched() asks. A state (the host's project or a loaded preset) may restore values
    // equal to the ones held, which change no parameter: set on whichever thread restores.
    ParameterChangeWatch parameterChanges { *this };
    std::atomic<bool> stateRestored { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuarvoAudioProcessor)
};
