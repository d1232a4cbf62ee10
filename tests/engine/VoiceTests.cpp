/*
 * Tests the voice's glide and note lifecycle. setGlideLength sets a length in samples, glideTo
 * starts a glide from the current pitch, and advanceGlide moves the pitch one sample along it.
 * startFresh and release set the stages of the six envelopes.
 */
#include "engine/Voice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The length is set before glideTo, so glideTo takes it as its sample count.
Voice glidingVoice(float from, float to, float length)
{
    Voice v;
    v.setGlideLength(length);
    v.startFresh(from);
    v.glideTo(to);
    return v;
}
} // namespace

TEST(Voice, GlideReachesItsTargetInItsLengthWithoutAFinalJump)
{
    // The pitch must never fall, must land within 0.0001 of 220, and must not overshoot it.
    Voice v = glidingVoice(110.0f, 220.0f, 2646.0f);
    float previous = v.currentFreq;
    for (int i = 0; i < 2646; ++i)
    {
        v.advanceGlide();
        EXPECT_GE(v.currentFreq, previous);
        previous = v.currentFreq;
    }
    EXPECT_LE(v.glideSamplesLeft, 0.0f);
    EXPECT_NEAR(v.currentFreq, 220.0f, 0.0001f);
    EXPECT_LE(v.currentFreq, 220.0f);

    v.advanceGlide(); // the count has run out: the pitch stays where the law left it
    EXPECT_EQ(v.currentFreq, previous);
}

TEST(Voice, NewGlideStartsFromThePitchReached)
{
    Voice v = glidingVoice(110.0f, 220.0f, 2646.0f);
    for (int i = 0; i < 1500; ++i)
        v.advanceGlide();
    const float reached = v.currentFreq;
    v.glideTo(55.0f);
    EXPECT_EQ(v.currentFreq, reached);
    // A new glide restarts the full count from the pitch already reached.
    EXPECT_EQ(v.glideSamplesLeft, 2646.0f);
}

// A glide length that falls below the samples left must not turn the pull negative.
TEST(Voice, ShorterGlideLengthDuringAGlideKeepsThePitchBetweenStartAndTarget)
{
    struct Case
    {
        float startLength;
        int stepsBefore;
        float newLength;
    };
    // The cases cut a long glide sharply after 100 steps, cut it right after starting, cut a
    // nearly finished glide (646 samples left to 10), and lengthen a short glide before any step.
    const Case cases[] = {
        { 13230.0f, 100, 441.0f }, { 13230.0f, 1, 220.0f }, { 2646.0f, 2000, 10.0f }, { 441.0f, 0, 13230.0f }
    };
    for (const auto& c : cases)
    {
        Voice v = glidingVoice(32.7f, 4186.0f, c.startLength);
        for (int i = 0; i < c.stepsBefore; ++i)
            v.advanceGlide();
        v.setGlideLength(c.newLength);
        // Shortening clamps the samples left to the new length, e.g. 13130 left cut to 441.
        EXPECT_LE(v.glideSamplesLeft, c.newLength);
        for (int i = 0; i < 20000; ++i)
        {
            v.advanceGlide();
            ASSERT_TRUE(v.currentFreq >= 32.7f && v.currentFreq <= 4186.0f)
                << "from " << c.startLength << " to " << c.newLength << " at step " << i;
        }
        // Any overshoot caused by a shortened count would take the pitch outside 32.7 to 4186 Hz.
        EXPECT_NEAR(v.currentFreq, 4186.0f, 1.0f);
    }
}

TEST(Voice, LongerGlideLengthLeavesTheRunningGlideAlone)
{
    Voice v = glidingVoice(110.0f, 220.0f, 2646.0f);
    for (int i = 0; i < 100; ++i)
        v.advanceGlide();
    v.setGlideLength(5000.0f);
    // Lengthening keeps the 2646 - 100 = 2546 samples left and only records the new total.
    EXPECT_EQ(v.glideSamplesLeft, 2546.0f);
    EXPECT_EQ(v.glideSamplesTotal, 5000.0f);
}

TEST(Voice, FreshStartResetsPhasesAndAttacksAllSixEnvelopesFromTheirLevel)
{
    Voice v;
    v.osc1.phaseOffset = 0.25f;
    v.osc2.phaseOffset = 0.75f;
    v.osc1.phase = v.osc2.phase = v.sub.phase = 0.6;
    v.targetFreq = 99.0f;
    v.glideSamplesLeft = 10.0f;
    DecayEnvelope* envs[] = { &v.osc1Env, &v.osc2Env, &v.subEnv, &v.filterAEnv, &v.filterBEnv, &v.ampEnv };
    for (auto* e : envs)
    {
        e->stage = DecayEnvelope::release;
        e->value = 0.4f;
    }

    v.startFresh(440.0f);

    EXPECT_EQ(v.currentFreq, 440.0f);
    // startFresh jumps straight to its pitch and cancels the glide but leaves targetFreq
    // untouched.
    EXPECT_EQ(v.targetFreq, 99.0f);
    EXPECT_EQ(v.glideSamplesLeft, 0.0f);
    EXPECT_EQ(v.osc1.phase, 0.25);
    EXPECT_EQ(v.osc2.phase, 0.75);
    // Oscillator phases restart at their offsets; the sub has no offset set here and restarts at
    // 0.
    EXPECT_EQ(v.sub.phase, 0.0);
    for (auto* e : envs)
    {
        EXPECT_EQ(e->stage, DecayEnvelope::attack);
        // Envelopes enter attack without resetting their value, so a retrigger climbs from 0.4
        // rather than from zero.
        EXPECT_EQ(e->value, 0.4f);
    }
}

TEST(Voice, ReleaseLeavesTheFilterEnvelopesRunning)
{
    Voice v;
    v.startFresh(110.0f);
    v.release();
    EXPECT_EQ(v.osc1Env.stage, DecayEnvelope::release);
    EXPECT_EQ(v.osc2Env.stage, DecayEnvelope::release);
    EXPECT_EQ(v.subEnv.stage, DecayEnvelope::release);
    EXPECT_EQ(v.ampEnv.stage, DecayEnvelope::release);
    // Only the three oscillator envelopes and the amp envelope are released; both filter envelopes
    // stay in attack.
    EXPECT_EQ(v.filterAEnv.stage, DecayEnvelope::attack);
    EXPECT_EQ(v.filterBEnv.stage, DecayEnvelope::attack);
}
