/*
 * Checks a stage-driven envelope that is advanced one sample at a time. Each test sets sampleRate,
 * loop and the stage fields, calls stepOnce, noteStart or noteEnd, and then reads the public stage
 * and value. A stage's length is measured by stepping until the stage changes and converting that
 * count to seconds at 48 kHz. The result is compared with the time constant times the log of the
 * distance ratio down to 0.001. The last test checks the batch call stepModEnvelopes against
 * repeated stepOnce calls, bit for bit.
 */
#include "engine/ModEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Only the sample rate and the loop flag are set; every other field keeps its default, and the
// default-time checks rely on that.
ModEnvelope envelopeAt48k(bool loop = false)
{
    ModEnvelope env;
    env.sampleRate = 48000.0;
    env.loop = loop;
    return env;
}

// Steps until the stage changes; returns the number of steps taken.
int stepsUntilStageChanges(ModEnvelope& env, int limit = 10000000)
{
    const int start = env.stage;
    int steps = 0;
    // Returns limit when the stage never changes, which the sustain check uses to show the stage
    // held. The step that causes the change is counted, so a change on the very first step returns
    // 1.
    while (env.stage == start && steps < limit)
    {
        env.stepOnce();
        ++steps;
    }
    return steps;
}

double seconds(int steps)
{
    // Converts a step count to seconds at the 48 kHz rate that envelopeAt48k sets; for example,
    // 3316 steps are about 0.069 s.
    return steps / 48000.0;
}
} // namespace

TEST(ModEnvelope, FreshEnvelopeRestsUntilANoteAndTimesItsAttackAt44k)
{
    ModEnvelope env;
    for (int i = 0; i < 1000; ++i)
        env.stepOnce();
    EXPECT_EQ(env.stage, ModEnvelope::idle);
    EXPECT_EQ(env.value, 0.0f);

    // The count shows a default rate of 44.1 kHz: 0.01 × ln(1000) × 44100 ≈ 3046 steps.
    env.noteStart();
    EXPECT_NEAR(stepsUntilStageChanges(env), 3047, 2); // ln(1000) time constants of 10 ms at 44.1 kHz
    EXPECT_EQ(env.value, 1.0f);
}

TEST(ModEnvelope, NoteDrivenStagesWithDefaultsAt48k)
{
    ModEnvelope env = envelopeAt48k();
    for (int i = 0; i < 1000; ++i)
        env.stepOnce();
    EXPECT_EQ(env.stage, ModEnvelope::idle);
    EXPECT_EQ(env.value, 0.0f);

    env.noteStart();
    const int attackSteps = stepsUntilStageChanges(env);
    EXPECT_NEAR(attackSteps, 3316, 2); // ln(1000) time constants of 10 ms
    EXPECT_EQ(env.value, 1.0f);
    EXPECT_EQ(env.stage, ModEnvelope::decayStage);

    // Single-precision steps run a little long against the ideal exponential.
    EXPECT_NEAR(seconds(stepsUntilStageChanges(env)), 0.2 * std::log(0.3 / 0.001), 0.005);
    // The decay stops exactly at sustain after 0.2 × ln(0.3 / 0.001) ≈ 1.14 s, and value lands on
    // 0.7 with no remainder.
    EXPECT_EQ(env.stage, ModEnvelope::sustainStage);
    EXPECT_EQ(env.value, 0.7f);

    EXPECT_EQ(stepsUntilStageChanges(env, 100000), 100000); // sustains until the note ends

    env.noteEnd();
    // The release starts from the sustain level 0.7, so it takes 0.3 × ln(700) ≈ 1.97 s, then
    // lands exactly on 0 in idle.
    EXPECT_NEAR(seconds(stepsUntilStageChanges(env)), 0.3 * std::log(0.7 / 0.001), 0.005);
    EXPECT_EQ(env.stage, ModEnvelope::idle);
    EXPECT_EQ(env.value, 0.0f);
}

TEST(ModEnvelope, LoopCyclesByItselfAt48k)
{
    ModEnvelope env = envelopeAt48k(true);

    // With loop set, one step from idle starts the attack without any note, while value is still
    // 0.
    env.stepOnce();
    EXPECT_EQ(env.stage, ModEnvelope::attackStage);
    EXPECT_EQ(env.value, 0.0f);

    double cycle = 0.0;
    for (int round = 0; round < 2; ++round)
    {
        // Each round skips sustain: decay hands over to release at 0.7, and release returns to
        // attack at 0. The times match the one-shot ones, 0.069 + 1.14 + 1.97 ≈ 3.18 s.
        const double attack = seconds(stepsUntilStageChanges(env));
        ASSERT_EQ(env.stage, ModEnvelope::decayStage);
        const double decay = seconds(stepsUntilStageChanges(env));
        ASSERT_EQ(env.stage, ModEnvelope::releaseStage);
        EXPECT_EQ(env.value, 0.7f);
        const double release = seconds(stepsUntilStageChanges(env));
        ASSERT_EQ(env.stage, ModEnvelope::attackStage);
        EXPECT_EQ(env.value, 0.0f);

        EXPECT_NEAR(attack, 0.069, 0.001);
        EXPECT_NEAR(decay, 1.14, 0.005);
        EXPECT_NEAR(release, 1.97, 0.005);
        cycle = attack + decay + release;
    }
    EXPECT_NEAR(cycle, 3.18, 0.01);

    // Note ends change nothing while looping; note starts restart the attack.
    stepsUntilStageChanges(env);
    // The envelope is in decay after a full attack; noteEnd leaves it there, while noteStart jumps
    // it back to attack.
    env.noteEnd();
    EXPECT_EQ(env.stage, ModEnvelope::decayStage);
    env.noteStart();
    EXPECT_EQ(env.stage, ModEnvelope::attackStage);
}

TEST(ModEnvelope, StageTransitionEdgeCases)
{
    // Each case puts the envelope straight into a stage by its number (0 idle, 1 attack, 2 decay,
    // 3 sustain, 4 release, as the case names show) and checks a single step.
    struct Case
    {
        const char* name;
        int stage;
        float value;
        float sustain;
        bool loop;
        int expectedStage; // after one step
        float expectedValue;
    };
    const std::vector<Case> cases {
        { "sustain 1 ends the decay at once", 2, 1.0f, 1.0f, false, 3, 1.0f },
        { "sustain 1 looping turns to release", 2, 1.0f, 1.0f, true, 4, 1.0f },
        { "near the top the attack ends", 1, 0.9995f, 0.7f, false, 2, 1.0f },
        { "idle release falls back to idle", 4, 0.0f, 0.7f, false, 0, 0.0f },
        { "idle release looping attacks next", 4, 0.0f, 0.7f, true, 1, 0.0f },
        { "sustain stays even when looping", 3, 0.7f, 0.7f, true, 3, 0.7f },
        { "idle without loop stays", 0, 0.0f, 0.7f, false, 0, 0.0f },
        { "unknown stage does nothing", 9, 0.5f, 0.7f, true, 9, 0.5f },
    };

    for (const auto& c : cases)
    {
        ModEnvelope env = envelopeAt48k(c.loop);
        env.stage = c.stage;
        env.value = c.value;
        env.sustain = c.sustain;
        env.stepOnce();
        EXPECT_EQ(env.stage, c.expectedStage) << c.name;
        EXPECT_EQ(env.value, c.expectedValue) << c.name;
    }
}

TEST(ModEnvelope, LoopWithSustainZero)
{
    // The decay falls all the way to 0, so the release that follows has nothing left to fall and
    // gives way to attack on its first step.
    ModEnvelope env = envelopeAt48k(true);
    env.sustain = 0.0f;
    env.stage = ModEnvelope::decayStage;
    env.value = 1.0f;

    stepsUntilStageChanges(env);
    EXPECT_EQ(env.stage, ModEnvelope::releaseStage);
    EXPECT_EQ(env.value, 0.0f);
    EXPECT_EQ(stepsUntilStageChanges(env), 1);
    EXPECT_EQ(env.stage, ModEnvelope::attackStage);
}

TEST(ModEnvelope, NoteEventsActOnTheStageOnly)
{
    ModEnvelope env = envelopeAt48k();
    env.stage = ModEnvelope::decayStage;
    env.value = 0.85f;

    // noteStart changes the stage but keeps value, so the attack climbs from 0.85 rather than from
    // 0.
    env.noteStart();
    EXPECT_EQ(env.stage, ModEnvelope::attackStage);
    EXPECT_EQ(env.value, 0.85f);
    env.stepOnce();
    EXPECT_GT(env.value, 0.85f); // rises from where it was

    env.noteEnd();
    EXPECT_EQ(env.stage, ModEnvelope::releaseStage);

    // Switching the loop off mid-cycle lets the release run out into idle.
    ModEnvelope looping = envelopeAt48k(true);
    looping.stage = ModEnvelope::releaseStage;
    looping.value = 0.5f;
    // Clearing loop mid-release takes effect on later steps, so this release ends in idle instead
    // of starting a new attack.
    looping.loop = false;
    stepsUntilStageChanges(looping);
    EXPECT_EQ(looping.stage, ModEnvelope::idle);
}

TEST(ModEnvelope, TimesBelowOneMillisecondCountAsOne)
{
    // Records 400 values after noteStart, using the given attack time at 48 kHz.
    auto trajectory = [](float attack) {
        ModEnvelope env = envelopeAt48k();
        env.attack = attack;
        env.noteStart();
        std::vector<float> values;
        for (int i = 0; i < 400; ++i)
        {
            env.stepOnce();
            values.push_back(env.value);
        }
        return values;
    };

    const auto reference = trajectory(0.001f);
    // Zero, negative and NaN attacks must match 1 ms to the bit, so each is treated as the 1 ms
    // floor.
    EXPECT_EQ(trajectory(0.0f), reference);
    EXPECT_EQ(trajectory(-1.0f), reference);
    EXPECT_EQ(trajectory(std::nanf("")), reference);
}

// The block stepping works the coefficients out once and skips envelopes at rest; every stage,
// with and without loop, must end exactly where single steps end.
TEST(ModEnvelope, BlockSteppingEndsBitForBitWhereSingleStepsEnd)
{
    // Covers every stage, including an unknown 7, with and without loop. The times are short, so
    // 200000 steps reach the end of each stage.
    const struct
    {
        int stage;
        float value;
        bool loop;
    } cases[] = {
        { ModEnvelope::idle, 0.0f, false },
        { ModEnvelope::idle, 0.0f, true },
        { ModEnvelope::attackStage, 0.2f, false },
        { ModEnvelope::decayStage, 0.9f, true },
        { ModEnvelope::sustainStage, 0.4f, false },
        { ModEnvelope::sustainStage, 0.4f, true },
        { ModEnvelope::releaseStage, 0.6f, false },
        { ModEnvelope::releaseStage, 0.6f, true },
        { 7, 0.3f, true },
    };
    // The counts cover no step, one step, an odd length, and a run long enough for every stage to
    // finish.
    for (const int count : { 0, 1, 513, 200000 })
    {
        std::array<ModEnvelope, 2> together;
        std::array<ModEnvelope, 2> alone;
        for (size_t n = 0; n < std::size(cases); ++n)
        {
            const auto& c = cases[n];
            auto env = envelopeAt48k(c.loop);
            env.stage = c.stage;
            env.value = c.value;
            env.attack = 0.004f;
            env.decay = 0.03f;
            env.sustain = 0.4f;
            env.release = 0.02f;
            // The second envelope is either a fresh looping one or a copy of the first, chosen by
            // another case's loop flag, so the batch sees pairs in mixed states.
            together = { env, cases[(n + 3) % std::size(cases)].loop ? envelopeAt48k(true) : env };
            alone = together;
            stepModEnvelopes(together, count);
            for (auto& e : alone)
                for (int i = 0; i < count; ++i)
                    e.stepOnce();
            for (size_t k = 0; k < 2; ++k)
            {
                // Values compare exactly, with no tolerance, because the batch must reproduce the
                // arithmetic of each single step.
                EXPECT_EQ(together[k].stage, alone[k].stage) << n << " " << count;
                EXPECT_EQ(together[k].value, alone[k].value) << n << " " << count;
            }
        }
    }
}
