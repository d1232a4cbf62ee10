#include "engine/SequencerClock.h"

#include <algorithm>

namespace
{
// Truncates a plain parameter value; values that no parameter can hold fall back to the given one.
int truncated(float value, int fallback) noexcept
{
    if (!(std::fabs(value) < 1.0e6f))
        return fallback;
    return static_cast<int>(value);
}

// Host positions beyond this many steps lose sub-step precision in a double; they are ignored.
constexpr double largestHostSteps = 1.0e15;

// A grid line that falls on a whole sample, give or take rounding, begins its step at that sample.
constexpr double gridSnapSamples = 1.0e-6;
} // namespace

void SequencerClock::prepare(double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    samplesPerStep = sampleRate / std::max(0.001, bpm / 60.0 * stepsPerBeat);
    if (stepDuration <= 0.0)
        stepDuration = samplesPerStep;
}

void SequencerClock::updateSettings(float seqRate, float swingAmount, float length,
                                    double blockTempo) noexcept
{
    const int rateIndex = truncated(seqRate, 1);
    stepsPerBeat = rateIndex == 0 ? 2 : (rateIndex == 1 ? 4 : 8);
    swing = swingAmount > 0.0f ? std::min(swingAmount, 1.0f) : 0.0f;
    patternLength = std::clamp(truncated(length, seqStepCount), 1, seqStepCount);
    bpm = blockTempo;
    samplesPerStep = sampleRate / std::max(0.001, bpm / 60.0 * stepsPerBeat);
}

SeqBlockStart SequencerClock::beginBlock(const SeqBlockInput& input) noexcept
{
    SeqBlockStart result;
    const bool shouldRun = input.synced ? input.hostPlaying : input.runSwitch;
    if (!shouldRun)
    {
        stop();
        return result;
    }

    result.running = true;
    if (!running.load(std::memory_order_relaxed))
    {
        samplesIntoStep = 0.0;
        currentStep.store(-1, std::memory_order_relaxed);
        lastStepSlide = false;
        running.store(true, std::memory_order_relaxed);
        result.started = true;
    }

    if (!input.synced)
    {
        lastHostPpqValid = false;
        return result;
    }

    const double blockBeats =
        sampleRate > 0.0 ? bpm / 60.0 * (std::max(0, input.numSamples) / sampleRate) : 0.0;
    const double hostSteps = input.hostPpq * stepsPerBeat;
    if (!input.hasHostPpq || !(std::fabs(hostSteps) < largestHostSteps))
    {
        // No usable position: run on at the block tempo and compare when positions come back.
        beatsSinceLastHostPpq += blockBeats;
        return result;
    }

    // The host's position is compared with where the blocks since its last report have taken it,
    // each block advancing by its own length: hosts that vary their block size do not jump.
    bool hostJumped = true;
    if (lastHostPpqValid)
        hostJumped = std::fabs(input.hostPpq - (lastHostPpq + beatsSinceLastHostPpq)) > lockTolerance;
    lastHostPpq = input.hostPpq;
    lastHostPpqValid = true;
    beatsSinceLastHostPpq = blockBeats;

    if (hostJumped || !followHost(hostSteps))
    {
        resync(hostSteps);
        result.resynced = true;
    }
    return result;
}

void SequencerClock::stop() noexcept
{
    running.store(false, std::memory_order_relaxed);
    lastHostPpqValid = false;
}

void SequencerClock::startAfresh() noexcept
{
    const SequencerClock fresh;
    stop();
    stepDuration = fresh.stepDuration;
    samplesIntoStep = fresh.samplesIntoStep;
    currentStep.store(fresh.currentStep.load(std::memory_order_relaxed), std::memory_order_relaxed);
    lastStepSlide = fresh.lastStepSlide;
    lastHostPpq = fresh.lastHostPpq;
    beatsSinceLastHostPpq = fresh.beatsSinceLastHostPpq;
    hostStep = fresh.hostStep;
    stepStartSteps = fresh.stepStartSteps;
    stepEndSteps = fresh.stepEndSteps;
}

SequencerClock::StepRun SequencerClock::stepsStartingWithin(int samples) const noexcept
{
    const int length = patternLength;
    const int first = (currentStep.load(std::memory_order_relaxed) + 1) % length;
    // A swung step lasts at least 0.7 of a straight one (swing is at most 1); the step under way
    // may end at any sample. Two more than the samples' worth of shortest steps covers both.
    const double shortest = samplesPerStep * (1.0 - static_cast<double>(0.3f * swing));
    if (!(shortest >= 1.0))
        return { first, length };
    const double starts = 2.0 + static_cast<double>(samples) / shortest;
    return { first, starts >= static_cast<double>(length) ? length : static_cast<int>(starts) };
}

SeqEvent SequencerClock::nextStep(const SeqStep* steps, int tuneOffset) noexcept
{
    const int length = patternLength;
    const int index = (currentStep.load(std::memory_order_relaxed) + 1) % length;
    if (lastHostPpqValid)
    {
        // Locked: the fraction of a sample past the boundary is carried and the step ends on the
        // host's grid, so rounding never accumulates.
        samplesIntoStep -= stepDuration;
        ++hostStep;
        stepStartSteps = stepEndSteps;
        stepEndSteps = gridStart(hostStep + 1, (index + 1) % length);
        stepDuration = (stepEndSteps - stepStartSteps) * samplesPerStep;
    }
    else
    {
        samplesIntoStep = 0.0;
        stepDuration = samplesPerStep * swingFactor(index);
    }
    currentStep.store(index, std::memory_order_relaxed);
    return trigger(steps[index], index, tuneOffset);
}

SeqEvent SequencerClock::trigger(const SeqStep& step, int index, int tuneOffset) noexcept
{
    SeqEvent event;
    event.step = index;
    if (step.tie)
    {
        event.kind = SeqEvent::Kind::tie;
        return event;
    }
    if (!step.gate)
    {
        lastStepSlide = false;
        event.kind = SeqEvent::Kind::noteEnd;
        return event;
    }
    event.kind = SeqEvent::Kind::noteStart;
    event.frequency = stepFrequency(step, tuneOffset);
    event.accent = step.accent;
    event.legato = lastStepSlide;
    lastStepSlide = step.slide;
    return event;
}

float SequencerClock::stepFrequency(const SeqStep& step, int tuneOffset) noexcept
{
    const float semitones = static_cast<float>(step.noteClass + 12 * step.octave + tuneOffset - 33);
    return std::pow(2.0f, semitones / 12.0f) * 440.0f;
}

double SequencerClock::swingFactor(int index) const noexcept
{
    const double amount = static_cast<double>(0.3f * swing);
    return (index % 2 != 0) ? 1.0 + amount : 1.0 - amount;
}

double SequencerClock::gridStart(std::int64_t gridStep, int index) const noexcept
{
    // Swing moves odd steps earlier; even steps stay on the straight grid.
    const double early = (index % 2 != 0) ? static_cast<double>(0.3f * swing) : 0.0;
    return static_cast<double>(gridStep) - early;
}

bool SequencerClock::followHost(double hostSteps) noexcept
{
    const double length = stepEndSteps - stepStartSteps;
    if (currentStep.load(std::memory_order_relaxed) < 0 || !(length > 0.0) || !(stepDuration > 0.0))
        return false;
    const double clockSteps = stepStartSteps + length * (samplesIntoStep + 1.0) / stepDuration;
    if (std::fabs(hostSteps - clockSteps) > lockTolerance * stepsPerBeat)
        return false;

    // Close enough: take the host's phase without touching the step, at this block's tempo.
    samplesIntoStep = (hostSteps - stepStartSteps) * samplesPerStep - 1.0 + gridSnapSamples;
    stepDuration = length * samplesPerStep;
    return true;
}

void SequencerClock::resync(double hostSteps) noexcept
{
    const int length = patternLength;
    std::int64_t gridStep = static_cast<std::int64_t>(std::floor(hostSteps));
    int index = static_cast<int>(((gridStep % length) + length) % length);
    const int next = (index + 1) % length;
    if (gridStart(gridStep + 1, next) <= hostSteps)
    {
        // Swing already began the next step.
        ++gridStep;
        index = next;
    }

    // Stand at the end of the step before, so the block's first sample begins this one from its
    // start and the part of it the host has already passed is taken off its end.
    hostStep = gridStep - 1;
    currentStep.store((index - 1 + length) % length, std::memory_order_relaxed);
    stepEndSteps = gridStart(gridStep, index);
    stepStartSteps = stepEndSteps;
    stepDuration = 0.0;
    samplesIntoStep = (hostSteps - stepEndSteps) * samplesPerStep - 1.0 + gridSnapSamples;
    lastStepSlide = false;
}
