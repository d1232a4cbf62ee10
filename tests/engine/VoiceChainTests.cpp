/*
 * Tests VoiceChain's helpers in isolation. They cover equal-power pan gains worked out through a
 * pan memo, drive terms applied to four lanes, cutoff clamping, and the per-sample writer for a
 * voice that holds no note. Each helper is called directly with its own memo or state, with no
 * full render.
 */
#include "engine/VoiceChain.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(VoiceChain, PanIsEqualPowerAndHardSidesSilenceTheOther)
{
    struct Case
    {
        float pan, left, right;
    };
    const Case cases[] = { { -1.0f, 1.0f, 0.0f },
                           { 0.0f, std::sqrt(0.5f), std::sqrt(0.5f) },
                           { 1.0f, 0.0f, 1.0f },
                           { 3.0f, 0.0f, 1.0f } };
    for (const auto& c : cases)
    {
        VoiceChain::Memo::Pan memo;
        const auto& gains = VoiceChain::panGains(memo, c.pan);
        EXPECT_NEAR(gains.left, c.left, 1.0e-6f) << c.pan;
        EXPECT_NEAR(gains.right, c.right, 1.0e-6f) << c.pan;
        // left² + right² stays 1 at every pan, e.g. 0.5 + 0.5 at the centre.
        EXPECT_NEAR(gains.left * gains.left + gains.right * gains.right, 1.0f, 1.0e-6f) << c.pan;
    }
}

TEST(VoiceChain, DriveKeepsSilenceExactlySilentAtEveryGain)
{
    for (const float gain : { 1.0f, 2.5f, 7.0f, 12.0f })
    {
        VoiceChain::Memo::Drive a, b;
        const float in[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
        float out[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        // The two gains always sum to 13, pairing a weak drive with a strong one. Zero input must
        // still give exact zeros, overwriting the 1s preset in out.
        VoiceChain::drive(in, VoiceChain::driveTerms(a, gain), VoiceChain::driveTerms(b, 13.0f - gain), out);
        for (const float o : out)
            EXPECT_EQ(o, 0.0f) << gain;
    }
}

TEST(VoiceChain, CutoffStaysInsideTheFiltersRange)
{
    // The first two cases land outside 20 to 18000 Hz and are held to those ends; the third lies
    // inside the range.
    EXPECT_EQ(VoiceChain::filterCutoff(0.0f, 1.0f, -500.0f), 20.0f);
    EXPECT_EQ(VoiceChain::filterCutoff(1.0f, 1.0f, 16000.0f), 18000.0f);
    EXPECT_EQ(VoiceChain::filterCutoff(0.5f, 0.1f, 1000.0f), 1700.0f);
}

// A voice with no note renders exact silence, written over every channel of the buffer.
TEST(VoiceChain, IdleVoiceWritesSilenceToEveryChannel)
{
    Voice voice;
    SimpleLimiter left, right;
    left.prepare(44100.0);
    right.prepare(44100.0);
    VoiceChain::Smoother s[10];
    for (auto& smoother : s)
        smoother.reset(8);
    // Volume is set to 1, so the silence cannot come from a zero volume.
    s[7].setCurrentAndTargetValue(1.0f); // volume
    std::atomic<float> levels[4] {};
    float followers[4] {};
    // Three channels pre-filled with 1 show that the writer overwrites every channel, not only the
    // stereo pair.
    juce::AudioBuffer<float> buffer(3, 16);
    for (int ch = 0; ch < 3; ++ch)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), 1.0f, 16);
    float peakBefore = 0.0f, peakAfter = 0.0f, lowestGain = 1.0f;
    VoiceChain::Memo memo;

    for (int i = 0; i < 16; ++i)
        VoiceChain::writeDeclickedLimitedSample(voice, left, right, s[0], s[1], s[2], s[3], s[4], s[5], s[6],
                                                s[7], s[8], s[9], levels[0], levels[1], levels[2], levels[3],
                                                followers[0], followers[1], followers[2], followers[3],
                                                buffer, i, peakBefore, peakAfter, lowestGain, memo);

    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(buffer.getSample(ch, i), 0.0f) << ch << " " << i;
    EXPECT_EQ(peakBefore, 0.0f);
    EXPECT_EQ(peakAfter, 0.0f);
    EXPECT_EQ(lowestGain, 1.0f);
    // A lowest gain of 1 reports 0 dB of reduction.
    EXPECT_EQ(VoiceChain::gainReductionDb(lowestGain), 0.0f);
}
