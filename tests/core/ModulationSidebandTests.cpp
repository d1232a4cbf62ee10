// A modulated level moves smoothly from one grid point to the next: it does not step at the grid's
// rate, which would add sidebands to every tone at the points' rate (750 Hz at 48 kHz) around it.

#include "support/RenderFixture.h"
#include "support/Spectrum.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace
{
constexpr double rate = 48000.0;
constexpr int fftOrder = 16; // 1.37 s

struct Case
{
    const char* what;
    std::function<void(RenderFixture&)> modulation;
    double modulationHz; // the spacing of the tone's own sidebands
};

// A 440 Hz sine into the dry bus, held, its level modulated.
juce::AudioBuffer<float> render(const Case& c)
{
    RenderFixture fx(rate, 512);
    test_patches::longDrySine(fx);
    c.modulation(fx);
    fx.prepare();
    fx.noteOn(69, 90);
    return fx.render((1 << fftOrder) + 4800);
}

// LFO 1 free at a rate, at full depth, on osc 1's level from a base value.
std::function<void(RenderFixture&)> lfoOnOsc1Level(float hz, float baseLevel)
{
    return [hz, baseLevel](RenderFixture& fx) {
        fx.setParam(ParamIDs::osc1Level, baseLevel);
        test_patches::freeLfo(fx, 0, 0, hz);
        fx.route(0, ParamIDs::osc1Level, 1.0f);
    };
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> list {
        { "LFO 1 free at 20 Hz, full depth, on osc 1's level (1.0)", lfoOnOsc1Level(20.0f, 1.0f), 20.0 },
        { "the same from a level of 0.5, over the level's whole range", lfoOnOsc1Level(20.0f, 0.5f), 20.0 },
        { "envelope 1 looping on osc 2's level, osc 1 off",
          [](RenderFixture& fx) {
              fx.setParam(ParamIDs::osc1Enabled, 0.0f);
              fx.setParam(ParamIDs::osc2Enabled, 1.0f);
              fx.setParam(ParamIDs::osc2Waveform, 2.0f);
              fx.setParam(ParamIDs::osc2Route, 0.0f);
              fx.setParam(ParamIDs::osc2Decay, 2.0f);
              test_patches::loopingEnvelope(fx, 0);
              fx.route(2, ParamIDs::osc2Level, 1.0f);
          },
          0.0 },
        { "LFO 1 free at 4.8 Hz, full depth, on osc 1's level (0.5)", lfoOnOsc1Level(4.8f, 0.5f), 4.8 },
    };
    return list;
}
} // namespace

// The sidebands of the grid's rate, the images of the modulation at k x 750 Hz +- (440 Hz + m x the
// modulation's rate), at least 90 dB under the tone. Those within half the grid's rate of the tone
// are not looked at: there lie the level's own lines, its modulation and the steps of 0.001 that
// the level's parameter takes, which come from the values at the points, not from their rate.
TEST(ModulationSidebands, AModulatedLevelAddsNoSidebandsAtTheGridRate)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE(c.what);
        const auto out = render(c);
        const Spectrum spectrum(out.getReadPointer(0, 4800), fftOrder, rate);
        const double tone = spectrum.decibelsAt(440.0);
        const double gridRate = rate / 64.0;
        double worst = -1000.0, worstHz = 0.0;
        for (int k = 1; k <= 3; ++k)
            for (int m = -4; m <= 4; ++m)
                for (const double sign : { -1.0, 1.0 })
                {
                    const double hz = std::abs(k * gridRate + sign * (440.0 + m * c.modulationHz));
                    if (std::abs(hz - 440.0) <= gridRate / 2.0)
                        continue;
                    const double level = spectrum.decibelsAt(hz) - tone;
                    if (level > worst)
                    {
                        worst = level;
                        worstHz = hz;
                    }
                }
        std::cout << c.what << ": the largest grid sideband " << worst << " dB at " << worstHz << " Hz\n";
        EXPECT_LE(worst, -90.0) << worstHz << " Hz";
    }
}
