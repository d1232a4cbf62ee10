// A project reopened plays as it was saved: whichever way round the host prepares the instance and
// restores its state, and whatever the host plays before the song start, the restored instance
// renders the song's first notes as an instance that held the state before it was prepared.

#include "generation/FactoryPresetList.h"
#include "support/HostRender.h"
#include "support/ProcessorHelpers.h"
#include "support/RenderFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
constexpr double rate = 48000.0;
constexpr double bpm = 120.0;
constexpr int window = 960;       // 20 ms
constexpr int firstNotes = 12000; // 0.25 s: two steps or more of every factory pattern

juce::MemoryBlock presetState(const FactoryPreset& preset)
{
    QuarvoAudioProcessor source;
    source.applyPreset(preset);
    return saveState(source);
}

// The host's two orders on a reopen. The LFOs' own generators are seeded alike, so that the two
// instances can differ only by what the order leaves them.
std::vector<float> reopened(const juce::MemoryBlock& state, bool preparedFirst,
                            const std::vector<host_render::Block>& blocks)
{
    QuarvoAudioProcessor processor;
    for (auto& lfo : processor.lfos)
        lfo.seedRandom(7);
    if (!preparedFirst)
        restoreState(processor, state);
    processor.prepareToPlay(rate, 1024);
    if (preparedFirst)
        restoreState(processor, state);
    return host_render::songFrom(processor, blocks, bpm);
}

double samplesToPpq(double samples)
{
    return bpm / 60.0 * samples / rate;
}
} // namespace

// Each factory preset (by its index), under three ways a host renders a reopened project: playing
// the song from its start at once; as a DAW renders a saved session, with blocks of a stopped
// transport first and then a latency pre-roll of 768 samples that reports a position 5.5 samples
// later than its length gives (so the pattern's last step sounds into the first step, which begins
// just before the song); and the same pre-roll straight after the restore.
class RestoredStateFirstNotes : public ::testing::TestWithParam<int>
{
};

TEST_P(RestoredStateFirstNotes, SoundAlikeWhetherTheHostPreparesBeforeOrAfterRestoring)
{
    using namespace host_render;
    const auto preRoll = std::vector<Block> { { 768, true, samplesToPpq(-762.5) }, { 256, true, 0.0 } }
                         + playingFrom(samplesToPpq(256), firstNotes, 1024, rate, bpm);
    struct Pattern
    {
        const char* what;
        std::vector<Block> blocks;
    };
    const Pattern patterns[] {
        { "the song from its start", playingFrom(0.0, firstNotes, 512, rate, bpm) },
        { "a saved session's render", stopped(4, 1024) + preRoll },
        { "a pre-roll at once", preRoll },
    };

    const auto preset = getFactoryPresets().at(static_cast<size_t>(GetParam()));
    const auto state = presetState(preset);
    for (const auto& pattern : patterns)
    {
        const auto asSaved = reopened(state, false, pattern.blocks);
        const auto restoredLast = reopened(state, true, pattern.blocks);
        ASSERT_EQ(restoredLast.size(), asSaved.size());
        EXPECT_LT(host_render::largestWindowDifferenceDb(restoredLast, asSaved, window), 0.01)
            << preset.name << ", " << pattern.what;
    }
}

INSTANTIATE_TEST_SUITE_P(FactoryPresets, RestoredStateFirstNotes, ::testing::Range(0, 30));

// A state restored while no note sounds takes effect at the next block with nothing left to glide;
// one restored while a note sounds glides to its values as any change does.
TEST(RestoredState, TakesEffectAtOnceOnASilentVoiceAndGlidesUnderASoundingNote)
{
    QuarvoAudioProcessor loud;
    loud.setParamNormalized("volume", 1.0f);
    loud.setParamNormalized("filterACutoff", 4000.0f);
    const auto state = saveState(loud);

    for (const bool noteSounds : { false, true })
    {
        SCOPED_TRACE(noteSounds ? "a note sounds" : "no note sounds");
        RenderFixture fx(rate, 512);
        fx.setParam("volume", 0.2f);
        fx.setParam("filterACutoff", 200.0f);
        fx.prepare();
        if (noteSounds)
            fx.noteOn(45, 90);
        fx.render(2048);
        restoreState(fx.proc(), state);

        const auto after = fx.render(512);
        const auto& p = fx.proc();
        EXPECT_EQ(p.volumeSmoother.isSmoothing(), noteSounds);
        EXPECT_EQ(p.filterACutoffSmoother.isSmoothing(), noteSounds);
        if (!noteSounds)
            EXPECT_EQ(p.volumeSmoother.getCurrentValue(), 1.0f);
        else
            EXPECT_LT(p.volumeSmoother.getCurrentValue(), 1.0f);
        EXPECT_TRUE(render_measure::allFinite(after));
    }
}
