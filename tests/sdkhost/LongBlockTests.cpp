// A host that sends blocks longer than the largest it announced in setupProcessing (set up for
// 512 samples, then blocks of 1500). VST3 forbids it, but the plug-in must stay inside its buffers
// (under AddressSanitizer any write past one ends the run) and play the block as the blocks it
// holds would sound: notes, automation and the host's transport where they belong.

#include "EventList.h"
#include "ParameterChanges.h"
#include "PluginInstance.h"
#include "StereoOutputBlock.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using Steinberg::int32;
using Steinberg::int64;
using ParamID = PluginInstance::ParamID;
namespace Vst = Steinberg::Vst;

constexpr int32 announced = 512;
constexpr double sampleRate = 44100.0;
constexpr double tempo = 120.0;
constexpr float guard = 1234.5f;

// What the host plays over a whole render, each at its sample from the start.
struct Score
{
    struct Note
    {
        int64 sample;
        Steinberg::int16 pitch;
        bool on;
    };
    struct Point
    {
        int64 sample;
        ParamID parameter;
        double value;
    };
    const char* name;
    std::vector<Note> notes;
    std::vector<Point> points;
};

using Render = std::array<std::vector<float>, 2>;

// The instance's audio processor, set up for blocks of at most `announced` samples, playing the
// host's transport (120 beats per minute in 4/4 from the start) and the score in blocks of
// `blockSizes` (repeated) for `length` samples. Every block's buffers are followed by guard
// samples that must stay as they are.
Render render(PluginInstance& instance, const Score& score, const std::vector<int32>& blockSizes,
              int64 length)
{
    void* found = nullptr;
    instance.audioComponent().queryInterface(Vst::IAudioProcessor::iid.toTUID(), &found);
    auto* processor = static_cast<Vst::IAudioProcessor*>(found);
    Render rendered;
    if (processor == nullptr)
        return rendered;
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, announced, sampleRate };
    processor->setupProcessing(setup);
    instance.audioComponent().setActive(true);
    processor->setProcessing(true);

    for (int64 start = 0, block = 0; start < length; ++block)
    {
        const int32 size = static_cast<int32>(
            std::min<int64>(blockSizes[static_cast<size_t>(block) % blockSizes.size()], length - start));
        const auto inBlock = [&](int64 sample) { return sample >= start && sample < start + size; };
        EventList events;
        for (const auto& note : score.notes)
            if (inBlock(note.sample))
            {
                Vst::Event event {};
                event.sampleOffset = static_cast<int32>(note.sample - start);
                if (note.on)
                {
                    event.type = Vst::Event::kNoteOnEvent;
                    event.noteOn = { 0, note.pitch, 0.0f, 0.8f, 0, -1 };
                }
                else
                {
                    event.type = Vst::Event::kNoteOffEvent;
                    event.noteOff = { 0, note.pitch, 0.0f, -1, 0.0f };
                }
                events.addEvent(event);
            }
        ParameterChanges automation;
        for (const auto& point : score.points)
            if (inBlock(point.sample))
            {
                int32 unused = 0;
                automation.addParameterData(point.parameter, unused)
                    ->addPoint(static_cast<int32>(point.sample - start), point.value, unused);
            }

        Vst::ProcessContext transport {};
        using Flags = Vst::ProcessContext;
        transport.state = Flags::kPlaying | Flags::kTempoValid | Flags::kTimeSigValid
                          | Flags::kProjectTimeMusicValid | Flags::kBarPositionValid;
        transport.sampleRate = sampleRate;
        transport.tempo = tempo;
        transport.timeSigNumerator = 4;
        transport.timeSigDenominator = 4;
        transport.projectTimeSamples = start;
        transport.projectTimeMusic = static_cast<double>(start) / sampleRate * tempo / 60.0;
        transport.barPositionMusic = std::floor(transport.projectTimeMusic / 4.0) * 4.0;

        std::array<std::vector<float>, 2> buffers;
        for (auto& buffer : buffers)
            buffer.assign(static_cast<size_t>(size) + 64, guard);
        ParameterChanges sentBack;
        StereoOutputBlock hostBlock(buffers[0].data(), buffers[1].data(), size);
        hostBlock.data.inputParameterChanges = &automation;
        hostBlock.data.outputParameterChanges = &sentBack;
        hostBlock.data.inputEvents = &events;
        hostBlock.data.processContext = &transport;
        EXPECT_EQ(processor->process(hostBlock.data), Steinberg::kResultOk);

        for (size_t c = 0; c < 2; ++c)
        {
            EXPECT_TRUE(
                std::all_of(buffers[c].begin() + size, buffers[c].end(), [](float s) { return s == guard; }))
                << "a block of " << size << " samples was written past its end";
            rendered[c].insert(rendered[c].end(), buffers[c].begin(), buffers[c].begin() + size);
        }
        start += size;
    }
    processor->setProcessing(false);
    instance.audioComponent().setActive(false);
    processor->release();
    return rendered;
}

Render renderFresh(const Score& score, const std::vector<int32>& blockSizes, int64 length)
{
    EditRecorder recorder;
    PluginInstance instance(recorder);
    EXPECT_TRUE(instance.made());
    return render(instance, score, blockSizes, length);
}

float largestDifference(const Render& a, const Render& b)
{
    float largest = 0.0f;
    for (size_t c = 0; c < 2; ++c)
    {
        if (a[c].size() != b[c].size())
            return INFINITY;
        for (size_t i = 0; i < a[c].size(); ++i)
            largest = std::max(largest, std::abs(a[c][i] - b[c][i]));
    }
    return largest;
}

float peakOf(const Render& rendered)
{
    float peak = 0.0f;
    for (const auto& channel : rendered)
        for (const float sample : channel)
            peak = std::max(peak, std::abs(sample));
    return peak;
}

// Notes that start and end on either side of the parts' edges (multiples of 512 within each
// block of 1500) and of the blocks' (multiples of 1500).
std::vector<Score::Note> notes()
{
    return { { 0, 36, true },     { 511, 36, false },  { 512, 43, true },    { 1499, 43, false },
             { 1500, 48, true },  { 2011, 41, true },  { 2012, 48, false },  { 4000, 41, false },
             { 6000, 36, true },  { 9000, 38, true },  { 12800, 38, false }, { 13001, 36, false },
             { 20000, 45, true }, { 24000, 45, false } };
}

const Score notesAlone { "notes", notes(), {} };
const Score notesAndAutomation { "notes and automation",
                                 notes(),
                                 { { 0, PluginInstance::idOf("filterACutoff"), 0.3 },
                                   { 700, PluginInstance::idOf("filterACutoff"), 0.8 },
                                   { 1400, PluginInstance::idOf("decay"), 0.2 },
                                   { 5000, PluginInstance::idOf("filterACutoff"), 0.5 },
                                   { 9100, PluginInstance::idOf("filterAResonance"), 0.9 },
                                   { 15000, PluginInstance::idOf("volume"), 0.6 } } };
// The sequencer plays its own pattern, following the host's transport.
const Score sequencerWithTheHost { "the sequencer following the host",
                                   {},
                                   { { 0, PluginInstance::idOf("seqRun"), 1.0 },
                                     { 0, PluginInstance::idOf("seqSync"), 1.0 } } };

constexpr int64 renderLength = 30000;
} // namespace

TEST(SdkHostLongBlocks, BlocksLongerThanAnnouncedAreWrittenWholeAndNoFurther)
{
    const auto rendered = renderFresh(notesAlone, { 1500 }, renderLength);
    ASSERT_EQ(rendered[0].size(), static_cast<size_t>(renderLength));
    // Sound in each block's samples beyond the announced size (a note plays from 1500 to 2012).
    float lateInBlock = 0.0f;
    for (size_t i = 1500 + announced; i < 3000; ++i)
        lateInBlock = std::max(lateInBlock, std::abs(rendered[0][i]));
    EXPECT_GT(lateInBlock, 0.01f);
}

TEST(SdkHostLongBlocks, AnOversizedBlockSoundsAsTheBlocksTheClientHoldsWould)
{
    // The parts of the client's: each block of 1500 as blocks of 512, 512 and 476.
    const std::vector<int32> theClientsParts { 512, 512, 476 };
    for (const auto* score : { &notesAlone, &notesAndAutomation, &sequencerWithTheHost })
    {
        SCOPED_TRACE(score->name);
        const auto oversized = renderFresh(*score, { 1500 }, renderLength);
        EXPECT_GT(peakOf(oversized), 0.01f);
        EXPECT_EQ(largestDifference(oversized, renderFresh(*score, theClientsParts, renderLength)), 0.0f);
        // Without automation after the start (the plug-in reads parameters once per block), the
        // sound does not depend on where the blocks begin: the same as blocks of the announced size.
        if (std::all_of(score->points.begin(), score->points.end(),
                        [](const auto& p) { return p.sample == 0; }))
        {
            EXPECT_EQ(largestDifference(oversized, renderFresh(*score, { announced }, renderLength)), 0.0f);
        }
    }
}
