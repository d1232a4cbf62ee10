/*
 * Carries out the stretch bookkeeping behind DeferredWrites: starting stretches, rendering only
 * what a sounding run's reads reach, and dropping or rendering stretches when the line overwrites
 * them or the list is full. Stretches stay oldest first, each starting where the previous one
 * ends. That order lets beforeWrites walk back from the newest and stop early, and lets dropOldest
 * remove only from the front. render rebuilds samples from a stored oscillator copy, so a time
 * always gets the same value.
 */
#include "engine/DeferredWrites.h"

#include <algorithm>

void DeferredWrites::beginStretch(LatencyLine& line, const Oscillator& osc, const GridRamps::Track& oscLevel,
                                  bool steady, bool oscEnabled, int n) noexcept
{
    // With all 64 slots taken, one stretch is rendered and removed first, so stretchCount never
    // passes maxStretches.
    if (stretchCount == maxStretches)
        makeRoom(line);
    stretchList[static_cast<size_t>(stretchCount++)] = { osc, oscLevel, steady, oscEnabled, written, n };
}

void DeferredWrites::beforeWrites(LatencyLine& line, int n) noexcept
{
    if (stretchCount == 0 || line.buffer.empty() || n <= 0)
        return;
    // Sample j of the run is written at time written + j and read by interpolation between the
    // times back and back - 1 behind it; the run's own writes are never deferred.
    const int64_t back = line.tap().back;
    // Example: written 1000, back 100, n 64 gives from 900 and to min(1000, 965) = 965. Reads
    // never reach times before the oldest held, and from written on the run writes for itself.
    const int64_t from = std::max(written - back, oldestHeld(line));
    const int64_t to = std::min(written, written + n - back + 1);
    for (int i = stretchCount - 1; i >= 0; --i)
    {
        const Stretch& s = stretchList[static_cast<size_t>(i)];
        if (s.end() <= from)
            break; // older stretches lie further back still
        // Only the overlap of the needed times with this stretch is rendered.
        const int64_t first = std::max(from, s.first), last = std::min(to, s.end());
        if (first < last)
            render(line, s, first, last);
    }
}

void DeferredWrites::afterWrites(const LatencyLine& line, int n) noexcept
{
    if (line.buffer.empty() || n <= 0)
        return;
    // Only the time advances here; the write index is left as the run's own writes moved it.
    written += n;
    dropOverwritten(line);
}

int64_t DeferredWrites::deferredSamples(const LatencyLine& line) const noexcept
{
    int64_t total = 0;
    const int64_t oldest = oldestHeld(line);
    for (int i = 0; i < stretchCount; ++i)
    {
        const Stretch& s = stretchList[static_cast<size_t>(i)];
        // A stretch's times before the oldest held are already overwritten, so they are not
        // counted.
        total += s.end() - std::max(s.first, oldest);
    }
    return total;
}

void DeferredWrites::dropOldest(int64_t oldest) noexcept
{
    int dropped = 0;
    // Stretches are oldest first, so the ones wholly overwritten form a prefix.
    while (dropped < stretchCount && stretchList[static_cast<size_t>(dropped)].end() <= oldest)
        ++dropped;
    std::copy(stretchList.begin() + dropped, stretchList.begin() + stretchCount, stretchList.begin());
    stretchCount -= dropped;
}

void DeferredWrites::makeRoom(LatencyLine& line) noexcept
{
    // The stretches share at most a line's length, so the shortest holds at most that over their
    // number.
    const int64_t oldest = oldestHeld(line);
    const auto held = [oldest](const Stretch& s) { return s.end() - std::max(s.first, oldest); };
    const auto begin = stretchList.begin(), end = stretchList.begin() + stretchCount;
    const auto shortest = std::min_element(
        begin, end, [&held](const Stretch& a, const Stretch& b) { return held(a) < held(b); });
    // Rendering it whole stores its values in the line, so the stretch can be forgotten without
    // loss.
    render(line, *shortest, std::max(shortest->first, oldest), shortest->end());
    // Shifting the rest down keeps them oldest first.
    std::copy(shortest + 1, end, shortest);
    --stretchCount;
}

void DeferredWrites::render(LatencyLine& line, const Stretch& s, int64_t from, int64_t to) const noexcept
{
    const auto size = static_cast<int64_t>(line.buffer.size());
    // A copy leaves the stretch's oscillator at its first sample, so any later render repeats the
    // same values.
    Oscillator osc = s.source;
    if (s.enabled)
        osc.advancePhase(from - s.first);
    // The time written - 1 lies just behind the write index.
    auto position = static_cast<int32_t>(
        ((static_cast<int64_t>(line.writeIndex) - (written - from)) % size + size) % size);
    float* const data = line.buffer.data();
    const auto wrapAt = static_cast<int32_t>(size);
    for (int64_t t = from; t < to; ++t)
    {
        // The level is read at the offset into the stretch, so a grid curve starts at the
        // stretch's first sample.
        data[position] = s.enabled ? osc.renderNextSample() * s.level.at(t - s.first) : 0.0f;
        position = position + 1 < wrapAt ? position + 1 : 0;
    }
}
