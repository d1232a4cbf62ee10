#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

// The fixed points at which the engine runs its modulation's time forward. At every point the
// LFOs and the modulation envelopes move on to the end of the interval that begins there and the
// modulated settings are worked out again; between two points they stand still. The points lie
// every `interval` samples of the instance's own count, from the first sample after the last
// prepare or rest, or after the host's transport started, whatever the host's block sizes: a
// patch renders the same whether the host plays it in blocks of 1 or of 8192, and a take starts
// on the grid wherever the transport starts.
//
// Contract with the block driver (audio thread; nothing here allocates or waits):
//   prepare and rest:  prepare(sampleRate) / restart();
//   transport start:   realign() before the block's first point;
//   every block of n:  the points lie at offsets untilNext, untilNext + interval, ... below n; at
//                      each the sources run on by takeRunOn() samples; afterwards moveOn(n).
struct ModulationGrid
{
    // A power of two no longer than 64 samples at 44.1 kHz in time: 64 samples (1.45 and 1.33 ms)
    // at 44.1 and 48 kHz, 128 at 88.2 and 96 kHz, 256 at 176.4 and 192 kHz; at least 1. Short
    // enough that a modulated level or pitch moves in steps too small to buzz, and long enough
    // that the points cost a silent instrument little (a point costs about what 30 samples of its
    // envelopes do).
    static int intervalFor(double sampleRate) noexcept
    {
        constexpr double longest = 64.0 / 44100.0; // seconds
        constexpr int largest = 4096;
        int samples = 1;
        while (samples < largest && 2.0 * samples <= longest * sampleRate * (1.0 + 1.0e-9))
            samples *= 2;
        return samples;
    }

    void prepare(double sampleRate) noexcept
    {
        interval = intervalFor(sampleRate);
        restart();
    }

    // The next sample is a point.
    void restart() noexcept
    {
        untilNext = 0;
        shortRunOn = 0;
    }

    // The next sample is a point, and the sources, which stand at the end of the interval under
    // way, run on there only to the end of the new one: they keep their time.
    void realign() noexcept
    {
        if (untilNext > 0)
            shortRunOn = interval - untilNext;
        untilNext = 0;
    }

    // The samples the sources run on at the point being taken: an interval, or less at the first
    // point after realign().
    int takeRunOn() noexcept
    {
        const int samples = shortRunOn > 0 ? shortRunOn : interval;
        shortRunOn = 0;
        return samples;
    }

    // After a block of n samples whose points were all taken.
    void moveOn(int n) noexcept
    {
        if (n <= untilNext)
        {
            untilNext -= n;
            return;
        }
        const int past = (n - untilNext) % interval;
        untilNext = past == 0 ? 0 : interval - past;
    }

    int interval = 64;
    int untilNext = 0; // from the next block's first sample to the next point

private:
    int shortRunOn = 0; // the next point's run-on when less than an interval
};

// The host's position in quarter notes at any sample of a block, from what the host reported at
// the block's first sample. While the transport plays on steadily the position is counted on
// from the block where the host's reports last jumped, in the instance's own samples: a point
// then gets the same position from every block size, and a host's rounding of its own positions
// cannot tip a point over a cycle boundary one way at one block size and the other way at
// another. A stopped transport stands at its reported position. Audio thread only.
class HostBeats
{
public:
    // A report this far from the counted position is a jump (quarter notes).
    static constexpr double jumpTolerance = 1.0e-6;

    // The block's report: its position, if the host gave one, whether the transport plays and
    // the block's tempo.
    void beginBlock(std::optional<double> ppq, bool playing, double bpm, double sampleRate) noexcept
    {
        blockPpq = ppq;
        if (!(playing && ppq.has_value()))
        {
            counting = false;
            return;
        }
        const double perSample = sampleRate > 0.0 ? bpm / 60.0 / sampleRate : 0.0;
        const bool steady =
            counting && perSample == beatsPerSample && std::fabs(*ppq - countedAt(0)) <= jumpTolerance;
        if (!steady)
        {
            anchor = *ppq;
            samplesSinceAnchor = 0;
            beatsPerSample = perSample;
            counting = std::isfinite(anchor) && std::isfinite(perSample);
        }
    }

    // Whether the block has a position to lock to.
    bool hasPosition() const noexcept
    {
        return counting || (blockPpq.has_value() && std::isfinite(*blockPpq));
    }

    // The position at the block's sample `offset`.
    std::optional<double> at(int offset) const noexcept
    {
        if (counting)
            return countedAt(offset);
        return blockPpq;
    }

    void endBlock(int numSamples) noexcept
    {
        if (counting)
            samplesSinceAnchor += numSamples;
    }

private:
    double countedAt(int offset) const noexcept
    {
        return anchor + static_cast<double>(samplesSinceAnchor + offset) * beatsPerSample;
    }

    std::optional<double> blockPpq;
    bool counting = false;
    double anchor = 0.0;
    std::int64_t samplesSinceAnchor = 0;
    double beatsPerSample = 0.0;
};
