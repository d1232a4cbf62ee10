// The engine's sound against renders made once and kept in tests/core/data: every factory preset
// played by the sequencer at 120 bpm, and two passages whose long silences the voice skips in closed
// form (MIDI notes and sequencer gaps over a patch that keeps moving while silent). Faster
// evaluation of the same sound may round differently, never by more than 1e-5 (full scale 1).
//
// After a deliberate change of the sound, write the file again from the new build:
//   zelkor_core_tests --gtest_also_run_disabled_tests --gtest_filter='ReferenceRenders.DISABLED_Write*'

#include "support/ReferenceRenders.h"
#include "support/RenderFixture.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

using reference_renders::Passage;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int samplesAfterStart = 256;
constexpr int startsKept = 4;
constexpr int window = 480; // 10 ms
constexpr float tolerance = 1.0e-5f;

juce::File referenceFile()
{
    return juce::File(ZELKOR_SOURCE_DIR).getChildFile("tests/core/data/reference-renders.bin.gz");
}

// Both channels of a passage, appended render by render.
struct Recording
{
    std::vector<float> left, right;

    void append(const juce::AudioBuffer<float>& b)
    {
        left.insert(left.end(), b.getReadPointer(0), b.getReadPointer(0) + b.getNumSamples());
        right.insert(right.end(), b.getReadPointer(1), b.getReadPointer(1) + b.getNumSamples());
    }
};

Passage summarise(const std::string& name, const Recording& r, std::vector<int> noteStarts)
{
    Passage p;
    p.name = name;
    if (noteStarts.size() > startsKept)
        noteStarts.resize(startsKept);
    p.noteStarts = noteStarts;
    const auto length = static_cast<int>(r.left.size());
    for (const int start : noteStarts)
        for (const auto* channel : { &r.left, &r.right })
            for (int i = start; i < std::min(length, start + samplesAfterStart); ++i)
                p.samplesAfterStarts.push_back((*channel)[static_cast<size_t>(i)]);
    for (int from = 0; from + window <= length; from += window)
    {
        double sum = 0.0;
        for (int i = from; i < from + window; ++i)
        {
            const auto k = static_cast<size_t>(i);
            sum += static_cast<double>(r.left[k]) * r.left[k] + static_cast<double>(r.right[k]) * r.right[k];
        }
        p.windowRms.push_back(static_cast<float>(std::sqrt(sum / (2.0 * window))));
    }
    return p;
}

// Where the sequencer starts notes when the processor renders blocks of these lengths: a clock of
// its own, driven as the processor drives its clock, from the same parameters (which the passages
// leave alone while they play).
std::vector<int> sequencerNoteStarts(QuarvoAudioProcessor& p, const std::vector<int>& blocks)
{
    const auto& raw = p.rawValues;
    SequencerClock clock;
    clock.prepare(rate);
    std::array<SeqStep, seqStepCount> steps {};
    std::vector<int> starts;
    int position = 0;
    for (const int n : blocks)
    {
        clock.updateSettings(raw.seqRate.load(), raw.swing.load(), raw.patternLength.load(),
                             static_cast<double>(raw.seqBpm.load()));
        SeqBlockInput input;
        input.runSwitch = raw.seqRun.load() > 0.5f;
        input.numSamples = n;
        if (clock.beginBlock(input).running)
        {
            for (int i = 0; i < clock.patternLength; ++i)
                steps[static_cast<size_t>(i)] = SeqStep::fromRaw(
                    raw.stepNoteClass[i].load(), raw.stepOctave[i].load(), raw.stepGate[i].load(),
                    raw.stepAccent[i].load(), raw.stepSlide[i].load(), raw.stepTie[i].load());
            for (int i = 0; i < n; ++i)
                if (clock.advance(steps, 0).kind == SeqEvent::Kind::noteStart)
                    starts.push_back(position + i);
        }
        position += n;
    }
    return starts;
}

// The block lengths RenderFixture::render gives for renders of these lengths.
std::vector<int> blocksOf(const std::vector<int>& renders)
{
    std::vector<int> blocks;
    for (const int length : renders)
        for (int start = 0; start < length; start += blockSize)
            blocks.push_back(std::min(blockSize, length - start));
    return blocks;
}

// The LFOs' random values are seeded from the clock unless a test seeds them.
void seedLfos(RenderFixture& fx)
{
    for (auto& lfo : fx.proc().lfos)
        lfo.seedRandom(1234);
}

Passage factoryPreset(size_t index)
{
    RenderFixture fx(rate, blockSize);
    const FactoryPreset preset = fx.proc().factoryPresets[index];
    fx.proc().applyPreset(preset);
    fx.setParam(ParamIDs::seqSync, 0.0f);
    fx.setParam(ParamIDs::seqRun, 1.0f);
    fx.setParam(ParamIDs::seqBpm, 120.0f);
    seedLfos(fx);
    fx.prepare();
    const int length = static_cast<int>(8.0 * rate);
    const auto starts = sequencerNoteStarts(fx.proc(), blocksOf({ length }));
    Recording r;
    r.append(fx.render(length));
    return summarise("preset " + std::to_string(index) + " " + preset.name.toStdString(), r, starts);
}

// A MIDI passage over the moving patch: a note, a long silence, a fresh note and a legato one.
Passage midiPassage()
{
    RenderFixture fx(rate, blockSize);
    test_patches::setUpMovingPatch(fx);
    fx.prepare();
    Recording r;
    fx.noteOn(45, 110, 10);
    fx.noteOff(45, 9000);
    r.append(fx.render(24000));
    r.append(fx.render(48000));
    r.append(fx.render(5 * 48000 + 333));
    const int later = static_cast<int>(r.left.size());
    fx.noteOn(52, 70, 123);
    fx.noteOn(57, 120, 20000);
    fx.noteOff(57, 30000);
    fx.noteOff(52, 41000);
    r.append(fx.render(72000));
    return summarise("silent-stretch MIDI passage", r, { 10, later + 123, later + 20000 });
}

// The moving patch from the sequencer: three rounds of two gated steps and fourteen silent ones.
Passage sequencerPassage()
{
    RenderFixture fx(rate, blockSize);
    test_patches::setUpSequencerGaps(fx);
    fx.prepare();
    const std::vector<int> renders(48, 6000);
    const auto starts = sequencerNoteStarts(fx.proc(), blocksOf(renders));
    Recording r;
    for (const int n : renders)
        r.append(fx.render(n));
    return summarise("silent-stretch sequencer passage", r, starts);
}

std::vector<Passage> renderAll()
{
    std::vector<Passage> passages;
    const size_t presets = QuarvoAudioProcessor().factoryPresets.size();
    for (size_t i = 0; i < presets; ++i)
        passages.push_back(factoryPreset(i));
    passages.push_back(midiPassage());
    passages.push_back(sequencerPassage());
    return passages;
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float worst = 0.0f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}
} // namespace

TEST(ReferenceRenders, PresetsAndPassagesSoundAsTheyDidWithinRounding)
{
    const auto expected = reference_renders::read(referenceFile());
    ASSERT_FALSE(expected.empty()) << referenceFile().getFullPathName();
    const auto actual = renderAll();
    ASSERT_EQ(actual.size(), expected.size());

    float worst = 0.0f;
    for (size_t k = 0; k < actual.size(); ++k)
    {
        const Passage& a = actual[k];
        const Passage& e = expected[k];
        EXPECT_EQ(a.name, e.name);
        // At least one note, so that the samples after it are compared.
        EXPECT_FALSE(a.noteStarts.empty()) << a.name;
        EXPECT_EQ(a.noteStarts, e.noteStarts) << a.name;
        ASSERT_EQ(a.samplesAfterStarts.size(), e.samplesAfterStarts.size()) << a.name;
        ASSERT_EQ(a.windowRms.size(), e.windowRms.size()) << a.name;
        const float samples = largestDifference(a.samplesAfterStarts, e.samplesAfterStarts);
        const float levels = largestDifference(a.windowRms, e.windowRms);
        EXPECT_LE(samples, tolerance) << a.name;
        EXPECT_LE(levels, tolerance) << a.name;
        worst = std::max({ worst, samples, levels });
    }
    std::cout << "largest difference from the reference renders: " << worst << '\n';
    RecordProperty("largestDifference", std::to_string(worst));
}

TEST(ReferenceRenders, DISABLED_WriteTheReferenceFileFromThisBuild)
{
    referenceFile().getParentDirectory().createDirectory();
    ASSERT_TRUE(reference_renders::write(referenceFile(), renderAll()));
    // Read back as the check reads it: the quantisation must be far below the tolerance.
    const auto written = reference_renders::read(referenceFile());
    const auto again = renderAll();
    ASSERT_EQ(written.size(), again.size());
    for (size_t k = 0; k < written.size(); ++k)
    {
        EXPECT_LE(largestDifference(written[k].samplesAfterStarts, again[k].samplesAfterStarts), 1.0e-7f);
        EXPECT_LE(largestDifference(written[k].windowRms, again[k].windowRms), 1.0e-7f);
    }
}
