#pragma once

#include "core/ParamIDs.h"
#include "support/RenderFixture.h"

#include <cmath>

// Patches the processor tests start from, set on a RenderFixture before prepare().
namespace test_patches
{
// The equal-tempered pitch of a MIDI note, A4 = 440 Hz, in single precision like the engine.
inline float midiPitch(int note)
{
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// Oscillator 1 as a sine straight to the output, past both filters.
inline void sineStraightOut(RenderFixture& fx)
{
    fx.setParam(ParamIDs::waveform, 2.0f);
    fx.setParam(ParamIDs::osc1Route, 0.0f);
}

// The sine from its crest: a note sounds from its very first sample.
inline void sineFromItsCrest(RenderFixture& fx)
{
    sineStraightOut(fx);
    fx.setParam(ParamIDs::phase, 0.25f);
}

// A long sine straight out at half volume, the limiter out of the way.
inline void longDrySine(RenderFixture& fx)
{
    sineStraightOut(fx);
    fx.setParam(ParamIDs::decay, 2.0f);
    fx.setParam(ParamIDs::osc1Decay, 2.0f);
    fx.setParam(ParamIDs::volume, 0.5f);
    fx.setParam(ParamIDs::limiterThreshold, 0.0f);
}

// One step of the pattern, untied.
inline void setStep(RenderFixture& fx, int i, int noteClass, int octave, bool gate, bool slide = false,
                    bool accent = false)
{
    const auto id = [i](const char* suffix) { return ParamIdBuilder::step(i, suffix); };
    fx.setParam(id("_noteClass"), static_cast<float>(noteClass));
    fx.setParam(id("_octave"), static_cast<float>(octave));
    fx.setParam(id("_gate"), gate ? 1.0f : 0.0f);
    fx.setParam(id("_slide"), slide ? 1.0f : 0.0f);
    fx.setParam(id("_accent"), accent ? 1.0f : 0.0f);
    fx.setParam(id("_tie"), 0.0f);
}

// LFO n running free at a rate in hertz, with a waveform by its index.
inline void freeLfo(RenderFixture& fx, int lfo, int waveform, float hz)
{
    fx.setParam(ParamIdBuilder::lfo(lfo, "_sync"), 0.0f);
    fx.setParam(ParamIdBuilder::lfo(lfo, "_waveform"), static_cast<float>(waveform));
    fx.setParam(ParamIdBuilder::lfo(lfo, "_rateHz"), hz);
}

// Envelope n looping by itself: a cycle of about half a second.
inline void loopingEnvelope(RenderFixture& fx, int env)
{
    fx.setParam(ParamIdBuilder::env(env, "_loop"), 1.0f);
    fx.setParam(ParamIdBuilder::env(env, "_attack"), 0.03f);
    fx.setParam(ParamIdBuilder::env(env, "_decay"), 0.1f);
    fx.setParam(ParamIdBuilder::env(env, "_sustain"), 0.3f);
    fx.setParam(ParamIdBuilder::env(env, "_release"), 0.08f);
}

// Notes from MIDI over the next second at 48 kHz: a note, a silence long enough for the voice to
// fall quiet, a fresh note and a legato one under it.
inline void playNotesAroundASilence(RenderFixture& fx)
{
    fx.noteOn(45, 110, 10);
    fx.noteOff(45, 9000);
    fx.noteOn(52, 70, 30001);
    fx.noteOn(57, 120, 36000);
    fx.noteOff(57, 40000);
    fx.noteOff(52, 44000);
}

// Gate on at the given step only; -1 leaves every step silent.
inline void gateOnlyStep(RenderFixture& fx, int gatedStep)
{
    for (int i = 0; i < 64; ++i)
        fx.setParam(ParamIdBuilder::step(i, "_gate"), i == gatedStep ? 1.0f : 0.0f);
}
// Everything that keeps moving while the voice is silent: running oscillators feeding synced
// delays (a note's first 250 ms read back into the silence), LFOs on both cutoffs (ramping
// smoothers), a looping envelope on a pan, the other on the accent, and the filters' drift.
inline void setUpMovingPatch(RenderFixture& fx)
{
    fx.setParam(ParamIDs::osc1Enabled, 1.0f);
    fx.setParam(ParamIDs::osc2Enabled, 1.0f);
    fx.setParam(ParamIDs::osc2Waveform, 1.0f);
    fx.setParam(ParamIDs::osc2Detune, 0.13f);
    fx.setParam(ParamIDs::subEnabled, 1.0f);
    fx.setParam(ParamIDs::osc1Route, 1.0f);
    fx.setParam(ParamIDs::osc2Route, 2.0f);
    fx.setParam(ParamIDs::subRoute, 0.0f);
    fx.setParam(ParamIDs::filterAResonance, 0.3f);
    fx.setParam(ParamIDs::filterBResonance, 0.2f);
    fx.setParam(ParamIDs::filterADrive, 0.4f);
    fx.setParam(ParamIDs::filterBDecay, 0.05f);
    fx.setParam(ParamIDs::filterADecay, 0.08f);
    fx.setParam("osc1LatencySync", 1.0f);
    fx.setParam("osc1LatencyRate", 8.0f); // 1/8 at 120 bpm: 250 ms
    fx.setParam("osc2Latency", 37.0f);
    fx.setParam("seqBpm", 120.0f);
    fx.setParam(ParamIdBuilder::lfo(0, "_waveform"), 0.0f);
    fx.setParam(ParamIdBuilder::lfo(0, "_sync"), 0.0f);
    fx.setParam(ParamIdBuilder::lfo(0, "_rateHz"), 1.7f);
    fx.setParam(ParamIdBuilder::lfo(1, "_waveform"), 6.0f);
    fx.setParam(ParamIdBuilder::env(0, "_loop"), 1.0f);
    fx.setParam(ParamIdBuilder::env(0, "_attack"), 0.03f);
    fx.setParam(ParamIdBuilder::env(0, "_decay"), 0.2f);
    fx.setParam(ParamIdBuilder::env(0, "_release"), 0.3f);
    fx.route(0, ParamIDs::filterACutoff, 0.4f);
    fx.route(1, ParamIDs::filterBCutoff, -0.3f);
    fx.route(2, ParamIDs::osc1Pan, 0.5f);
    fx.route(3, ParamIDs::accent, 0.6f);
    for (auto& lfo : fx.proc().lfos)
        lfo.seedRandom(1234);
}
// The moving patch played by the sequencer: 1/16 at 120 bpm, 6000 samples a step at 48 kHz, two
// gated steps (the first sliding into the second), then fourteen silent ones.
inline void setUpSequencerGaps(RenderFixture& fx)
{
    setUpMovingPatch(fx);
    fx.setParam("seqRate", 1.0f);
    fx.setParam("patternLength", 16.0f);
    for (int i = 0; i < 16; ++i)
    {
        fx.setParam(ParamIdBuilder::step(i, "_gate"), i < 2 ? 1.0f : 0.0f);
        fx.setParam(ParamIdBuilder::step(i, "_slide"), i == 0 ? 1.0f : 0.0f);
        fx.setParam(ParamIdBuilder::step(i, "_noteClass"), static_cast<float>(i % 12));
    }
    fx.setParam("seqRun", 1.0f);
}
} // namespace test_patches
