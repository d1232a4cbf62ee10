#pragma once

#include "engine/GridRamps.h"
#include "engine/LatencyLine.h"
#include "engine/Oscillator.h"

#include <array>
#include <cstdint>

// Writes into an oscillator's delay line that a silent stretch of the voice put off. While the
// voice is silent its oscillators still run into their delay lines, and a later note can read
// up to half a second of that back; rendering it every sample would cost as much as playing.
// Instead each stretch is remembered as the oscillator that made it (phase at its first sample,
// frequency, waveform, level: a value, or the grid's curve through it), and a sounding run renders
// only the few samples its reads reach.
//
// Bounded work: a run of n samples at one delay reads at most n + 1 samples of the past, so
// before it no more than that is rendered, however long the silence was or how often the
// settings changed in it. A new stretch begins with every change of the settings; when the room
// for them is full, the shortest is rendered whole to make room, which costs at most a line's
// length over the room's size. Rendering a deferred sample again gives the very same value, so
// nothing needs to remember which of them a run already stored.
//
// Times count the samples the line has taken since it was prepared. Audio thread only; nothing
// allocates.
class DeferredWrites
{
public:
    static constexpr int maxStretches = 64;

    // Forgets every stretch: the line was emptied.
    void clear() noexcept { stretchCount = 0; }

    // Defers the line's next n writes: the oscillator's output times its level, or zeros when not
    // enabled. osc holds the phase and settings at the first of the n samples. Only the line's
    // write index moves now. Every silent run calls it: the common case, a stretch going on
    // unchanged, is kept to a few comparisons.
    void defer(LatencyLine& line, const Oscillator& osc, float oscLevel, bool oscEnabled, int n) noexcept
    {
        if (line.buffer.empty() || n <= 0)
            return;
        if (stretchCount > 0
            && stretchList[static_cast<size_t>(stretchCount - 1)].continuedBy(osc, oscLevel, oscEnabled,
                                                                              written))
            stretchList[static_cast<size_t>(stretchCount - 1)].count += n;
        else
            beginStretch(line, osc, GridRamps::Track::steady(oscLevel), true, oscEnabled, n);
        moveOn(line, n);
    }

    // The same with a level that moves along the grid's curve from where its track begins: always a
    // stretch of its own.
    void defer(LatencyLine& line, const Oscillator& osc, const GridRamps::Track& oscLevel, bool oscEnabled,
               int n) noexcept
    {
        if (line.buffer.empty() || n <= 0)
            return;
        beginStretch(line, osc, oscLevel, false, oscEnabled, n);
        moveOn(line, n);
    }

    // Before a run of n samples that writes and reads through the line's tap at its present
    // delay: renders the deferred samples those reads reach.
    void beforeWrites(LatencyLine& line, int n) noexcept;

    // After such a run.
    void afterWrites(const LatencyLine& line, int n) noexcept;

    // The stretches still in the line, and the samples they hold.
    int stretches() const noexcept { return stretchCount; }
    int64_t deferredSamples(const LatencyLine& line) const noexcept;

private:
    struct Stretch
    {
        Oscillator source;      // phase at the first sample
        GridRamps::Track level; // from the first sample on
        bool steady = true;     // the level holds level.curve.last all along
        bool enabled = false;
        int64_t first = 0; // the time of the first sample
        int64_t count = 0;

        int64_t end() const noexcept { return first + count; }
        // A stretch at a steady level goes on at the same one.
        bool continuedBy(const Oscillator& osc, float oscLevel, bool oscEnabled, int64_t now) const noexcept
        {
            return end() == now && enabled == oscEnabled && steady && level.curve.last == oscLevel
                   && source.frequency == osc.frequency && source.waveform == osc.waveform
                   && source.sampleRate() == osc.sampleRate();
        }
    };

    void beginStretch(LatencyLine& line, const Oscillator& osc, const GridRamps::Track& oscLevel, bool steady,
                      bool oscEnabled, int n) noexcept;
    // The line's write index and the time move on by n samples that were not written.
    void moveOn(LatencyLine& line, int n) noexcept
    {
        const auto size = static_cast<int32_t>(line.buffer.size());
        // Only a block of over half a second is longer than the line.
        int32_t index = line.writeIndex + (n < size ? n : n % size);
        if (index >= size)
            index -= size;
        line.writeIndex = index;
        written += n;
        dropOverwritten(line);
    }

    // The oldest time still held in the line.
    int64_t oldestHeld(const LatencyLine& line) const noexcept
    {
        return written - static_cast<int64_t>(line.buffer.size());
    }
    void dropOverwritten(const LatencyLine& line) noexcept
    {
        if (stretchCount > 0 && stretchList[0].end() <= oldestHeld(line))
            dropOldest(oldestHeld(line));
    }
    // Forgets the stretches that lie wholly before the oldest time held.
    void dropOldest(int64_t oldest) noexcept;
    void makeRoom(LatencyLine& line) noexcept;
    // Renders the samples of times from .. to - 1 of stretch s (all within it) into the line.
    void render(LatencyLine& line, const Stretch& s, int64_t from, int64_t to) const noexcept;

    std::array<Stretch, maxStretches> stretchList {}; // oldest first
    int stretchCount = 0;
    int64_t written = 0; // the time of the line's next write
};
