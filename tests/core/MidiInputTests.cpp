/*
 * Tests how the processor reads MIDI into its stack of held notes and its single voice, and when
 * the sequencer takes over instead. Each test sets parameters on a RenderFixture, calls prepare,
 * queues events at sample offsets with noteOn, noteOff or midiEvent, then renders and inspects
 * heldNotes, the voice's pitch, glide and accent, and the envelope stages. Queued events take
 * effect in the next render call, so every check on state follows a render of at least one sample.
 */
#include "support/RenderFixture.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace render_measure;
using namespace test_patches;

namespace
{
// Returns the stack by value, so it can be compared directly with an expected std::vector<int>.
std::vector<int> held(RenderFixture& fx)
{
    return fx.proc().heldNotes;
}
} // namespace

TEST(MidiInput, LegatoNoteGlidesToItsPitchWithinTheSlideTimeWithoutReattack)
{
    RenderFixture fx;
    fx.prepare();
    fx.noteOn(45);
    fx.render(4410);
    ASSERT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::decay);
    // Forcing the modulation envelope into sustain means the attackStage checked below can only
    // come from the legato note.
    fx.proc().modEnvelopes[0].stage = ModEnvelope::sustainStage;

    fx.noteOn(57, 80, 0);
    fx.render(1);
    auto& v = fx.voice();
    EXPECT_GT(v.glideSamplesLeft, 0.0f);
    EXPECT_EQ(v.targetFreq, midiPitch(57));
    for (auto* env : { &v.osc1Env, &v.filterAEnv, &v.ampEnv })
        EXPECT_EQ(env->stage, DecayEnvelope::decay);
    // The legato note still sends both modulation envelopes into their attack.
    EXPECT_EQ(fx.proc().modEnvelopes[0].stage, ModEnvelope::attackStage);

    // With the 1 sample already rendered, this makes 2646 samples since the second note: its glide
    // must be over within 60 ms.
    fx.render(2645); // 60 ms at 44.1 kHz in all
    EXPECT_LE(v.glideSamplesLeft, 0.0f);
    EXPECT_NEAR(v.currentFreq, midiPitch(57), 0.0001f);
}

TEST(MidiInput, ReleasingTheNewestNoteGlidesBackUnaccentedAndTheLastEndsTheNote)
{
    RenderFixture fx;
    fx.prepare();
    fx.noteOn(45, 120);
    fx.noteOn(57, 120, 10);
    fx.render(1000);
    // Both notes came at velocity 120, so the newest note is accented; releasing it must drop the
    // accent.
    ASSERT_TRUE(fx.voice().accent);
    // Kept so the check below can show that gliding back to an older key leaves the modulation
    // envelope where it was.
    const int envStage = fx.proc().modEnvelopes[0].stage;

    fx.noteOff(57);
    fx.render(1);
    EXPECT_EQ(fx.voice().targetFreq, midiPitch(45));
    EXPECT_FALSE(fx.voice().accent);
    EXPECT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::decay);
    EXPECT_EQ(fx.proc().modEnvelopes[0].stage, envStage);

    fx.noteOff(45);
    fx.render(1);
    // Once the last key is released, only the amp envelope releases; the filter envelope stays in
    // decay and the modulation envelope releases.
    EXPECT_TRUE(held(fx).empty());
    EXPECT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::release);
    EXPECT_EQ(fx.voice().filterAEnv.stage, DecayEnvelope::decay);
    EXPECT_EQ(fx.proc().modEnvelopes[0].stage, ModEnvelope::releaseStage);
}

TEST(MidiInput, NoteMessagesAndWhatTheyLeaveOnTheStack)
{
    struct Case
    {
        const char* name;
        std::vector<juce::MidiMessage> messages;
        std::vector<int> expected;
    };
    // The channel plays no part: the note-off on channel 16 removes the note started on channel 1,
    // and all-notes-off and all-sound-off, being controllers, leave the stack as it was.
    const std::vector<Case> cases = {
        { "same note twice, one note-off",
          { juce::MidiMessage::noteOn(1, 60, 0.5f), juce::MidiMessage::noteOn(1, 60, 0.5f),
            juce::MidiMessage::noteOff(1, 60) },
          {} },
        { "note-off on another channel",
          { juce::MidiMessage::noteOn(1, 60, 0.5f), juce::MidiMessage::noteOn(3, 62, 0.5f),
            juce::MidiMessage::noteOff(16, 60) },
          { 62 } },
        { "velocity 0 is a note-off",
          { juce::MidiMessage::noteOn(1, 60, 0.5f), juce::MidiMessage(0x90, 60, 0) },
          {} },
        { "all notes off leaves the stack",
          { juce::MidiMessage::noteOn(1, 60, 0.5f), juce::MidiMessage::allNotesOff(1),
            juce::MidiMessage::allSoundOff(1) },
          { 60 } },
        { "controllers, bend and pressure are ignored",
          { juce::MidiMessage::controllerEvent(1, 1, 64), juce::MidiMessage::pitchWheel(1, 1000),
            juce::MidiMessage::channelPressureChange(1, 90), juce::MidiMessage::programChange(1, 3) },
          {} },
        { "order of note-ons kept",
          { juce::MidiMessage::noteOn(1, 50, 0.5f), juce::MidiMessage::noteOn(1, 40, 0.5f),
            juce::MidiMessage::noteOn(1, 55, 0.5f), juce::MidiMessage::noteOff(1, 40) },
          { 50, 55 } },
    };
    for (const auto& c : cases)
    {
        RenderFixture fx;
        fx.prepare();
        int at = 0;
        for (const auto& m : c.messages)
            fx.midiEvent(m, at += 10);
        fx.render(256);
        EXPECT_EQ(held(fx), c.expected) << c.name;
    }
}

TEST(MidiInput, NoteOffOfAnUnheldNoteEndsTheNoteAgainOrGlidesToTheHeldOne)
{
    RenderFixture fx;
    fx.prepare();
    fx.noteOn(50);
    fx.noteOff(50, 100);
    // Three seconds is long enough for the modulation envelope to come back to idle.
    fx.render(3 * 44100); // the modulation envelope's release from its short attack
    ASSERT_EQ(fx.proc().modEnvelopes[0].stage, ModEnvelope::idle);

    // Note 70 was never pressed, yet its note-off still sends the modulation envelope into
    // release.
    fx.noteOff(70);
    fx.render(16);
    EXPECT_EQ(fx.proc().modEnvelopes[0].stage, ModEnvelope::releaseStage);
    // Released from 0: the voice is quiet, and at the next grid point, where it is moved over its
    // silence, the release ends at its first tick.
    EXPECT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::release);
    EXPECT_EQ(fx.voice().ampEnv.value, 0.0f);

    fx.noteOn(48, 127);
    fx.render(16);
    // With 48 held, a stray note-off glides back to 48 without the accent, even though 48 came at
    // velocity 127.
    fx.noteOff(70);
    fx.render(1);
    EXPECT_EQ(fx.voice().targetFreq, midiPitch(48));
    EXPECT_GT(fx.voice().glideSamplesLeft, 0.0f);
    EXPECT_FALSE(fx.voice().accent);
}

TEST(MidiInput, NoteStartsAtItsSamplePosition)
{
    for (const int at : { 0, 1, 137, 511 })
    {
        RenderFixture fx(44100.0, 512);
        // The sine starts at its crest, so a note's first sample is non-zero and marks exactly
        // where it began.
        sineFromItsCrest(fx);
        fx.prepare();
        fx.noteOn(57, 80, at);
        const auto out = fx.render(512);
        EXPECT_EQ(peak(out, 0, 0, at), 0.0f) << at;
        EXPECT_NE(out.getSample(0, at), 0.0f) << at;
    }
}

TEST(MidiInput, EventPositionsOutsideTheBlockActAtItsEdges)
{
    // Renders two blocks: the first with one note-on at the given position, the second with no
    // events.
    const auto renderWithNoteAt = [](int position, int blockLength) {
        RenderFixture fx(44100.0, blockLength);
        sineFromItsCrest(fx);
        fx.prepare();
        juce::AudioBuffer<float> first(2, blockLength), second(2, blockLength);
        juce::MidiBuffer midi;
        const auto on = juce::MidiMessage::noteOn(1, 57, 0.5f);
        midi.addEvent(on, position);
        fx.processRaw(first, midi);
        juce::MidiBuffer none;
        fx.processRaw(second, none);
        return std::pair { first, second };
    };

    const auto [atStart, atStart2] = renderWithNoteAt(0, 256);
    // A position before the block, here -40, must act exactly like position 0.
    const auto [before, before2] = renderWithNoteAt(-40, 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(before.getSample(0, i), atStart.getSample(0, i));

    // A position past the end, here 300 in a block of 256, leaves the first block silent and
    // starts the note at the first sample of the next block.
    const auto [after, after2] = renderWithNoteAt(300, 256);
    EXPECT_EQ(peak(after, 0), 0.0f);
    EXPECT_NE(after2.getSample(0, 0), 0.0f);
    EXPECT_EQ(after2.getSample(0, 0), atStart.getSample(0, 0));
}

TEST(MidiInput, HeldNoteStackNeverGrowsOnTheAudioThread)
{
    RenderFixture fx;
    fx.prepare();
    const auto capacity = fx.proc().heldNotes.capacity();
    ASSERT_GT(capacity, 0u);
    // Sends three times the capacity of note-ons, so the stack must drop entries rather than
    // reallocate; if the capacity were 32, the last note would be 95 % 128, which is 95.
    for (int i = 0; i < 3 * static_cast<int>(capacity); ++i)
        fx.noteOn(i % 128, 80, i);
    fx.render(1024);
    EXPECT_EQ(fx.proc().heldNotes.capacity(), capacity);
    EXPECT_EQ(fx.proc().heldNotes.size(), capacity);
    const int last = (3 * static_cast<int>(capacity) - 1) % 128;
    EXPECT_EQ(fx.proc().heldNotes.back(), last);
    EXPECT_EQ(fx.voice().targetFreq, midiPitch(last));
}

TEST(MidiInput, IgnoredWhileTheSequencerRuns)
{
    RenderFixture fx;
    fx.setParam("seqRun", 1.0f);
    fx.prepare();
    fx.render(512);
    // The sequencer must already be running, or an empty stack below would prove nothing.
    ASSERT_TRUE(fx.proc().seqClock.running.load());
    fx.noteOn(60);
    fx.render(512);
    EXPECT_TRUE(held(fx).empty());
}

// Keys released while the sequencer ran were never seen; a new run forgets them, so MIDI after
// the run starts fresh and its note-off ends the note.
TEST(MidiInput, NotesHeldWhenTheSequencerStartsAreForgotten)
{
    RenderFixture fx;
    gateOnlyStep(fx, -1);
    fx.prepare();
    fx.noteOn(48);
    fx.render(512);
    ASSERT_EQ(held(fx), std::vector<int> { 48 });

    fx.setParam("seqRun", 1.0f);
    // After the note-off is lost, the stack is still emptied when the run starts.
    fx.noteOff(48); // lost: MIDI is not read during the run
    fx.render(512);
    EXPECT_TRUE(held(fx).empty());

    fx.setParam("seqRun", 0.0f);
    // A second with the sequencer stopped lets the old note die out before the new key.
    fx.render(44100);
    fx.noteOn(60);
    fx.render(1);
    EXPECT_EQ(fx.voice().currentFreq, midiPitch(60));
    // No glide and a fresh attack show that nothing from before the run was carried over.
    EXPECT_EQ(fx.voice().glideSamplesLeft, 0.0f);
    EXPECT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::attack);

    fx.noteOff(60);
    fx.render(1);
    EXPECT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::release);
}

TEST(MidiInput, PlaysExactlyWhileTheSequencerStands)
{
    struct Case
    {
        const char* name;
        bool sync, run, hostPosition, hostPlaying, sequencerRuns;
    };
    // The sequencer runs when synced to a host that is playing, or when free with run on; MIDI
    // reaches the stack exactly when it does not run.
    const Case cases[] = {
        { "synced, host stopped", true, true, true, false, false },
        { "synced, no host position", true, true, false, false, false },
        { "synced, host playing", true, false, true, true, true },
        { "free, run off, host playing", false, false, true, true, false },
        { "free, run on", false, true, false, false, true },
    };
    for (const auto& c : cases)
    {
        RenderFixture fx;
        gateOnlyStep(fx, -1);
        fx.setParam("seqSync", c.sync ? 1.0f : 0.0f);
        fx.setParam("seqRun", c.run ? 1.0f : 0.0f);
        fx.playHead.hasPosition = c.hostPosition;
        fx.playHead.playing = c.hostPlaying;
        fx.playHead.ppq = 0.0;
        fx.prepare();
        fx.render(256);
        fx.noteOn(60);
        fx.render(256);
        EXPECT_EQ(fx.proc().seqClock.running.load(), c.sequencerRuns) << c.name;
        EXPECT_EQ(held(fx).empty(), c.sequencerRuns) << c.name;
    }
}

TEST(MidiInput, SequencerStepsStartAndEndTheVoice)
{
    RenderFixture fx;
    gateOnlyStep(fx, 0);
    setStep(fx, 0, 5, 1, true, false, true);
    fx.setParam("s1_tie", 0.0f);
    fx.setParam("tune", 2.0f);
    sineFromItsCrest(fx); // the step sounds at its first sample
    fx.setParam("seqRun", 1.0f);
    fx.prepare();

    const auto out = fx.render(1);
    EXPECT_NE(out.getSample(0, 0), 0.0f);
    EXPECT_EQ(fx.proc().seqClock.currentStep.load(), 0);
    // The pitch adds the base 36, the step's 5, 12 and the tune of 2, giving MIDI note 55.
    EXPECT_EQ(fx.voice().currentFreq, midiPitch(36 + 5 + 12 + 2));
    EXPECT_TRUE(fx.voice().accent);
    EXPECT_EQ(fx.proc().modEnvelopes[0].stage, ModEnvelope::attackStage);

    // Rendering past the step's length shows the sequencer moving to step 1 and the gate closing.
    fx.render(6000); // a "1/16" step at 120 bpm is 5513 samples
    EXPECT_EQ(fx.proc().seqClock.currentStep.load(), 1);
    EXPECT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::release);
}
