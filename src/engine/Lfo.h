#pragma once

#include "engine/CustomCurve.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// Cycles per quarter note for a sync-rate choice index (clamped to 0..10),
// "32/1" up to "1/32". Also used for the tempo-synced oscillator delays.
float syncRateCyclesPerQuarterNote(int index) noexcept;

// One of the two LFOs. The block processing copies the settings into the public
// fields each block, then calls advanceLfo once per interval of the modulation grid
// (engine/ModulationGrid.h); phase, the held random values, lastCycle and random carry
// over from interval to interval. Locked to the host's position, the shape and its held
// values are a function of the position alone: cycle c holds the value drawn for c - 1 and
// ramps towards the one drawn for c, the same in every instance and every take.
struct Lfo
{
    using CustomPoint = CustomCurve::Point;

    // The waveform index of the shape drawn through the breakpoints.
    static constexpr int customShape = 7;

    Lfo();

    // Active slots in slot order, then sorted by x (equal x keeps slot order). The same slots as
    // last time leave the sorted points as they are: the block sets them every block.
    void setCustomPoints(const std::array<CustomPoint, CustomCurve::maxPoints>& slots) noexcept;

    float evaluateCustom(float phase) const noexcept;

    // The current waveform's value at phase p (0 <= p < 1); 0 for an unknown waveform.
    float shapeValue(double p) const noexcept;

    // Note start: only a retriggering LFO restarts and moves on to a new random value, and only
    // while it runs free: one locked to the host's position (sync on, and the block follows a
    // host that reports one) takes its phase and values from the position alone.
    void noteStart(bool blockFollowsHostPosition) noexcept;

    // Seeds the generator; startAfresh goes back to this seed. A new LFO seeds itself from the clock.
    void seedRandom(juce::int64 seed) noexcept;

    // Phase, held values and cycle as in a new LFO, and the generator back at the seed it started
    // from: whatever the LFO ran through before, it draws from here on what it drew when new. The
    // settings stay.
    void startAfresh() noexcept;

    // 2 x nextFloat - 1 from the LFO's own generator.
    float nextRandomValue() noexcept;

    std::vector<CustomPoint> customPoints; // reserved for every slot up front
    double sampleRate = 44100.0;
    int waveform = 0;
    bool sync = true;
    bool retrigger = true;
    float rateHz = 2.0f;
    float syncRate = 1.0f;
    bool triplet = false;
    double bpm = 120.0;
    double phase = 0.0;
    juce::Random random; // seeds itself randomly: every LFO draws its own sequence
    float shPrev = 0.0f;
    float shNext = 0.0f;
    std::int64_t lastCycle = std::numeric_limits<std::int64_t>::min();

private:
    juce::int64 startSeed = random.getSeed();
    // The slots customPoints were sorted from.
    std::array<CustomPoint, CustomCurve::maxPoints> sortedFrom {};
    bool sorted = false;
};

// The step over numSamples (one interval of the modulation grid). blockFollowsHost is
// "seqSync" above 0.5; hostPpq is the host's quarter-note position at the interval's end
// when it reported one. Returns the LFO's value at the interval's end: locked, the shape at
// that position; free, at the phase it has run on to.
float advanceLfo(Lfo& lfo, bool blockFollowsHost, std::optional<double> hostPpq, int numSamples) noexcept;
