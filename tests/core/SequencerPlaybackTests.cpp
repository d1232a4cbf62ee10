#include "support/RenderFixture.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

using test_patches::setStep;

namespace
{
float stepPitch(int noteClass, int octave)
{
    return SequencerClock::stepFrequency(SeqStep { noteClass, octave, true, false, false, false }, 0);
}

// One block of n samples with the play head at the given position.
void hostBlock(RenderFixture& fx, int n, double ppq)
{
    fx.playHead.ppq = ppq;
    juce::AudioBuffer<float> buffer(2, n);
    juce::MidiBuffer midi;
    fx.processRaw(buffer, midi);
}
} // namespace

// The pattern reaches the voice: a slide glides without a new attack, an empty step releases and
// the note after it attacks afresh. 120 bpm, "1/16", 44.1 kHz: steps of 5513 samples.
TEST(SequencerPlayback, StepsDriveTheVoice)
{
    RenderFixture fx;
    setStep(fx, 0, 0, 0, true, true, true);
    setStep(fx, 1, 7, 0, true);
    setStep(fx, 2, 0, 0, false);
    setStep(fx, 3, 3, 1, true);
    fx.setParam("patternLength", 4.0f);
    fx.setParam("seqBpm", 120.0f);
    fx.prepare();
    fx.render(300);
    ASSERT_FALSE(fx.proc().seqClock.running.load());

    fx.setParam("seqRun", 1.0f);
    fx.render(1); // step 0 at the starting block's first sample
    EXPECT_EQ(fx.proc().seqClock.currentStep.load(), 0);
    EXPECT_EQ(fx.voice().currentFreq, stepPitch(0, 0));
    EXPECT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::attack);
    EXPECT_TRUE(fx.voice().accent);

    fx.render(5512);
    EXPECT_EQ(fx.proc().seqClock.currentStep.load(), 0);
    fx.render(1);
    EXPECT_EQ(fx.proc().seqClock.currentStep.load(), 1);
    EXPECT_EQ(fx.voice().targetFreq, stepPitch(7, 0));
    EXPECT_GT(fx.voice().glideSamplesLeft, 0.0f);
    EXPECT_NE(fx.voice().ampEnv.stage, DecayEnvelope::attack);
    EXPECT_FALSE(fx.voice().accent);

    fx.render(5513);
    EXPECT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::release);

    fx.render(5513);
    EXPECT_EQ(fx.proc().seqClock.currentStep.load(), 3);
    EXPECT_EQ(fx.voice().currentFreq, stepPitch(3, 1));
    EXPECT_EQ(fx.voice().glideSamplesLeft, 0.0f);
    EXPECT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::attack);
}

// Locked to the host: a start at 2.3 quarter notes plays step 9 at once and step 10 on the host's
// grid line 0.2 quarter notes (4410 samples) later, whatever the host's block sizes.
TEST(SequencerPlayback, HostLockedStartThroughThePlayHead)
{
    RenderFixture fx;
    for (int i = 0; i < 64; ++i)
        setStep(fx, i, i % 12, 0, true);
    fx.setParam("seqSync", 1.0f);
    fx.prepare();
    fx.playHead.hasPosition = true;
    fx.playHead.playing = true;
    fx.playHead.bpm = 120.0;

    const double ppqPerSample = 2.0 / 44100.0;
    hostBlock(fx, 1, 2.3);
    EXPECT_TRUE(fx.proc().seqClock.running.load());
    EXPECT_EQ(fx.proc().seqClock.currentStep.load(), 9);
    EXPECT_EQ(fx.voice().currentFreq, stepPitch(9, 0));

    int done = 1;
    for (const int n : { 1000, 37, 2900, 472 }) // samples 1 to 4409
    {
        hostBlock(fx, n, 2.3 + done * ppqPerSample);
        done += n;
    }
    EXPECT_EQ(fx.proc().seqClock.currentStep.load(), 9);
    hostBlock(fx, 1, 2.3 + done * ppqPerSample);
    EXPECT_EQ(fx.proc().seqClock.currentStep.load(), 10);
    EXPECT_EQ(fx.voice().currentFreq, stepPitch(10, 0));
}
