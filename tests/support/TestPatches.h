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

// Gate on at the given step only; -1 leaves every step silent.
inline void gateOnlyStep(RenderFixture& fx, int gatedStep)
{
    for (int i = 0; i < 64; ++i)
        fx.setParam(ParamIdBuilder::step(i, "_gate"), i == gatedStep ? 1.0f : 0.0f);
}
} // namespace test_patches
