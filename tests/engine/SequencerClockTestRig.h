#pragma once

#include "engine/SequencerClock.h"

#include <cstdint>
#include <vector>

// Drives a SequencerClock through blocks the way processBlock does and records every step that
// begins, with its absolute sample index counted from the rig's first block.
struct SequencerClockRig
{
    struct Hit
    {
        std::int64_t sample;
        SeqEvent event;
    };

    SequencerClock clock;
    SeqStep steps[seqStepCount] {};
    std::vector<Hit> hits;
    std::int64_t now = 0;
    int tuneOffset = 0;

    float seqRate = 1.0f;
    float swing = 0.0f;
    float patternLength = 64.0f;

    explicit SequencerClockRig(double sampleRate = 44100.0, double bpm = 120.0)
    {
        clock.updateSettings(seqRate, swing, patternLength, bpm);
        clock.prepare(sampleRate);
    }

    void gateAll()
    {
        for (auto& step : steps)
            step.gate = true;
    }

    SeqBlockStart block(const SeqBlockInput& input, double bpm)
    {
        clock.updateSettings(seqRate, swing, patternLength, bpm);
        const auto start = clock.beginBlock(input);
        if (start.running)
            for (int i = 0; i < input.numSamples; ++i)
            {
                const auto event = clock.advance(steps, tuneOffset);
                if (event.kind != SeqEvent::Kind::none)
                    hits.push_back({ now + i, event });
            }
        now += input.numSamples;
        return start;
    }

    // "seqSync" off: runs by the run switch at its own tempo.
    SeqBlockStart freeBlock(int numSamples, double bpm = 120.0, bool run = true)
    {
        SeqBlockInput input;
        input.runSwitch = run;
        input.numSamples = numSamples;
        return block(input, bpm);
    }

    // "seqSync" on with a host transport; hasPpq false models a host that gives no position.
    SeqBlockStart hostBlock(int numSamples, double ppq, double bpm = 120.0, bool playing = true,
                            bool hasPpq = true)
    {
        SeqBlockInput input;
        input.synced = true;
        input.hostPlaying = playing;
        input.hasHostPpq = hasPpq;
        input.hostPpq = ppq;
        input.numSamples = numSamples;
        return block(input, bpm);
    }

    std::vector<std::int64_t> onsets() const
    {
        std::vector<std::int64_t> result;
        for (const auto& hit : hits)
            result.push_back(hit.sample);
        return result;
    }

    std::vector<int> stepOrder() const
    {
        std::vector<int> result;
        for (const auto& hit : hits)
            result.push_back(hit.event.step);
        return result;
    }
};
