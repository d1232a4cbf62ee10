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
        deferred.beforeWrites(deferredLine, s.samples);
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
// Silent stretches of 100 samples, each with other settings, then sound read at a delay
// reaching back into all of them.
std::vector<Stretch> manyChanges(int changes)
{
    std::vector<Stretch> script;
    for (int i = 0; i < changes; ++i)
        script.push_back({ 100, true, 0.0f, i % 4, 55.0f * static_cast<float>(1 + i % 3),
                           0.2f + 0.1f * static_cast<float>(i % 5), i % 7 != 0 });
    script.push_back({ 4000, false, static_cast<float>(100 * changes) - 50.25f });
    return script;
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
        { "more settings changes in a silence than the room for stretches",
          manyChanges(3 * DeferredWrites::maxStretches) },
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
    EXPECT_EQ(deferred.stretches(), 0);
    EXPECT_EQ(deferred.deferredSamples(line), 0);
    EXPECT_EQ(line.writeIndex, 0);
}

namespace
{
// How many of the line's samples a call rewrote: the work it did, whatever the machine.
template <typename Call>
int samplesRewritten(LatencyLine& line, Call&& call)
{
    const std::vector<float> before = line.buffer;
    call();
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != line.buffer[i] ? 1 : 0;
    return changed;
}

// A silence long enough to fill the line, its settings changing every block, as automation moving
// a level while nothing plays does.
struct ChangingSilence
{
    // The bounds hold at any rate; a lower one keeps the line, and the test, short.
    static constexpr double rate = 48000.0;
    static constexpr int block = 64;
    LatencyLine line;
    Oscillator osc;
    DeferredWrites deferred;

    ChangingSilence()
    {
        line.prepare(rate);
        osc.prepare(rate);
        osc.waveform = 2;
    }

    // Returns the most samples any one block rewrote.
    int silence(int blocks, bool changeEveryBlock)
    {
        int most = 0;
        for (int b = 0; b < blocks; ++b)
        {
            const float level = changeEveryBlock ? 0.5f + 0.25f * static_cast<float>(b % 2) : 0.5f;
            most = std::max(most,
                            samplesRewritten(line, [&] { deferred.defer(line, osc, level, true, block); }));
            osc.advancePhase(block);
        }
        return most;
    }
};
} // namespace

// However long the silence and however often its settings changed, a block pays for a bounded
// piece of it: a run renders what its reads reach, and a full list of stretches renders only its
// shortest to make room.
TEST(DeferredWrites, NoBlockRendersTheWholeSilence)
{
    const int lineLength = static_cast<int>(ChangingSilence::rate * 0.5) + 4;
    for (const bool changing : { false, true })
    {
        SCOPED_TRACE(changing ? "level changing every block" : "settings steady");
        ChangingSilence s;
        // Deferring: nothing rendered until the room for stretches is full, then at most a
        // stretch of a line's length over the room.
        EXPECT_LE(s.silence(2 * lineLength / ChangingSilence::block, changing),
                  lineLength / DeferredWrites::maxStretches);
        EXPECT_LE(s.deferred.stretches(), DeferredWrites::maxStretches);

        for (const float delay :
             { 0.0f, 100.5f, 0.4f * static_cast<float>(lineLength), static_cast<float>(lineLength) })
        {
            s.line.delaySamples = delay;
            const int rendered =
                samplesRewritten(s.line, [&] { s.deferred.beforeWrites(s.line, ChangingSilence::block); });
            EXPECT_LE(rendered, ChangingSilence::block + 1) << "delay " << delay;
        }
    }
}
