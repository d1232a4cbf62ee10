/*
 * Drives the synth processor through RenderFixture, which prepares it, queues note and parameter
 * events at sample offsets and renders blocks. Each test then checks the rendered buffers with the
 * peak, rms and frequency measures, or reads voice and processor state directly. The tests cover
 * silence and metering, pitch, tuning, accent, panning, routing into the two filters, the limiter,
 * the modulation grid, tempo-synced delays, channel layouts and re-preparing. They end with random
 * and swept parameters, which must give finite, bounded output. Each test builds its own fixtures,
 * and parameters are set before prepare except where a test changes them while a note sounds.
 */
#include "support/RenderFixture.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace render_measure;
using namespace test_patches;

TEST(VoiceRender, ExactSilenceBeforeTheFirstNoteAndAfterTheRelease)
{
    RenderFixture fx;
    fx.prepare();
    // Before the first block the meters read -100 dB. One silent block brings them to -120 dB with
    // no gain reduction, so -120 is what a silent block reports.
    EXPECT_EQ(fx.proc().uiInputLevelDb.load(), -100.0f);
    EXPECT_EQ(fx.proc().uiOutputLevelDb.load(), -100.0f);

    const auto before = fx.render(2048);
    EXPECT_EQ(peak(before, 0), 0.0f);
    EXPECT_EQ(peak(before, 1), 0.0f);
    EXPECT_EQ(fx.proc().uiInputLevelDb.load(), -120.0f);
    EXPECT_EQ(fx.proc().uiOutputLevelDb.load(), -120.0f);
    EXPECT_EQ(fx.proc().uiGainReductionDb.load(), 0.0f);

    // The note on at sample 0 and the note off at 4410 are both queued before the 22050-sample
    // block is rendered.
    fx.noteOn(48, 80, 0);
    fx.noteOff(48, 4410);
    const auto note = fx.render(22050);
    // Only the first 4410 samples, while the key is held, must sound.
    EXPECT_GT(peak(note, 0, 0, 4410), 0.01f);
    EXPECT_EQ(fx.voice().ampEnv.stage, DecayEnvelope::idle);
    // The release is over well within 100 ms.
    EXPECT_EQ(peak(note, 0, 4410 + 4410), 0.0f);
    EXPECT_EQ(peak(note, 1, 4410 + 4410), 0.0f);
}

TEST(VoiceRender, EmptyBlockRendersNothingButUpdatesTheBlockValues)
{
    RenderFixture fx;
    fx.prepare();
    // Starts a note so the envelopes hold values that a zero-length block must not advance.
    fx.noteOn(48);
    fx.render(512);
    const float envLevel = fx.proc().modEnvelopes[0].value;
    const float ampLevel = fx.voice().ampEnv.value;

    fx.setParam("accent", 0.9f);
    // A stereo buffer with zero samples, passed through processRaw rather than render.
    juce::AudioBuffer<float> empty(2, 0);
    juce::MidiBuffer midi;
    fx.processRaw(empty, midi);
    EXPECT_EQ(fx.proc().modEnvelopes[0].value, envLevel);
    EXPECT_EQ(fx.voice().ampEnv.value, ampLevel);
    // The accent parameter still reaches the voice and the meters fall back to their silent
    // values, so block-rate values are refreshed even when no sample is produced.
    EXPECT_FLOAT_EQ(fx.voice().accentAmount, 0.9f);
    EXPECT_EQ(fx.proc().uiInputLevelDb.load(), -120.0f);
    EXPECT_EQ(fx.proc().uiOutputLevelDb.load(), -120.0f);
    EXPECT_EQ(fx.proc().uiGainReductionDb.load(), 0.0f);
}

TEST(VoiceRender, MidiNotesPlayAtEqualTemperedPitch)
{
    for (const int note : { 33, 45, 57, 69, 81, 93 })
    {
        RenderFixture fx;
        longDrySine(fx);
        fx.prepare();
        fx.noteOn(note);
        const auto out = fx.render(22050);
        // The stored frequency must equal midiPitch exactly. The pitch measured over samples 1000
        // to 22050 must lie within 0.05 % of it, for notes an octave apart from 33 to 93.
        EXPECT_FLOAT_EQ(fx.voice().currentFreq, midiPitch(note)) << note;
        EXPECT_NEAR(frequency(out, 0, fx.sampleRate(), 1000, 22050) / midiPitch(note), 1.0, 0.0005) << note;
    }
}

TEST(VoiceRender, TuneTransposesNewNotesByWholeSemitones)
{
    struct Case
    {
        float tune;
        int semitones;
    };
    // The cases show tune rounded to the nearest whole semitone, with halves going away from zero:
    // 0.49 gives 0, 0.5 gives 1, -0.5 gives -1 and 1.5 gives 2.
    for (const auto c : { Case { 0.49f, 0 }, Case { 0.5f, 1 }, Case { -0.5f, -1 }, Case { -0.49f, 0 },
                          Case { 1.5f, 2 }, Case { -12.0f, -12 } })
    {
        RenderFixture fx;
        fx.setParam("tune", c.tune);
        // ASSERT stops the case here if the parameter does not take the value as given, rather
        // than letting it show up in the pitch check.
        ASSERT_NEAR(fx.param("tune"), c.tune, 1.0e-5f);
        fx.prepare();
        fx.noteOn(60);
        fx.render(64);
        EXPECT_FLOAT_EQ(fx.voice().currentFreq, midiPitch(60 + c.semitones)) << c.tune;

        // A sounding note keeps its pitch when the tuning moves.
        fx.setParam("tune", 7.0f);
        fx.render(64);
        EXPECT_FLOAT_EQ(fx.voice().currentFreq, midiPitch(60 + c.semitones)) << c.tune;
    }
}

TEST(VoiceRender, SubOctaveChoiceShiftsTheSubByWholeOctaves)
{
    for (const int index : { 0, 1, 2 })
    {
        RenderFixture fx;
        // Only the sub sounds, straight out, with long decays so it lasts the whole render.
        fx.setParam("osc1Enabled", 0.0f);
        fx.setParam("subEnabled", 1.0f);
        fx.setParam("subRoute", 0.0f);
        fx.setParam("subDecay", 2.0f);
        fx.setParam("decay", 2.0f);
        fx.setParam("subOctave", static_cast<float>(index));
        fx.prepare();
        fx.noteOn(57);
        const auto out = fx.render(22050);
        // ldexp scales by 2^(index - 1): index 0 halves midiPitch(57), 1 keeps it and 2 doubles
        // it.
        const float expected = std::ldexp(midiPitch(57), index - 1);
        // EXPECT_EQ rather than near: the sub frequency must be exactly this power-of-two
        // multiple.
        EXPECT_EQ(fx.voice().sub.frequency, expected);
        EXPECT_NEAR(frequency(out, 0, fx.sampleRate(), 1000, 22050) / expected, 1.0, 0.0005) << index;
    }
}

TEST(VoiceRender, VelocityOf100AndAboveAccentsByTheAccentAmount)
{
    for (const float amount : { 0.0f, 0.5f, 1.0f })
    {
        RenderFixture soft, hard;
        for (auto* fx : { &soft, &hard })
        {
            longDrySine(*fx);
            fx->setParam("accent", amount);
            fx->prepare();
        }
        // Velocity 99 stays unaccented and 100 is accented; this is the only difference between
        // the two fixtures.
        soft.noteOn(45, 99);
        hard.noteOn(45, 100);
        const auto a = soft.render(8192);
        const auto b = hard.render(8192);
        EXPECT_FALSE(soft.voice().accent);
        EXPECT_TRUE(hard.voice().accent);

        // The accented output is the soft one scaled by (0.7 + 0.3 * amount) / 0.7. Amount 0.5
        // gives 0.85 / 0.7 ≈ 1.214, and amount 0 gives exactly 1, so an accent with zero amount
        // changes nothing. The loop checks every 97th sample.
        const float gain = (0.7f + 0.3f * amount) / 0.7f;
        for (int i = 0; i < 8192; i += 97)
            ASSERT_NEAR(b.getSample(0, i), a.getSample(0, i) * gain, 1.0e-5f) << amount << " at " << i;
    }
}

TEST(VoiceRender, PanSplitsASourceByConstantPower)
{
    struct Case
    {
        float pan, left, right;
    };
    // The expected gains follow cos and sin of (pan + 1) * pi / 4. Pan -0.5 gives pi/8, with cos
    // 0.92388 and sin 0.38268, and pan 0 gives 0.70711 on both sides.
    for (const auto c : { Case { -1.0f, 1.0f, 0.0f }, Case { 0.0f, 0.70711f, 0.70711f },
                          Case { 1.0f, 0.0f, 1.0f }, Case { -0.5f, 0.92388f, 0.38268f } })
    {
        RenderFixture fx;
        longDrySine(fx);
        fx.setParam("osc1Pan", c.pan);
        fx.prepare();
        fx.noteOn(57);
        const auto out = fx.render(8192);
        const float l = rms(out, 0), r = rms(out, 1);
        // Dividing by the combined RMS makes the check independent of level, so only the split is
        // tested.
        const float total = std::sqrt(l * l + r * r);
        ASSERT_GT(total, 0.01f);
        EXPECT_NEAR(l / total, c.left, 1.0e-4f) << c.pan;
        EXPECT_NEAR(r / total, c.right, 1.0e-4f) << c.pan;
    }
}

TEST(VoiceRender, RouteSendsTheSourceIntoFilterAFilterBOrStraightOut)
{
    struct Case
    {
        int route;
        bool filterAFed, filterBFed;
    };
    float dryLevel = 0.0f;
    // The cases run in route order, and route 0 must come first because it stores the dry level
    // that the other two are compared with.
    for (const auto c : { Case { 0, false, false }, Case { 1, true, false }, Case { 2, false, true } })
    {
        RenderFixture fx;
        longDrySine(fx);
        fx.setParam("waveform", 0.0f);
        fx.setParam("osc1Route", static_cast<float>(c.route));
        // Filter A closed, filter B open: the level tells which one the source went through.
        fx.setParam("filterACutoff", 50.0f);
        fx.setParam("filterAEnvMod", 0.0f);
        fx.setParam("filterAResonance", 0.0f);
        fx.setParam("filterBCutoff", 8000.0f);
        fx.setParam("filterBEnvMod", 0.0f);
        fx.setParam("filterBResonance", 0.0f);
        fx.prepare();
        fx.noteOn(69);
        const auto out = fx.render(8192);
        const float level = rms(out, 0, 2048);

        // The last stage of each left filter stays exactly zero unless signal was fed into that
        // filter.
        EXPECT_EQ(fx.voice().filterALeft.stage[3] != 0.0f, c.filterAFed) << c.route;
        EXPECT_EQ(fx.voice().filterBLeft.stage[3] != 0.0f, c.filterBFed) << c.route;
        if (c.route == 0)
            dryLevel = level;
        else if (c.route == 1)
            EXPECT_LT(level, 0.1f * dryLevel);
        else
            EXPECT_GT(level, 0.5f * dryLevel);
    }
}

TEST(VoiceRender, LimiterHoldsPeaksNearItsThreshold)
{
    RenderFixture fx;
    // Every source goes straight out with full levels, long decays, full volume and accent, so the
    // sum rises well above the -6 dB threshold.
    for (const char* id : { "osc1Route", "osc2Route", "subRoute" })
        fx.setParam(id, 0.0f);
    fx.setParam("waveform", 1.0f);
    fx.setParam("osc2Enabled", 1.0f);
    fx.setParam("osc2Waveform", 1.0f);
    fx.setParam("osc2Level", 1.0f);
    fx.setParam("subEnabled", 1.0f);
    fx.setParam("subLevel", 1.0f);
    for (const char* id : { "decay", "osc1Decay", "osc2Decay", "subDecay" })
        fx.setParam(id, 2.0f);
    fx.setParam("volume", 1.0f);
    fx.setParam("accent", 1.0f);
    fx.setParam("limiterThreshold", -6.0f);
    fx.prepare();
    fx.noteOn(45, 127);
    const auto out = fx.render(22050);

    // -6 dB is about 0.501 linear. After the first 4410 samples the peak must lie between 10 %
    // below and 5 % above it.
    const float threshold = std::pow(10.0f, -6.0f / 20.0f);
    const float held = std::max(peak(out, 0, 4410), peak(out, 1, 4410));
    EXPECT_LT(held, threshold * 1.05f);
    EXPECT_GT(held, threshold * 0.9f);
    // More than 3 dB of gain reduction shows the limiter is acting. The input meter must read at
    // least 3 dB above the output meter.
    EXPECT_GT(fx.proc().uiGainReductionDb.load(), 3.0f);
    // The meter shows the last block, where the gain is still released from louder peaks before.
    EXPECT_LT(fx.proc().uiOutputLevelDb.load(), -6.0f + 0.5f);
    EXPECT_GT(fx.proc().uiOutputLevelDb.load(), -12.0f);
    EXPECT_GT(fx.proc().uiInputLevelDb.load(), fx.proc().uiOutputLevelDb.load() + 3.0f);
}

// The sources run on at the grid points, every 64 samples at 44.1 kHz from the prepare, each
// before the notes at its sample: a note start reaches the LFOs and envelopes from the next point.
TEST(VoiceRender, NoteStartReachesLfosAndModulationEnvelopesFromTheNextGridPoint)
{
    RenderFixture fx(44100.0, 512);
    fx.setParam("lfo0_sync", 0.0f);
    fx.setParam("lfo0_rateHz", 1.0f);
    fx.setParam("lfo0_retrigger", 1.0f);
    fx.setParam("env0_attack", 0.001f);
    fx.prepare();
    auto& p = fx.proc();
    // ASSERT because the sample positions below assume a 64-sample grid.
    ASSERT_EQ(p.modGrid.interval, 64);

    fx.render(100); // points at 0 and 64
    // At 1 Hz the phase is counted in cycles: two grid points have passed, each adding 64/44100.
    EXPECT_NEAR(p.uiLfoPhase[0].load(), 2.0 * 64.0 / 44100.0, 1.0e-6);
    // Source 2 reads -1 while its envelope is at rest.
    EXPECT_EQ(p.uiModSourceValue[2].load(), -1.0f);

    fx.noteOn(48, 80); // at sample 100: the LFO restarts, the envelope enters its attack
    fx.render(28);
    // The LFO phase and the envelope stage change at the note itself, but source 2 keeps its
    // resting value until the next grid point.
    EXPECT_EQ(p.uiLfoPhase[0].load(), 0.0f);
    EXPECT_EQ(p.uiEnvStage[0].load(), ModEnvelope::attackStage);
    EXPECT_EQ(p.uiModSourceValue[2].load(), -1.0f);

    fx.render(1); // the point at 128
    // One more sample reaches 128, one grid step after the restart, so the phase holds exactly one
    // step and source 2 has risen above -1.
    EXPECT_NEAR(p.uiLfoPhase[0].load(), 64.0 / 44100.0, 1.0e-6);
    EXPECT_GT(p.uiEnvLevel[0].load(), 0.0f);
    EXPECT_GT(p.uiModSourceValue[2].load(), -1.0f);
}

TEST(VoiceRender, RoutingsMoveTheirTarget)
{
    RenderFixture fx;
    fx.route(2, "volume", 1.0f); // envelope 1 at rest gives -1: half the range down
    fx.prepare();
    fx.render(64);
    // With source 2 at -1 and amount 1 the smoother's target is 0.3, and one 64-sample block is
    // enough to set it.
    EXPECT_NEAR(fx.proc().volumeSmoother.getTargetValue(), 0.3f, 1.0e-5f);
    EXPECT_EQ(fx.proc().uiModSourceValue[2].load(), -1.0f);
}

TEST(VoiceRender, OscillatorDelayFollowsTheBlockTempo)
{
    struct Case
    {
        bool seqSync, hostGivesTempo, triplet;
        float expectedMs;
    };
    // Host at 150 bpm, own tempo 100 bpm, "1/16" (4 cycles per quarter note).
    for (const auto c : { Case { true, true, false, 100.0f }, Case { true, true, true, 66.6667f },
                          Case { true, false, false, 150.0f }, Case { false, true, false, 150.0f } })
    {
        // With seqSync and a host tempo of 150 bpm a quarter lasts 400 ms, so a sixteenth is 100
        // ms and its triplet is two thirds of that, 66.667 ms. Without a host tempo, or with
        // seqSync off, the own 100 bpm gives 150 ms.
        RenderFixture fx(48000.0);
        fx.setParam("seqSync", c.seqSync ? 1.0f : 0.0f);
        fx.setParam("seqBpm", 100.0f);
        fx.setParam("osc1LatencySync", 1.0f);
        fx.setParam("osc1LatencyRate", 9.0f);
        fx.setParam("osc1LatencyTriplet", c.triplet ? 1.0f : 0.0f);
        fx.setParam("osc2Latency", 12.5f);
        fx.playHead.hasPosition = true;
        if (c.hostGivesTempo)
            fx.playHead.bpm = 150.0;
        fx.prepare();
        fx.render(64);
        // At 48 kHz a millisecond is 48 samples. osc2's fixed 12.5 ms delay gives 600 samples
        // whatever the tempo.
        EXPECT_NEAR(fx.voice().osc1Delay.delaySamples, c.expectedMs * 48.0f, 0.05f);
        EXPECT_NEAR(fx.voice().osc2Delay.delaySamples, 12.5f * 48.0f, 0.01f);
    }
}

TEST(VoiceRender, ExtraChannelsCarryTheMeanAndASingleChannelTheLeft)
{
    RenderFixture stereo, quad, mono;
    for (auto* fx : { &stereo, &quad, &mono })
    {
        longDrySine(*fx);
        // Panning left makes the two channels differ, so the mean on the extra channels can be
        // told apart from either side.
        fx->setParam("osc1Pan", -0.6f);
        fx->prepare();
        fx->noteOn(50);
    }
    const auto s = stereo.render(2048, 2);
    const auto q = quad.render(2048, 4);
    const auto m = mono.render(2048, 1);
    for (int i = 0; i < 2048; ++i)
    {
        ASSERT_EQ(q.getSample(0, i), s.getSample(0, i));
        ASSERT_EQ(q.getSample(1, i), s.getSample(1, i));
        // The checks are exact: channels 2 and 3 hold (left + right) * 0.5, and the mono render
        // holds the stereo left channel, not a mix.
        ASSERT_EQ(q.getSample(2, i), (s.getSample(0, i) + s.getSample(1, i)) * 0.5f);
        ASSERT_EQ(q.getSample(3, i), q.getSample(2, i));
        ASSERT_EQ(m.getSample(0, i), s.getSample(0, i));
    }
}

TEST(VoiceRender, PrepareSetsTheRateOfEveryUnitAndStartsAfresh)
{
    RenderFixture fx;
    fx.setParam("volume", 0.4f);
    fx.prepare();
    fx.noteOn(57);
    fx.render(1000);
    ASSERT_GT(fx.voice().currentFreq, 0.0f);

    // Re-prepares at 48 kHz with 256-sample blocks while the note still sounds.
    fx.prepare(48000.0, 256);
    auto& p = fx.proc();
    auto& v = fx.voice();
    EXPECT_EQ(v.sampleRate(), 48000.0);
    EXPECT_EQ(v.osc1.sampleRate(), 48000.0);
    EXPECT_EQ(v.sub.sampleRate(), 48000.0);
    EXPECT_EQ(v.filterBRight.sampleRate(), 48000.0);
    EXPECT_EQ(v.ampEnv.sampleRate(), 48000.0);
    EXPECT_EQ(v.osc2Delay.buffer.size(), 24004u);
    // 2880 samples is 60 ms at 48 kHz.
    EXPECT_FLOAT_EQ(v.glideSamplesTotal, 2880.0f);
    EXPECT_EQ(p.seqClock.sampleRate, 48000.0);
    EXPECT_EQ(p.lfos[1].sampleRate, 48000.0);
    EXPECT_EQ(p.modEnvelopes[1].sampleRate, 48000.0);
    // The limiter attack coefficient has a 48-sample time constant, i.e. 1 ms at the new rate.
    EXPECT_FLOAT_EQ(p.limiterLeft.attackCoef, static_cast<float>(1.0 - std::exp(-1.0 / 48.0)));
    // The volume smoother jumps to the parameter's current value instead of ramping to it.
    EXPECT_FLOAT_EQ(p.volumeSmoother.getCurrentValue(), 0.4f);
    EXPECT_FALSE(p.volumeSmoother.isSmoothing());

    // The note is gone, as in a new instance.
    EXPECT_EQ(v.currentFreq, 0.0f);
    EXPECT_EQ(v.ampEnv.stage, DecayEnvelope::idle);
    EXPECT_EQ(v.osc1.phase, 0.0);
}

TEST(VoiceRobustness, RandomParametersAtEveryRateGiveFiniteBoundedOutput)
{
    for (const double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (int seed = 1; seed <= 3; ++seed)
        {
            // The seed differs per rate and per run, so each of the 18 renders gets its own
            // parameters and notes. juce::Random is deterministic for a given seed, so a failing
            // run repeats.
            juce::Random random(seed * 7919 + static_cast<int>(rate));
            RenderFixture fx(rate, 256);
            // Every parameter gets a random normalized value before seqSync is set to off and the
            // default routings are materialized.
            for (auto* param : fx.proc().getParameters())
                param->setValueNotifyingHost(random.nextFloat());
            fx.setParam("seqSync", 0.0f);
            fx.proc().materializeDefaultModRoutings();
            fx.prepare();

            // A quarter second at each rate, with 12 random note-on or note-off events at random
            // offsets inside it and velocities from 1 to 127.
            const int length = static_cast<int>(rate * 0.25);
            for (int k = 0; k < 12; ++k)
            {
                const int at = random.nextInt(length);
                if (random.nextBool())
                    fx.noteOn(random.nextInt(128), 1 + random.nextInt(127), at);
                else
                    fx.noteOff(random.nextInt(128), at);
            }
            const auto out = fx.render(length);
            ASSERT_TRUE(allFinite(out)) << rate << " seed " << seed;
            EXPECT_LT(std::max(peak(out, 0), peak(out, 1)), 4.0f) << rate << " seed " << seed;
        }
    }
}

// The glide length comes from a modulatable parameter and may shrink in the middle of a glide.
TEST(VoiceRobustness, SlideTimeSweepDuringAGlideStaysFinite)
{
    RenderFixture fx(44100.0, 32);
    fx.setParam("slideTime", 300.0f);
    fx.prepare();
    fx.noteOn(24);
    fx.render(32);
    // A second note while the first one sounds starts a glide from note 24 up to note 108.
    fx.noteOn(108);
    // slideTime bounces between 10 and 300 in steps of 37 and changes after every 32-sample block.
    // It runs 300, 263, ..., 41, then 4 is clamped to 10 and it climbs back up.
    float slide = 300.0f, step = -37.0f;
    for (int b = 0; b < 600; ++b)
    {
        const auto out = fx.render(32);
        ASSERT_TRUE(allFinite(out)) << "block " << b;
        const float f = fx.voice().currentFreq;
        // The frequency must stay between the two pitches however the glide time changes.
        ASSERT_TRUE(f >= midiPitch(24) && f <= midiPitch(108)) << "block " << b << " at " << f;
        slide += step;
        if (slide < 10.0f || slide > 300.0f)
        {
            step = -step;
            slide = std::clamp(slide, 10.0f, 300.0f);
        }
        fx.setParam("slideTime", slide);
    }
    // After 600 blocks, 19200 samples, the glide has reached its target.
    EXPECT_NEAR(fx.voice().currentFreq, midiPitch(108), 0.01f);
}
