#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The voice's settings that the modulation grid (engine/ModulationGrid.h) moves and that no
// smoother of their own carries: the oscillators' and the sub's levels, the accent amount, the
// filters' envelope amounts and the limiters' thresholds. Set anew at each point and held until
// the next, a modulated level steps at the points' rate, and every tone gets sidebands at that
// rate. Instead each setting moves, over the interval after a point, along a curve through the
// values the last three points gave it: the quadratic B-spline of those values, which runs from
// the middle of the first two to the middle of the last two and joins the next interval's curve
// without a step or a kink. Steps leave images of the modulation around each multiple of the
// points' rate that fall off as 1/f, straight lines between the values as 1/f^2, this curve as
// 1/f^3: with a 20 Hz LFO over osc 1's level and a 440 Hz sine, the largest sideband at 750 Hz
// from the tone is 48 dB under it stepped, 74 dB with straight lines, 94 dB along this curve.
// Every source's value at a point is its value at the end of the interval (engine/
// ModulationSources.h), so the curve follows the sources half an interval late (0.7 ms at
// 48 kHz).
//
// The curve depends only on the three values and on the position in the interval: a run that
// holds an interval whole, runs that split it, and a quiet voice moved over it in one go all
// give the same value at the same sample. A setting that stands still for two points is flat, to
// the bit. The settings themselves stay where the voice and the limiters keep them (the last
// point's values); this holds the two values before them and the position.
//
// Audio thread only; nothing here allocates.
struct GridRamps
{
    // In this order (the voice chain takes them four to a vector).
    enum Lane : int
    {
        osc1Level,
        osc2Level,
        subLevel,
        accentAmount,
        filterAEnvMod,
        filterBEnvMod,
        thresholdLeft,
        thresholdRight,
        laneCount
    };
    using Values = std::array<float, laneCount>;

    // One lane's curve over an interval, and what it holds once the interval is over.
    struct Curve
    {
        float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f;
        float last = 0.0f;

        // From the values of the three last points, oldest first.
        static Curve through(float older, float previous, float last) noexcept
        {
            return { (older + previous) * 0.5f, previous - older, ((older + last) - 2.0f * previous) * 0.5f,
                     last };
        }

        // At t = position / length in the interval (0 <= t < 1); the same arithmetic, lane by
        // lane, as the vector form in the voice chain.
        float at(float t) const noexcept { return c0 + t * (c1 + t * c2); }

        // Whether it holds `last` all along.
        bool flat() const noexcept { return c1 == 0.0f && c2 == 0.0f && c0 == last; }
    };

    // Where a run starts reading the curves: the position in the interval and the interval.
    struct Clock
    {
        int position = 0;
        int length = 0;
        float perSample = 0.0f; // 1 / length

        bool running() const noexcept { return position < length; }
        float t() const noexcept { return static_cast<float>(position) * perSample; }
        void step() noexcept
        {
            if (position < length)
                ++position;
        }
        void moveOn(int samples) noexcept
        {
            position = samples < length - position ? position + samples : length;
        }
    };

    // One lane over a stretch of samples that begins where the clock stands.
    struct Track
    {
        Curve curve;
        Clock clock;

        // A value that stands.
        static Track steady(float value) noexcept { return { { value, 0.0f, 0.0f, value }, {} }; }

        // The value `offset` samples into the stretch.
        float at(std::int64_t offset) const noexcept
        {
            if (offset >= clock.length - clock.position)
                return curve.last;
            return curve.at(static_cast<float>(clock.position + static_cast<int>(offset)) * clock.perSample);
        }
        // Whether it holds curve.last all along.
        bool flat() const noexcept { return !clock.running() || curve.flat(); }
    };

    // The grid's interval, from prepare on; until then (and without a grid) the settings stand.
    void prepare(int interval) noexcept
    {
        clock.length = interval;
        clock.perSample = interval > 0 ? 1.0f / static_cast<float>(interval) : 0.0f;
        clock.position = interval;
    }

    // At a point, before the settings take the point's values: the curves move on by one value.
    void beginInterval(const Values& settings) noexcept
    {
        older = previous;
        previous = settings;
        clock.position = 0;
    }

    // A lane at its setting at once, and from there on until the setting moves again.
    void settle(Lane lane, float setting) noexcept
    {
        older[static_cast<std::size_t>(lane)] = setting;
        previous[static_cast<std::size_t>(lane)] = setting;
    }

    void settleAll(const Values& settings) noexcept
    {
        older = settings;
        previous = settings;
        clock.position = clock.length;
    }

    Curve curve(Lane lane, float setting) const noexcept
    {
        const auto k = static_cast<std::size_t>(lane);
        return Curve::through(older[k], previous[k], setting);
    }

    Track track(Lane lane, float setting) const noexcept { return { curve(lane, setting), clock }; }

    // Whether a lane holds its setting over the rest of the interval: it stood there at the last two
    // points too, or the interval is over.
    bool steady(Lane lane, float setting) const noexcept
    {
        const auto k = static_cast<std::size_t>(lane);
        return (older[k] == setting && previous[k] == setting) || !clock.running();
    }

    Values older {}, previous {};
    Clock clock;
};
