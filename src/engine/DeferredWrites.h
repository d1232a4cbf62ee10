#pragma once

#include "engine/LatencyLine.h"
#include "engine/Oscillator.h"

#include <algorithm>
#include <cstdint>

// Writes into an oscillator's delay line that a silent stretch of the voice put off. While the
// voice is silent its oscillators still run into their delay lines, and a later note can read
// up to half a second of that back; rendering it every sample would cost as much as playing.
// Instead the stretch is remembered as the oscillator that made it (phase at the oldest
// deferred sample, frequency, waveform, level) and rendered only when a read can reach it.
//
// The deferred samples lie at distances age .. age + count - 1 behind the line's write index
// (distance 1 being the newest sample written). Audio thread only; nothing allocates.
struct DeferredWrites
{
    Oscillator source; // phase at the oldest deferred sample
    float level = 0.0f;
    bool enabled = false;
    int32_t count = 0;
    int32_t age = 0;

    void clear() noexcept { count = 0; }

    // Defers the line's next n writes: the oscillator's output times level, or zeros when not
    // enabled. osc holds the phase and settings at the first of the n samples. Only the line's
    // write index moves now.
    void defer(LatencyLine& line, const Oscillator& osc, float oscLevel, bool oscEnabled, int n) noexcept
    {
        if (line.buffer.empty() || n <= 0)
            return;
        const bool continues = count > 0 && age == 1 && enabled == oscEnabled && level == oscLevel
                               && source.frequency == osc.frequency && source.waveform == osc.waveform
                               && source.sampleRate() == osc.sampleRate();
        if (!continues)
        {
            storeAll(line);
            source = osc;
            level = oscLevel;
            enabled = oscEnabled;
        }
        count += n;
        age = 1;
        const auto size = static_cast<int32_t>(line.buffer.size());
        line.writeIndex = static_cast<int32_t>((static_cast<int64_t>(line.writeIndex) + n) % size);
        dropOverwritten(size);
    }

    // Before a run that writes through the line's tap at its present delay: stores the deferred
    // samples the run's reads can reach.
    void beforeWrites(LatencyLine& line) noexcept
    {
        if (count <= 0)
            return;
        const auto size = static_cast<int32_t>(line.buffer.size());
        const float d = std::min(static_cast<float>(size - 2), std::max(0.0f, line.delaySamples));
        // The first sample's read reaches floor(d) + 1 samples back; later ones less far.
        const auto reach = static_cast<int32_t>(d) + 1;
        if (reach >= age)
            storeNewest(line, std::min(count, reach - age + 1));
    }

    void afterWrites(const LatencyLine& line, int n) noexcept
    {
        if (count <= 0)
            return;
        age += n;
        dropOverwritten(static_cast<int32_t>(line.buffer.size()));
    }

    // Stores every deferred sample still in the line.
    void storeAll(LatencyLine& line) noexcept
    {
        if (count > 0)
            storeNewest(line, count);
        count = 0;
    }

private:
    // The oldest samples fall out of the line as newer ones are written over them.
    void dropOverwritten(int32_t size) noexcept
    {
        const int32_t room = size - age + 1;
        if (room <= 0)
        {
            count = 0;
            return;
        }
        if (count > room)
        {
            advanceSource(count - room);
            count = room;
        }
    }

    void advanceSource(int64_t samples) noexcept
    {
        if (enabled)
            source.advancePhase(samples);
    }

    // Renders the newest k deferred samples into their places in the line.
    void storeNewest(LatencyLine& line, int32_t k) noexcept
    {
        const auto size = static_cast<int32_t>(line.buffer.size());
        Oscillator osc = source;
        const int32_t skipped = count - k;
        if (enabled)
            osc.advancePhase(skipped);
        // The oldest of the k samples lies age + k - 1 behind the write index.
        int32_t position = static_cast<int32_t>(
            ((static_cast<int64_t>(line.writeIndex) - age - k + 1) % size + size) % size);
        float* const data = line.buffer.data();
        for (int32_t i = 0; i < k; ++i)
        {
            data[position] = enabled ? osc.renderNextSample() * level : 0.0f;
            position = position + 1 < size ? position + 1 : 0;
        }
        count -= k;
        age += k;
    }
};
