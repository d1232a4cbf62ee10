#include "engine/DeferredWrites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// One stretch of a script: the oscillator's settings, and whether its samples are put off (as
// while the voice is silent) or written and read through the line at the given delay.
struct Stretch
{
    int samples;
    bool deferred;
    float delaySamples;
    int waveform = 0;
    float frequency = 110.0f;
    float level = 0.8f;
    bool enabled = true;
};

// Plays a script twice: every sample through process(), and with the deferred stretches put off.
// Every sample read back must agree (up to the phase's closed-form rounding).
float worstDifference(const std::vector<Stretch>& script)
{
    LatencyLine direct, deferredLine;
    direct.prepare(48000.0);
    deferredLine.prepare(48000.0);
    Oscillator a, b;
    a.prepare(48000.0);
    b.prepare(48000.0);
    a.phase = b.phase = 0.3;
    DeferredWrites deferred;
    float worst = 0.0f;
    for (const auto& s : script)
    {
        for (auto* osc : { &a, &b })
        {
            osc->waveform = s.waveform;
            osc->frequency = s.frequency;
        }
        direct.delaySamples = deferredLine.delaySamples = s.delaySamples;
        if (s.deferred)
        {
            for (int i = 0; i < s.samples; ++i)
                direct.process(s.enabled ? a.renderNextSample() * s.level : 0.0f);
            deferred.defer(deferredLine, b, s.level, s.enabled, s.samples);
            if (s.enabled)
                b.advancePhase(s.samples);
            continue;
        }
        deferred.beforeWrites(deferredLine);
        for (int i = 0; i < s.samples; ++i)
        {
            const float x = s.enabled ? a.renderNextSample() * s.level : 0.0f;
            const float y = s.enabled ? b.renderNextSample() * s.level : 0.0f;
            worst = std::max(worst, std::abs(direct.process(x) - deferredLine.process(y)));
        }
        deferred.afterWrites(deferredLine, s.samples);
    }
    return worst;
}
} // namespace

TEST(DeferredWrites, ReadsBackWhatThePutOffStretchesWouldHaveWritten)
{
    const struct
    {
        const char* name;
        std::vector<Stretch> script;
    } cases[] = {
        { "short silence, then a delay reaching into it",
          { { 3000, true, 0.0f }, { 4000, false, 1500.5f } } },
        { "silence longer than the line, read at the longest delay",
          { { 100000, true, 0.0f }, { 30000, false, 24002.0f } } },
        { "a small delay first, a long one later reads the older part",
          { { 20000, true, 0.0f }, { 300, false, 10.25f }, { 8000, false, 15000.0f } } },
        { "settings change between two silent stretches",
          { { 9000, true, 0.0f, 0, 110.0f },
            { 7000, true, 0.0f, 1, 220.0f, 0.5f },
            { 5000, true, 0.0f, 2, 55.0f, 0.3f, false },
            { 24000, false, 20000.0f, 3 } } },
        { "silence, sound, silence again",
          { { 5000, true, 0.0f },
            { 2000, false, 3000.0f },
            { 8000, true, 0.0f },
            { 12000, false, 9999.9f } } },
        { "blocks of silence one after another",
          { { 512, true, 0.0f }, { 512, true, 0.0f }, { 512, true, 0.0f }, { 2000, false, 1400.0f } } },
    };
    for (const auto& c : cases)
        EXPECT_LT(worstDifference(c.script), 1.0e-6f) << c.name;
}

TEST(DeferredWrites, AnUnpreparedLineDefersNothing)
{
    LatencyLine line;
    Oscillator osc;
    DeferredWrites deferred;
    deferred.defer(line, osc, 1.0f, true, 100);
    EXPECT_EQ(deferred.count, 0);
    EXPECT_EQ(line.writeIndex, 0);
}
