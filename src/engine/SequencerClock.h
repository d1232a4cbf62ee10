#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

// The step sequencer: the engine's copy of the 64 steps and the sample-counting clock that plays
// them, free-running or locked to the host's quarter-note position.
//
// Contract with processBlock (audio thread; nothing here allocates, locks or throws):
//   prepareToPlay:  seqClock.prepare(sampleRate);
//   every block, running or not, in this order:
//     1. seqClock.updateSettings(seqRate, swing, patternLength, blockTempo);
//     2. const auto start = seqClock.beginBlock(input);
//        start.started is true on the first block of a run: the caller clears what a run makes
//        stale (the held-note stack) there.
//     3. if start.running: seqSteps[i] = SeqStep::fromRaw(...) for the steps stepsStartingWithin
//        (numSamples) names (the clock plays no other in this block; a stopped block need not
//        copy any);
//     4. if start.running: for every sample i, first seqClock.advance(seqSteps, tuneOffset), act on
//        the returned event (noteStart: fresh start or glide, then accent, LFO and envelope note
//        start; noteEnd: note end; tie and none: nothing), then render sample i. MIDI is not read.
//        Otherwise render from MIDI; the clock is not advanced.
// currentStep and running are also read by the step grid on the message thread, without a lock;
// each is a value of its own for display, so the clock stores them without ordering (relaxed).

inline constexpr int seqStepCount = 64;

// One step as the engine plays it, refilled from its parameters every block.
struct SeqStep
{
    int noteClass = 0; // semitones above C, 0..11
    int octave = 0;    // -2..2
    bool gate = false;
    bool accent = false;
    bool slide = false; // the next gated step glides from this one
    bool tie = false;   // continue the sounding note; wins over the gate

    // From the plain parameter values: numbers truncated, switches on above 0.5. Inline: a running
    // block copies every step it can start (stepsStartingWithin), which shows at small block sizes.
    static SeqStep fromRaw(float noteClass, float octave, float gate, float accent, float slide,
                           float tie) noexcept
    {
        return { truncatedOrZero(noteClass),
                 truncatedOrZero(octave),
                 gate > 0.5f,
                 accent > 0.5f,
                 slide > 0.5f,
                 tie > 0.5f };
    }

    // Values no step parameter can hold (not finite, far out of range) read as 0.
    static int truncatedOrZero(float value) noexcept
    {
        return (value > -1.0e6f && value < 1.0e6f) ? static_cast<int>(value) : 0;
    }
};

// What the clock asks of the voice at a sample.
struct SeqEvent
{
    enum class Kind : std::uint8_t
    {
        none,      // no step began at this sample
        noteStart, // gated step: start (legato false) or glide to (legato true) frequency
        noteEnd,   // neither gate nor tie: release the sounding note
        tie        // tied step: the sounding note carries on untouched
    };

    Kind kind = Kind::none;
    int step = -1;          // pattern index of the step that began; -1 for none
    float frequency = 0.0f; // Hz, noteStart only
    bool accent = false;    // noteStart only
    bool legato = false;    // noteStart only
};

// Per-block facts the running decision and the host lock need.
struct SeqBlockInput
{
    bool synced = false;      // "seqSync" on
    bool hostPlaying = false; // the host reports a playing transport (looked at when synced)
    bool runSwitch = false;   // "seqRun" on (looked at when not synced)
    bool hasHostPpq = false;  // the host gave a quarter-note position for this block
    double hostPpq = 0.0;     // quarter notes at the block's first sample
    int numSamples = 0;
};

struct SeqBlockStart
{
    bool running = false;  // render this block from the clock, not from MIDI
    bool started = false;  // first block of a run (stopped -> running)
    bool resynced = false; // the clock jumped to the host position at this block's first sample
};

struct SequencerClock
{
    double sampleRate = 44100.0;
    double bpm = 120.0;
    int stepsPerBeat = 4;
    int patternLength = 64;
    float swing = 0.0f;
    double samplesPerStep = 5000.0;
    double stepDuration = 5000.0;
    double samplesIntoStep = 0.0;
    std::atomic<int> currentStep { -1 }; // read by the step grid
    std::atomic<bool> running { false }; // read by the step grid
    bool lastStepSlide = false;
    double lastHostPpq = 0.0;
    bool lastHostPpqValid = false;

    // Host lock (meaningful while lastHostPpqValid): quarter notes the clock has run since the last
    // block that brought a host position, and the current step on the host's step grid, so that
    // the clock follows the host's grid instead of its own rounded step lengths.
    double beatsSinceLastHostPpq = 0.0;
    std::int64_t hostStep = 0;   // grid index of the current step
    double stepStartSteps = 0.0; // where it began, in steps from the host's song start
    double stepEndSteps = 0.0;   // where the next one begins

    // Quarter notes the clock and the host may part before the lock resyncs.
    static constexpr double lockTolerance = 0.02;

    void prepare(double newSampleRate) noexcept;

    // "seqRate" index (0 "1/8", 1 "1/16", 2 "1/32"), "swing", "patternLength" as plain values and
    // the block tempo. The step being played keeps its length.
    void updateSettings(float seqRate, float swingAmount, float length, double blockTempo) noexcept;

    // Decides whether the block runs and, when synced, holds the lock: a start or a host jump
    // plays the step under the host position from the block's first sample, cut short so that the
    // next step begins on the host's grid line; between jumps each block takes the host's phase,
    // so the clock never drifts from the host however long the track.
    SeqBlockStart beginBlock(const SeqBlockInput& input) noexcept;

    // Stops the clock as a stopped transport does: the next running block starts a new run.
    void stop() noexcept;

    // Stopped, and every count as in a new clock: where the steps stood before leaves no trace.
    // The rate and the settings stay.
    void startAfresh() noexcept;

    // The pattern indices, from `first` on and wrapping at patternLength, of every step that the
    // next `samples` samples can start: no more than one after the current step at any sample,
    // then one per shortest (swung) step. After beginBlock these are all the steps the block reads.
    struct StepRun
    {
        int first = 0;
        int count = 0;
    };
    StepRun stepsStartingWithin(int samples) const noexcept;

    // One sample of a running block, called before the sample is rendered.
    SeqEvent advance(const SeqStep (&steps)[seqStepCount], int tuneOffset) noexcept
    {
        return advanceOver(steps, tuneOffset);
    }

    SeqEvent advance(const std::array<SeqStep, seqStepCount>& steps, int tuneOffset) noexcept
    {
        return advanceOver(steps.data(), tuneOffset);
    }

    // Frequency of a step's note, as a MIDI note 36 + noteClass + 12 x octave + tuneOffset.
    static float stepFrequency(const SeqStep& step, int tuneOffset) noexcept;

private:
    SeqEvent advanceOver(const SeqStep* steps, int tuneOffset) noexcept
    {
        samplesIntoStep += 1.0;
        if (currentStep.load(std::memory_order_relaxed) >= 0 && samplesIntoStep < stepDuration)
            return {};
        return nextStep(steps, tuneOffset);
    }

    SeqEvent nextStep(const SeqStep* steps, int tuneOffset) noexcept;
    SeqEvent trigger(const SeqStep& step, int index, int tuneOffset) noexcept;
    double swingFactor(int index) const noexcept;
    double gridStart(std::int64_t gridStep, int index) const noexcept;
    bool followHost(double hostSteps) noexcept;
    void resync(double hostSteps) noexcept;
};
