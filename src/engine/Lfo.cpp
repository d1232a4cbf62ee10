#include "engine/Lfo.h"

#include "engine/SameBits.h"

#include <cmath>

namespace
{
constexpr double int64Limit = 9223372036854775808.0; // 2^63

std::int64_t floorToInt64(double whole) noexcept
{
    if (whole >= int64Limit)
        return std::numeric_limits<std::int64_t>::max();
    if (whole < -int64Limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

// The seed of a host cycle's random value; unsigned so that every cycle number
// wraps the same way in every build.
juce::int64 hostCycleSeed(std::uint64_t cycle) noexcept
{
    return static_cast<juce::int64>(cycle * 2654435761ull + 1ull);
}

// The value a host-locked random shape draws for a cycle (a cycle number as it wraps in
// two's complement).
float hostCycleValue(std::uint64_t cycle) noexcept
{
    return 2.0f * juce::Random(hostCycleSeed(cycle)).nextFloat() - 1.0f;
}

// The held values of a host cycle: the same in every instance and run, whichever cycle the
// transport came from. Kept out of line: the LFO's advance runs once per grid point, this once
// per cycle.
[[gnu::noinline]] void enterHostCycle(Lfo& lfo, std::int64_t cycle) noexcept
{
    lfo.lastCycle = cycle;
    const auto wrapped = static_cast<std::uint64_t>(cycle);
    lfo.shPrev = hostCycleValue(wrapped - 1u);
    lfo.shNext = hostCycleValue(wrapped);
}

// Moves the generator on by count draws in a few steps instead of count.
// juce::Random is the 48-bit LCG x' = (0x5deece66d x + 11) mod 2^48 with one
// step per nextFloat; a test pins this against drawing one by one.
void skipDraws(juce::Random& random, std::uint64_t count) noexcept
{
    std::uint64_t mul = 0x5deece66dull, add = 11ull;
    std::uint64_t totalMul = 1ull, totalAdd = 0ull;
    for (; count > 0; count >>= 1)
    {
        if ((count & 1ull) != 0)
        {
            totalMul *= mul;
            totalAdd = totalAdd * mul + add;
        }
        add = (mul + 1ull) * add;
        mul *= mul;
    }
    const auto seed = static_cast<std::uint64_t>(random.getSeed());
    random.setSeed(static_cast<juce::int64>((totalMul * seed + totalAdd) & 0xffffffffffffull));
}

// One draw per completed cycle. Only the last two draws are kept, so a block that
// spans a huge number of cycles (absurd tempo) jumps over the others: the result
// is the same as drawing each, at a bounded cost.
void drawCompletedCycles(Lfo& lfo, double completed) noexcept
{
    std::uint64_t count = completed >= 18446744073709551616.0 ? std::numeric_limits<std::uint64_t>::max()
                                                              : static_cast<std::uint64_t>(completed);
    if (count > 2)
    {
        skipDraws(lfo.random, count - 2);
        count = 2;
    }
    for (; count > 0; --count)
    {
        lfo.shPrev = lfo.shNext;
        lfo.shNext = lfo.nextRandomValue();
    }
}
} // namespace

float syncRateCyclesPerQuarterNote(int index) noexcept
{
    static constexpr float cyclesPerQuarter[] = { 1.0f / 128.0f, 1.0f / 64.0f, 1.0f / 32.0f, 1.0f / 16.0f,
                                                  1.0f / 8.0f,   1.0f / 4.0f,  1.0f / 2.0f,  1.0f,
                                                  2.0f,          4.0f,         8.0f };
    return cyclesPerQuarter[juce::jlimit(0, 10, index)];
}

Lfo::Lfo()
{
    // Every slot may be active; rebuilding the list each block must not allocate.
    customPoints.reserve(CustomCurve::maxPoints);
}

namespace
{
bool sameSlots(const std::array<Lfo::CustomPoint, CustomCurve::maxPoints>& a,
               const std::array<Lfo::CustomPoint, CustomCurve::maxPoints>& b) noexcept
{
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!(a[k].active == b[k].active && sameBits(a[k].x, b[k].x) && sameBits(a[k].y, b[k].y)
              && sameBits(a[k].curve, b[k].curve)))
            return false;
    return true;
}
} // namespace

void Lfo::setCustomPoints(const std::array<CustomPoint, CustomCurve::maxPoints>& slots) noexcept
{
    if (sorted && sameSlots(slots, sortedFrom))
        return;
    sortedFrom = slots;
    sorted = true;
    std::array<int, CustomCurve::maxPoints> order {};
    const int count = CustomCurve::sortActiveSlots(slots, order);
    customPoints.clear();
    for (int i = 0; i < count; ++i)
        customPoints.push_back(slots[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
}

float Lfo::evaluateCustom(float p) const noexcept
{
    return CustomCurve::evaluate(customPoints.data(), customPoints.size(), p);
}

float Lfo::shapeValue(double p) const noexcept
{
    switch (waveform)
    {
        case 0:
            return static_cast<float>(std::sin(juce::MathConstants<double>::twoPi * p));
        case 1:
            return 1.0f - 4.0f * std::abs(static_cast<float>(p - 0.5));
        case 2:
            return static_cast<float>(2.0 * p - 1.0);
        case 3:
            return static_cast<float>(1.0 - 2.0 * p);
        case 4:
            return p < 0.5 ? 1.0f : -1.0f;
        case 5:
            return shPrev;
        case 6:
            return shPrev + static_cast<float>(p) * (shNext - shPrev);
        case customShape:
            return evaluateCustom(static_cast<float>(p));
        default:
            return 0.0f;
    }
}

void Lfo::noteStart(bool blockFollowsHostPosition) noexcept
{
    if (!retrigger || (sync && blockFollowsHostPosition))
        return;
    phase = 0.0;
    shPrev = shNext;
    shNext = nextRandomValue();
}

void Lfo::seedRandom(juce::int64 seed) noexcept
{
    random.setSeed(seed);
    startSeed = seed;
}

void Lfo::startAfresh() noexcept
{
    phase = 0.0;
    shPrev = shNext = 0.0f;
    lastCycle = std::numeric_limits<std::int64_t>::min();
    random.setSeed(startSeed);
}

float Lfo::nextRandomValue() noexcept
{
    return 2.0f * random.nextFloat() - 1.0f;
}

float advanceLfo(Lfo& lfo, bool blockFollowsHost, std::optional<double> hostPpq, int numSamples) noexcept
{
    const float f = (lfo.triplet ? 1.5f : 1.0f) * lfo.syncRate;

    if (lfo.sync && blockFollowsHost && hostPpq.has_value())
    {
        const double cycles = static_cast<double>(f) * *hostPpq;
        // A position that is not a number cannot place the LFO: it then runs free.
        if (std::isfinite(cycles))
        {
            const double whole = std::floor(cycles);
            const std::int64_t cycle = floorToInt64(whole);
            if (cycle != lfo.lastCycle)
                enterHostCycle(lfo, cycle);
            lfo.phase = cycles - whole;
            return lfo.shapeValue(lfo.phase);
        }
    }

    // Running free the held values come from the LFO's own generator: a lock that follows takes
    // its values from the position again, even in the cycle it left.
    lfo.lastCycle = std::numeric_limits<std::int64_t>::min();
    const double rate =
        lfo.sync ? (lfo.bpm / 60.0) * static_cast<double>(f) : static_cast<double>(lfo.rateHz);
    double increment = static_cast<double>(numSamples) * (rate / lfo.sampleRate);
    // A broken tempo or sample rate (negative, infinite, not a number) holds the LFO
    // rather than leaving its phase outside 0..1 for good.
    if (!(increment >= 0.0 && increment < std::numeric_limits<double>::infinity()))
        increment = 0.0;

    lfo.phase = lfo.phase + increment;
    if (lfo.phase >= 1.0)
    {
        const double completed = std::floor(lfo.phase);
        drawCompletedCycles(lfo, completed);
        lfo.phase = lfo.phase - completed;
    }
    return lfo.shapeValue(lfo.phase);
}
