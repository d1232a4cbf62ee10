#include "engine/DecayEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// An envelope at 44100 Hz with the source envelopes' times: 3 ms attack, 10 ms release.
DecayEnvelope makeEnvelope(float decaySeconds)
{
    DecayEnvelope env;
    env.prepare(44100.0);
    env.setTimes(0.003f, decaySeconds, 0.01f);
    return env;
}

// Ticks until the stage leaves `from`; the level after each tick is checked to move one way.
int ticksToLeave(DecayEnvelope& env, int from)
{
    int ticks = 0;
    float last = env.value;
    while (env.stage == from && ticks < 10000000)
    {
        const float v = env.tick();
        ++ticks;
        if (env.stage == from)
        {
            EXPECT_TRUE(from == DecayEnvelope::attack ? v >= last : v <= last);
        }
        last = v;
    }
    return ticks;
}
} // namespace

TEST(DecayEnvelope, CoefficientsAreOnePoleFactorsInSinglePrecision)
{
    auto env = makeEnvelope(0.3f);
    EXPECT_EQ(env.attackCoef, 1.0f - std::exp(-1.0f / (0.003f * 44100.0f)));
    EXPECT_EQ(env.decayCoef, 1.0f - std::exp(-1.0f / (0.3f * 44100.0f)));
    EXPECT_EQ(env.releaseCoef, 1.0f - std::exp(-1.0f / (0.01f * 44100.0f)));
}

TEST(DecayEnvelope, StagesEndWhereTheirThresholdsAreCrossed)
{
    const struct
    {
        const char* name;
        int stage;
        float start;
        int nextStage;
        float endValue;
        int expectedTicks;
        int tolerance;
    } cases[] = {
        // 0.999 after ln(1000) x 132.3 samples, then a jump to 1 and the decay.
        { "attack from 0", DecayEnvelope::attack, 0.0f, DecayEnvelope::decay, 1.0f, 914, 0 },
        // 0.3 s decay: ln(1000) time constants, about 2.07 s.
        { "decay from 1", DecayEnvelope::decay, 1.0f, DecayEnvelope::idle, 0.0f, 91389, 10 },
        // 10 ms release: ln(2000) time constants, about 76 ms.
        { "release from 1", DecayEnvelope::release, 1.0f, DecayEnvelope::idle, 0.0f, 3352, 2 },
        { "release while idle", DecayEnvelope::release, 0.0f, DecayEnvelope::idle, 0.0f, 1, 0 },
    };
    for (const auto& c : cases)
    {
        auto env = makeEnvelope(0.3f);
        env.stage = c.stage;
        env.value = c.start;
        const int ticks = ticksToLeave(env, c.stage);
        EXPECT_NEAR(ticks, c.expectedTicks, c.tolerance) << c.name;
        EXPECT_EQ(env.stage, c.nextStage) << c.name;
        EXPECT_EQ(env.value, c.endValue) << c.name;
    }
}

TEST(DecayEnvelope, RestartAndReleaseContinueFromThePresentLevel)
{
    auto env = makeEnvelope(0.05f);
    env.enterAttack();
    while (env.stage == DecayEnvelope::attack)
        env.tick();
    for (int i = 0; i < 2000; ++i)
        env.tick();
    const float reached = env.value;
    ASSERT_LT(reached, 0.5f);

    env.enterAttack(); // mid-decay: upward from where it is, no jump
    EXPECT_EQ(env.value, reached);
    const float next = env.tick();
    EXPECT_NEAR(next, reached + (1.0f - reached) * env.attackCoef, 1.0e-7f);

    for (int i = 0; i < 50; ++i)
        env.tick();
    const float mid = env.value;
    env.enterRelease(); // mid-attack: downward from where it is
    EXPECT_NEAR(env.tick(), mid - mid * env.releaseCoef, 1.0e-7f);
}

TEST(DecayEnvelope, IdleAndUnknownStagesHold)
{
    for (const int stage : { 0, 4, -1 })
    {
        auto env = makeEnvelope(0.3f);
        env.stage = stage;
        env.value = 0.25f;
        EXPECT_EQ(env.tick(), 0.25f);
        EXPECT_EQ(env.stage, stage);
    }
}
