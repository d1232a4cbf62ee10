/*
 * Tests the LFO through advanceLfo, which moves it over a block of samples and returns the shape's
 * value at the block's end. The call is told whether the block follows the host and what the
 * host's quarter-note position is. Free-running and tempo-synced phases advance by rate times
 * elapsed time. Host-locked phases are placed by the position alone, and their cycle numbers seed
 * the random shapes so every instance holds the same value for a given cycle. Shape values, custom
 * breakpoints, the sync rate table, note starts, absurd tempos and resets through startAfresh are
 * covered too.
 */
#include "engine/Lfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586;

Lfo seededLfo(juce::int64 seed = 42)
{
    Lfo lfo;
    lfo.random.setSeed(seed);
    return lfo;
}

// The value a host-locked random shape draws for cycle c, the same everywhere.
float hostCycleValue(std::int64_t cycle)
{
    // The cycle is mixed into a seed with unsigned wrapping, so negative and huge cycles also get
    // a seed. A fresh generator per cycle makes the value independent of anything drawn before.
    const auto seed = static_cast<juce::int64>(static_cast<std::uint64_t>(cycle) * 2654435761ull + 1ull);
    // Maps nextFloat's [0, 1) onto [-1, 1).
    return 2.0f * juce::Random(seed).nextFloat() - 1.0f;
}

std::array<Lfo::CustomPoint, 16> twoPointSlots()
{
    std::array<Lfo::CustomPoint, 16> slots {};
    // Two enabled breakpoints at (0.2, 0) and (0.8, 1), plus a disabled one at (0.5, -1) that must
    // be ignored. The shape wraps from 0.8 round to 0.2 + 1, so phase 0.9 reads 0.75 and phase 0.1
    // reads 0.25.
    slots[0] = { 0.8f, 1.0f, 0.0f, true };
    slots[3] = { 0.2f, 0.0f, 0.0f, true };
    slots[5] = { 0.5f, -1.0f, 0.0f, false };
    return slots;
}
} // namespace

TEST(Lfo, FreshLfoPlaysASineOfOneCyclePerQuarterNoteAt120Bpm)
{
    // 441 samples at 44.1 kHz and 2 cycles per second.
    Lfo lfo;
    // The defaults are 2 cycles per second at 44.1 kHz, so 441 samples move the phase by 0.02.
    EXPECT_NEAR(advanceLfo(lfo, false, std::nullopt, 441), std::sin(twoPi * 0.02), 1e-6);
    EXPECT_NEAR(lfo.phase, 0.02, 1e-12);
    lfo.noteStart(false);
    EXPECT_EQ(lfo.phase, 0.0);

    // No breakpoints and no random value drawn yet: the custom and random shapes read 0.
    for (const int waveform : { 5, 6, 7 })
    {
        Lfo fresh;
        fresh.waveform = waveform;
        EXPECT_EQ(fresh.shapeValue(0.3), 0.0f) << waveform;
    }
}

TEST(Lfo, FirstHostLockedBlockDrawsEvenInCycleZero)
{
    Lfo lfo;
    // With waveform 5, cycle n holds the value drawn for n - 1, so even a first block at position
    // 0.5 draws for cycle -1.
    lfo.waveform = 5;
    // Cycle 0 holds the value drawn for cycle -1, and cycle 1 the one drawn for cycle 0.
    EXPECT_EQ(advanceLfo(lfo, true, 0.5, 64), hostCycleValue(-1));
    EXPECT_EQ(advanceLfo(lfo, true, 1.2, 64), hostCycleValue(0));
}

TEST(Lfo, ShapeValues)
{
    struct Case
    {
        int waveform;
        double phase;
        float expected;
    };
    // Worked example: waveform 6 interpolates from shPrev 0.3 to shNext -0.5, so phase 0.5 gives
    // 0.3 - 0.4 = -0.1. Waveform 5 holds 0.3 at any phase, and 8 and -1 are outside the shapes and
    // read 0.
    const std::vector<Case> cases {
        { 0, 0.0, 0.0f },   { 0, 0.25, 1.0f }, { 0, 0.75, -1.0f }, { 1, 0.0, -1.0f }, { 1, 0.25, 0.0f },
        { 1, 0.5, 1.0f },   { 1, 0.75, 0.0f }, { 2, 0.0, -1.0f },  { 2, 0.75, 0.5f }, { 3, 0.0, 1.0f },
        { 3, 0.75, -0.5f }, { 4, 0.0, 1.0f },  { 4, 0.49, 1.0f },  { 4, 0.5, -1.0f }, { 4, 0.99, -1.0f },
        { 5, 0.1, 0.3f },   { 5, 0.9, 0.3f },  { 6, 0.0, 0.3f },   { 6, 0.5, -0.1f }, { 6, 0.75, -0.3f },
        { 7, 0.5, 0.5f },   { 7, 0.9, 0.75f }, { 7, 0.1, 0.25f },  { 8, 0.3, 0.0f },  { -1, 0.3, 0.0f },
    };

    Lfo lfo = seededLfo();
    lfo.shPrev = 0.3f;
    lfo.shNext = -0.5f;
    lfo.setCustomPoints(twoPointSlots());

    for (const auto& c : cases)
    {
        lfo.waveform = c.waveform;
        EXPECT_NEAR(lfo.shapeValue(c.phase), c.expected, 1e-6f)
            << "waveform " << c.waveform << " phase " << c.phase;
    }
}

TEST(Lfo, CustomPointListNeverReallocates)
{
    Lfo lfo;
    // Room for all 16 points is reserved up front, so setting points reuses the same storage.
    ASSERT_GE(lfo.customPoints.capacity(), 16u);
    const auto* storage = lfo.customPoints.data();

    std::array<Lfo::CustomPoint, 16> all {};
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k] = { 1.0f - static_cast<float>(k) / 16.0f, 0.0f, 0.0f, true };
    lfo.setCustomPoints(all);

    EXPECT_EQ(lfo.customPoints.size(), 16u);
    EXPECT_EQ(lfo.customPoints.data(), storage);
    // Points come out ordered by x: the last slot's 1/16 ends up first.
    EXPECT_FLOAT_EQ(lfo.customPoints.front().x, 1.0f / 16.0f);
}

TEST(Lfo, SyncRateTable)
{
    // Index k gives 2^(k-7) cycles per quarter note, with the index clamped to 0 through 10.
    const std::vector<std::pair<int, float>> cases {
        { -5, 1.0f / 128.0f }, { 0, 1.0f / 128.0f }, { 1, 1.0f / 64.0f }, { 2, 1.0f / 32.0f },
        { 3, 1.0f / 16.0f },   { 4, 1.0f / 8.0f },   { 5, 0.25f },        { 6, 0.5f },
        { 7, 1.0f },           { 8, 2.0f },          { 9, 4.0f },         { 10, 8.0f },
        { 11, 8.0f },          { 99, 8.0f },
    };
    for (const auto& [index, cycles] : cases)
        EXPECT_EQ(syncRateCyclesPerQuarterNote(index), cycles) << index;
}

TEST(Lfo, FreeRunningReportsTheShapeAtTheBlockEnd)
{
    Lfo lfo = seededLfo();
    lfo.sync = false;
    lfo.rateHz = 2.0f;
    lfo.sampleRate = 48000.0;

    for (int block = 1; block <= 5; ++block)
    {
        // A host position is passed but sync is off, so rateHz alone drives the phase: 2 Hz x
        // 480/48000 s = 0.02 per block.
        const float value = advanceLfo(lfo, true, 3.0, 480);
        EXPECT_NEAR(lfo.phase, 0.02 * block, 1e-12);
        EXPECT_NEAR(value, std::sin(twoPi * 0.02 * block), 1e-6);
    }
}

TEST(Lfo, TempoBasedRateWhenNotHostLocked)
{
    struct Case
    {
        const char* name;
        bool sync;
        bool triplet;
        bool followsHost;
        std::optional<double> ppq;
        double expectedPhase;
    };
    // Index 9 is 4 cycles per quarter note, which at 120 bpm is 8 Hz, or 0.8 of a cycle in 0.1 s.
    // Triplet is 1.5 times faster, 12 Hz, and wraps to 0.2. An absent or non-finite position falls
    // back to the tempo.
    const std::vector<Case> cases {
        { "block does not follow the host", true, false, false, 5.0, 0.8 }, // 8 Hz
        { "host gives no position", true, false, true, std::nullopt, 0.8 },
        { "triplet", true, true, false, std::nullopt, 0.2 }, // 12 Hz
        { "position is not a number", true, false, true, std::nan(""), 0.8 },
        { "position is infinite", true, false, true, HUGE_VAL, 0.8 },
        { "sync off ignores the host", false, false, true, 5.0, 0.3 }, // rateHz 3
    };

    for (const auto& c : cases)
    {
        Lfo lfo = seededLfo();
        lfo.sampleRate = 48000.0;
        lfo.sync = c.sync;
        lfo.triplet = c.triplet;
        lfo.rateHz = 3.0f;
        lfo.bpm = 120.0;
        lfo.syncRate = syncRateCyclesPerQuarterNote(9);
        advanceLfo(lfo, c.followsHost, c.ppq, 4800); // 0.1 s
        EXPECT_NEAR(lfo.phase, c.expectedPhase, 1e-9) << c.name;
    }
}

TEST(Lfo, HostLockedPhaseFollowsThePosition)
{
    struct Case
    {
        int rateIndex;
        bool triplet;
        double ppq;
        double phase;
        std::int64_t cycle;
    };
    // The phase is the fraction and the cycle the floor of position x cycles per quarter note (x
    // 1.5 for triplet). For example, 2.3125 x 4 = 9.25 gives cycle 9 and phase 0.25, and -0.25
    // gives cycle -1 and phase 0.75. Even 1e18 x 8 still fits a 64-bit cycle.
    const std::vector<Case> cases {
        { 7, false, 10.25, 0.25, 10 },
        { 7, true, 1.0, 0.5, 1 },
        { 9, false, 2.3125, 0.25, 9 },
        { 0, false, 64.0, 0.5, 0 },
        { 7, false, -0.25, 0.75, -1 }, // pre-roll before the song start
        { 10, false, 1e18, 0.0, 8000000000000000000 },
    };

    for (const auto& c : cases)
    {
        // When locked, neither the block length (0 included) nor the starting phase of 0.6 may
        // affect the result.
        for (int blockLength : { 0, 512, 100000 })
        {
            Lfo lfo = seededLfo();
            lfo.syncRate = syncRateCyclesPerQuarterNote(c.rateIndex);
            lfo.triplet = c.triplet;
            lfo.phase = 0.6;
            const float value = advanceLfo(lfo, true, c.ppq, blockLength);
            EXPECT_NEAR(lfo.phase, c.phase, 1e-12) << c.ppq;
            EXPECT_EQ(lfo.lastCycle, c.cycle) << c.ppq;
            EXPECT_NEAR(value, std::sin(twoPi * c.phase), 1e-6) << c.ppq;
        }
    }
}

TEST(Lfo, HostLockedRandomValuesDependOnlyOnTheCycle)
{
    // Two instances with different generators hold the same values.
    for (juce::int64 ownSeed : { 1, 987654321 })
    {
        Lfo lfo = seededLfo(ownSeed);
        lfo.waveform = 5;

        // At 10.25 the cycle is 10, so the held value is cycle 9's and the next value is cycle
        // 10's.
        EXPECT_EQ(advanceLfo(lfo, true, 10.25, 256), hostCycleValue(9));
        EXPECT_EQ(lfo.shNext, hostCycleValue(10));

        // The transport standing still, or moving inside the cycle, changes nothing.
        for (double ppq : { 10.25, 10.25, 10.9 })
        {
            EXPECT_EQ(advanceLfo(lfo, true, ppq, 256), hostCycleValue(9));
            EXPECT_EQ(lfo.shNext, hostCycleValue(10));
        }

        // Skipping cycles, or coming back to one, holds what that cycle holds whatever came before.
        EXPECT_EQ(advanceLfo(lfo, true, 13.1, 256), hostCycleValue(12));
        EXPECT_EQ(lfo.shNext, hostCycleValue(13));
        EXPECT_EQ(advanceLfo(lfo, true, 10.5, 256), hostCycleValue(9));

        lfo.waveform = 6;
        // Halfway through cycle 13, waveform 6 sits midway between the values of cycles 12 and 13.
        EXPECT_FLOAT_EQ(advanceLfo(lfo, true, 13.5, 256),
                        hostCycleValue(12) + 0.5f * (hostCycleValue(13) - hostCycleValue(12)));

        // Neither running free for a while (which draws from the LFO's own generator) nor a note
        // start changes what a cycle holds once the lock is back, even in the same cycle.
        advanceLfo(lfo, false, std::nullopt, 48000);
        lfo.noteStart(true);
        EXPECT_FLOAT_EQ(advanceLfo(lfo, true, 13.5, 256),
                        hostCycleValue(12) + 0.5f * (hostCycleValue(13) - hostCycleValue(12)));
    }

    // Negative and very large cycle numbers have well-defined values too.
    for (double ppq : { -0.25, -1e17, 9e18 })
    {
        // Two differently seeded LFOs at the same position must hold identical values, and the
        // values stay within [-1, 1).
        Lfo a = seededLfo(5), b = seededLfo(6);
        advanceLfo(a, true, ppq, 64);
        advanceLfo(b, true, ppq, 64);
        EXPECT_EQ(a.shNext, b.shNext);
        EXPECT_EQ(a.shPrev, b.shPrev);
        EXPECT_EQ(a.shNext, hostCycleValue(a.lastCycle));
        EXPECT_GE(a.shNext, -1.0f);
        EXPECT_LT(a.shNext, 1.0f);
    }
}

TEST(Lfo, FreeRunningDrawsOncePerCompletedCycle)
{
    Lfo lfo = seededLfo(7);
    lfo.sync = false;
    lfo.rateHz = 20.0f;
    lfo.phase = 0.9;
    lfo.shNext = 0.4f;

    juce::Random reference(7);
    // 20 Hz at the default 44.1 kHz over 4410 samples is exactly two cycles. The phase wraps twice
    // back to 0.9, and two values come from the LFO's own generator, with shPrev the first and
    // shNext the second.
    advanceLfo(lfo, false, std::nullopt, 4410);

    const float first = 2.0f * reference.nextFloat() - 1.0f;
    const float second = 2.0f * reference.nextFloat() - 1.0f;
    EXPECT_EQ(lfo.shPrev, first);
    EXPECT_EQ(lfo.shNext, second);
    EXPECT_NEAR(lfo.phase, 0.9, 1e-9);
    // The next draws matching shows that exactly two draws were used.
    EXPECT_EQ(lfo.random.nextInt(), reference.nextInt());
}

TEST(Lfo, ManyCyclesInOneBlockGiveTheSameDrawsAsOneByOne)
{
    for (int cycles : { 1, 2, 3, 1000, 123457 })
    {
        Lfo lfo = seededLfo(-12345);
        lfo.sync = false;
        lfo.rateHz = 1.0f;
        // 1 Hz at one sample per second is one cycle per sample, so a block of n samples completes
        // n cycles. Its draws must equal n draws made one at a time.
        lfo.sampleRate = 1.0;
        lfo.phase = 0.5;
        lfo.shNext = 0.25f;

        juce::Random reference(-12345);
        float prev = 0.0f, next = 0.25f;
        for (int i = 0; i < cycles; ++i)
        {
            prev = next;
            next = 2.0f * reference.nextFloat() - 1.0f;
        }

        advanceLfo(lfo, false, std::nullopt, cycles);
        EXPECT_EQ(lfo.shPrev, prev) << cycles;
        EXPECT_EQ(lfo.shNext, next) << cycles;
        EXPECT_EQ(lfo.phase, 0.5) << cycles;
        EXPECT_EQ(lfo.random.nextInt(), reference.nextInt()) << cycles;
    }
}

TEST(Lfo, AbsurdOrBrokenTempoKeepsThePhaseInRange)
{
    struct Case
    {
        double bpm;
        bool holds;
    };
    // Huge finite tempos move the phase but it must wrap back into [0, 1). Infinite, NaN and
    // negative tempos leave it exactly where it was.
    const std::vector<Case> cases {
        { 1e15, false }, { 1e300, false }, { HUGE_VAL, true }, { std::nan(""), true }, { -120.0, true },
    };
    for (const auto& c : cases)
    {
        Lfo lfo = seededLfo();
        lfo.syncRate = 8.0f;
        lfo.bpm = c.bpm;
        lfo.phase = 0.3;
        const float value = advanceLfo(lfo, false, std::nullopt, 512);
        EXPECT_GE(lfo.phase, 0.0) << c.bpm;
        EXPECT_LT(lfo.phase, 1.0) << c.bpm;
        EXPECT_TRUE(std::isfinite(value)) << c.bpm;
        if (c.holds)
        {
            EXPECT_EQ(lfo.phase, 0.3) << c.bpm;
        }
    }
}

TEST(Lfo, NoteStartRestartsOnlyARetriggeringLfo)
{
    for (bool retrigger : { true, false })
    {
        Lfo lfo = seededLfo(3);
        lfo.sync = false;
        lfo.sampleRate = 48000.0;
        lfo.retrigger = retrigger;
        advanceLfo(lfo, false, std::nullopt, 14400); // phase 0.6
        lfo.shPrev = 0.1f;
        lfo.shNext = 0.2f;

        // A generator seeded from the present state predicts the draw a retrigger makes.
        juce::Random reference(lfo.random.getSeed());
        lfo.noteStart(false);

        if (retrigger)
        {
            EXPECT_EQ(lfo.phase, 0.0);
            // A retrigger restarts at phase 0, moves shNext into shPrev and draws a new shNext.
            EXPECT_EQ(lfo.shPrev, 0.2f);
            EXPECT_EQ(lfo.shNext, 2.0f * reference.nextFloat() - 1.0f);
            EXPECT_NEAR(advanceLfo(lfo, false, std::nullopt, 480), std::sin(twoPi * 0.02), 1e-6);
        }
        else
        {
            EXPECT_NEAR(lfo.phase, 0.6, 1e-12);
            EXPECT_EQ(lfo.shPrev, 0.1f);
            EXPECT_EQ(lfo.shNext, 0.2f);
        }
    }

    // Host-locked, the position alone places it: a note start changes nothing.
    Lfo locked = seededLfo();
    locked.syncRate = 1.0f;
    locked.waveform = 6;
    // Locked at position 10.25 with 1 cycle per quarter note, the phase is 0.25.
    advanceLfo(locked, true, 10.25, 64);
    const float shPrev = locked.shPrev, shNext = locked.shNext;
    locked.noteStart(true);
    EXPECT_NEAR(locked.phase, 0.25, 1e-12);
    EXPECT_EQ(locked.shPrev, shPrev);
    EXPECT_EQ(locked.shNext, shNext);
    // With sync off the same LFO runs free, and a note start restarts it.
    locked.sync = false;
    locked.noteStart(true);
    EXPECT_EQ(locked.phase, 0.0);
}

// A reset puts an LFO where it stood when new, its generator included: what it draws from there
// does not depend on what it ran through before. A new LFO seeds itself from the clock.
TEST(Lfo, StartingAfreshDrawsAgainWhatItDrewWhenNew)
{
    // Forty blocks of 0.1 s at 7 Hz with waveform 5, so the result depends on every value drawn.
    const auto run = [](Lfo& lfo) {
        std::vector<float> values;
        for (int block = 0; block < 40; ++block)
            values.push_back(advanceLfo(lfo, false, std::nullopt, 4800));
        return values;
    };
    Lfo lfo;
    lfo.sync = false;
    lfo.waveform = 5;
    lfo.rateHz = 7.0f;
    lfo.sampleRate = 48000.0;
    const auto whenNew = run(lfo);
    lfo.noteStart(false);
    run(lfo);

    // The generator returns to its state when new, so the whole sequence repeats.
    lfo.startAfresh();
    EXPECT_EQ(lfo.phase, 0.0);
    EXPECT_EQ(run(lfo), whenNew);

    // After an explicit seed, each startAfresh returns to that seed's sequence, which differs from
    // the clock-seeded one.
    lfo.seedRandom(77);
    lfo.startAfresh();
    const auto seeded = run(lfo);
    lfo.startAfresh();
    EXPECT_EQ(run(lfo), seeded);
    EXPECT_NE(seeded, whenNew);
}
