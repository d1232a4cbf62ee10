// How the plug-in's client plays a block longer than the size it prepared: in parts, each a block
// the client holds, seen here through a stand-in for the client that records what each part gets.

#include "EventList.h"
#include "ParameterChanges.h"

#include "plugin/OversizedBlocks.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Steinberg::int32;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ProcessContext;
using Steinberg::Vst::ProcessData;
namespace Vst = Steinberg::Vst;

// Every sample after the block starts at this value and must still hold it at the end. The input
// samples are whole numbers, so no copied input sample can ever equal it.
constexpr float guard = 1234.5f;

// A host's block: a stereo input and a stereo output (each followed by guard samples that must
// stay as they are), the host's events and parameter changes, and its transport.
template <typename Sample>
struct HostBlock
{
    // The buffers are 16 samples longer than the block. Sample i of channel c is c * 100000 + i,
    // so right-channel sample 7 is 100007, and any copied sample shows exactly where it came from.
    // The output starts as all guard.
    explicit HostBlock(int32 length)
    {
        for (size_t c = 0; c < 2; ++c)
        {
            input[c].assign(static_cast<size_t>(length) + 16, Sample(guard));
            output[c].assign(static_cast<size_t>(length) + 16, Sample(guard));
            for (int32 i = 0; i < length; ++i)
                input[c][static_cast<size_t>(i)] = Sample(static_cast<int>(c) * 100000 + i);
            inputChannels[c] = input[c].data();
            outputChannels[c] = output[c].data();
        }
        inputBus.numChannels = 2;
        outputBus.numChannels = 2;
        // The channel arrays are set through the same channelsOf<Sample> accessor that record()
        // reads them with, so the float and double variants share this code.
        OversizedBlocks::detail::channelsOf<Sample>(inputBus) = inputChannels.data();
        OversizedBlocks::detail::channelsOf<Sample>(outputBus) = outputChannels.data();
        // The sample size follows the template type: double blocks are marked 64-bit, everything
        // else 32-bit.
        data.symbolicSampleSize = sizeof(Sample) == sizeof(double) ? Vst::kSample64 : Vst::kSample32;
        data.numSamples = length;
        data.numInputs = 1;
        data.inputs = &inputBus;
        data.numOutputs = 1;
        data.outputs = &outputBus;
        data.inputEvents = &events;
        data.outputEvents = &sentBack;
        data.inputParameterChanges = &changes;
        data.processContext = &transport;
    }

    // The pitch serves only as a tag: the tests pass the note's index, so each note can be told
    // apart after it is split into parts.
    void noteAt(int32 offset, Steinberg::int16 pitch)
    {
        Vst::Event event {};
        event.type = Vst::Event::kNoteOnEvent;
        event.sampleOffset = offset;
        event.noteOn.pitch = pitch;
        events.addEvent(event);
    }

    // addParameterData returns the existing queue for an id that is already present, so points for
    // one id pile up in one queue in the order they are added.
    void pointAt(ParamID id, int32 offset, double value)
    {
        int32 unused = 0;
        changes.addParameterData(id, unused)->addPoint(offset, value, unused);
    }

    // Whether the samples after the block are as the host left them.
    bool guardsKept() const
    {
        // Only the tail after numSamples is checked, which is the 16 guard samples on each
        // channel.
        for (const auto& channel : output)
            for (size_t i = static_cast<size_t>(data.numSamples); i < channel.size(); ++i)
                if (channel[i] != Sample(guard))
                    return false;
        return true;
    }

    std::array<std::vector<Sample>, 2> input, output;
    std::array<Sample*, 2> inputChannels {}, outputChannels {};
    Vst::AudioBusBuffers inputBus {}, outputBus {};
    EventList events, sentBack;
    ParameterChanges changes;
    ProcessContext transport {};
    ProcessData data {};
};

// What one part of the block gave the client.
struct Part
{
    int32 length = 0;
    // Where its channels start in the host's, in samples.
    long inputStart = 0, outputStart = 0;
    std::vector<std::pair<int32, int>> notes; // offset, pitch
    // One entry per queue the part was given, holding the queue's id and its points at the part's
    // own offsets. A queue with no points in this part still appears, with an empty list.
    std::vector<std::pair<ParamID, std::vector<std::pair<int32, double>>>> points;
    bool hadTransport = false;
    ProcessContext transport {};
};

// The stand-in for the client: records each part, reading its lists as the client does (each
// queue through before the next), copies the input to the output and then does `alsoDo`.
template <typename Sample>
class StandInClient
{
public:
    explicit StandInClient(HostBlock<Sample>& block)
        : host(block)
    {
    }

    // Gets the part and its zero-based number. The default does nothing and succeeds, so by
    // default every part succeeds.
    std::function<Steinberg::tresult(ProcessData&, int)> alsoDo = [](ProcessData&, int) {
        return Steinberg::kResultOk;
    };
    std::vector<Part> parts;

    // The host's ProcessData and prepared size go straight to OversizedBlocks::process, with
    // record() as the client. The result returned is whatever process returns.
    Steinberg::tresult play(int32 prepared, double sampleRate = 44100.0)
    {
        return OversizedBlocks::process(host.data, prepared, sampleRate,
                                        [this](ProcessData& part) { return record(part); });
    }

private:
    Steinberg::tresult record(ProcessData& data)
    {
        using OversizedBlocks::detail::channelsOf;
        Part part;
        part.length = data.numSamples;
        Sample** const in = channelsOf<Sample>(data.inputs[0]);
        Sample** const out = channelsOf<Sample>(data.outputs[0]);
        // Pointer differences into the host's own arrays. For a 1500-sample block in parts of 512,
        // these come out as 0, 512 and 1024.
        part.inputStart = in[0] - host.input[0].data();
        part.outputStart = out[0] - host.output[0].data();
        // Copying input to output lets a test compare the whole output with the input: each input
        // sample must land at its own place, and only once.
        for (size_t c = 0; c < 2; ++c)
            for (int32 i = 0; i < data.numSamples; ++i)
                out[c][i] = in[c][i];

        Vst::Event event {};
        for (int32 i = 0; i < data.inputEvents->getEventCount(); ++i)
            if (data.inputEvents->getEvent(i, event) == Steinberg::kResultOk)
                part.notes.emplace_back(event.sampleOffset, event.noteOn.pitch);
        // Each queue is read through completely before the next one is fetched, matching how the
        // client reads its lists.
        for (int32 q = 0; q < data.inputParameterChanges->getParameterCount(); ++q)
        {
            auto* queue = data.inputParameterChanges->getParameterData(q);
            std::vector<std::pair<int32, double>> points;
            int32 offset = 0;
            double value = 0.0;
            for (int32 p = 0; p < queue->getPointCount(); ++p)
                if (queue->getPoint(p, offset, value) == Steinberg::kResultOk)
                    points.emplace_back(offset, value);
            part.points.emplace_back(queue->getParameterId(), points);
        }
        // The transport is copied by value, so each part keeps what it saw even if process changes
        // the context between parts.
        part.hadTransport = data.processContext != nullptr;
        if (part.hadTransport)
            part.transport = *data.processContext;
        parts.push_back(part);
        // The part's number is its index, computed after the push: 0 for the first part.
        return alsoDo(data, static_cast<int>(parts.size()) - 1);
    }

    HostBlock<Sample>& host;
};

std::vector<int32> lengthsOf(const std::vector<Part>& parts)
{
    std::vector<int32> lengths;
    for (const auto& part : parts)
        lengths.push_back(part.length);
    return lengths;
}

// The host's block length, the prepared size, and the part lengths expected in order.
struct PartCase
{
    int32 block;
    int32 prepared;
    std::vector<int32> parts;
};

class OversizedBlocksParts : public testing::TestWithParam<PartCase>
{
};
} // namespace

// With a block no longer than the prepared size, including an empty one, the client must receive
// the host's own ProcessData object and not a rebuilt one. The pointer comparison checks exactly
// that.
TEST(OversizedBlocks, ABlockTheClientHoldsGoesToItWhole)
{
    for (const int32 length : { 0, 1, 511, 512 })
    {
        HostBlock<float> block(length);
        const ProcessData* given = nullptr;
        const auto result = OversizedBlocks::process(block.data, 512, 44100.0, [&](ProcessData& data) {
            given = &data;
            return Steinberg::kResultOk;
        });
        EXPECT_EQ(result, Steinberg::kResultOk);
        EXPECT_EQ(given, &block.data) << length;
    }
}

// Each part must start where the one before it ended: 0, then 0 plus its length, and so on.
// Comparing the full vectors, guards included, also shows that nothing was written past the block.
TEST_P(OversizedBlocksParts, ALongerBlockIsPlayedInPartsOfThePreparedSizeEachFromItsOwnSample)
{
    const auto& c = GetParam();
    HostBlock<float> block(c.block);
    StandInClient<float> client(block);
    EXPECT_EQ(client.play(c.prepared), Steinberg::kResultOk);
    EXPECT_EQ(lengthsOf(client.parts), c.parts);
    long from = 0;
    for (const auto& part : client.parts)
    {
        EXPECT_EQ(part.inputStart, from);
        EXPECT_EQ(part.outputStart, from);
        from += part.length;
    }
    EXPECT_EQ(block.output[0], block.input[0]) << "every sample is played once, and nothing after the block";
    EXPECT_EQ(block.output[1], block.input[1]);
}

// Parts are full prepared sizes, with a shorter remainder at the end. For example, 10 samples in
// parts of 3 gives 3, 3, 3, 1. A prepared size of 1 splits 8192 samples into 8192 parts.
INSTANTIATE_TEST_SUITE_P(Sizes, OversizedBlocksParts,
                         testing::Values(PartCase { 1500, 512, { 512, 512, 476 } },
                                         PartCase { 1024, 512, { 512, 512 } },
                                         PartCase { 513, 512, { 512, 1 } },
                                         PartCase { 10, 3, { 3, 3, 3, 1 } },
                                         PartCase { 8192, 1, std::vector<int32>(8192, 1) }),
                         // A name of its own: the printed case would hold the vector's address,
                         // and the test list must name each case the same in every run.
                         [](const testing::TestParamInfo<PartCase>& named) {
                             // For example, the first case is named Block1500Prepared512.
                             return "Block" + std::to_string(named.param.block) + "Prepared"
                                    + std::to_string(named.param.prepared);
                         });

TEST(OversizedBlocks, EventsAndParameterPointsActInThePartTheyFallInAtItsOffsets)
{
    HostBlock<float> block(1500);
    // Before the block, at the edges of the parts, last sample, after the block.
    const std::vector<int32> offsets { -5, 0, 511, 512, 1023, 1024, 1499, 1600 };
    // Note i gets pitch i, so each expected pair below pairs an offset within its part with the
    // note it came from.
    for (size_t i = 0; i < offsets.size(); ++i)
        block.noteAt(offsets[i], static_cast<Steinberg::int16>(i));
    block.pointAt(7, 0, 0.1);
    block.pointAt(7, 700, 0.2);
    block.pointAt(7, 1400, 0.3);
    block.pointAt(9, 1499, 0.9);
    StandInClient<float> client(block);
    ASSERT_EQ(client.play(512), Steinberg::kResultOk);
    ASSERT_EQ(client.parts.size(), 3u);

    using Notes = std::vector<std::pair<int32, int>>;
    // The first part covers host samples 0 to 511. A note before the block (-5) stays in it at its
    // own offset.
    EXPECT_EQ(client.parts[0].notes, (Notes { { -5, 0 }, { 0, 1 }, { 511, 2 } }));
    // Host offsets 512 and 1023 fall in the second part, at 512 - 512 = 0 and 1023 - 512 = 511.
    EXPECT_EQ(client.parts[1].notes, (Notes { { 0, 3 }, { 511, 4 } }));
    // The last part begins at 1024, so 1499 becomes 475. The note after the block, at 1600, also
    // lands in the last part, at 1600 - 1024 = 576.
    EXPECT_EQ(client.parts[2].notes, (Notes { { 0, 5 }, { 475, 6 }, { 576, 7 } }));

    using Points = std::vector<std::pair<ParamID, std::vector<std::pair<int32, double>>>>;
    // Every part lists both of the host's queues in the host's order, even when a queue has no
    // point in that part.
    EXPECT_EQ(client.parts[0].points, (Points { { 7, { { 0, 0.1 } } }, { 9, {} } }));
    // The point at 700 moves to 700 - 512 = 188 in the second part, and the one at 1400 to 1400 -
    // 1024 = 376 in the third.
    EXPECT_EQ(client.parts[1].points, (Points { { 7, { { 188, 0.2 } } }, { 9, {} } }));
    EXPECT_EQ(client.parts[2].points, (Points { { 7, { { 376, 0.3 } } }, { 9, { { 475, 0.9 } } } }));
}

TEST(OversizedBlocks, TheHostsTransportRunsOnIntoEachPart)
{
    // 48 kHz at 120 beats per minute in 4/4: a quarter note is 24000 samples. The block starts on
    // beat 3 of the first bar and is three quarter notes long, played in parts of one.
    HostBlock<float> block(72000);
    auto& transport = block.transport;
    using Flags = ProcessContext;
    transport.state = Flags::kPlaying | Flags::kTempoValid | Flags::kTimeSigValid
                      | Flags::kProjectTimeMusicValid | Flags::kBarPositionValid | Flags::kSystemTimeValid
                      | Flags::kContTimeValid | Flags::kClockValid;
    transport.sampleRate = 48000.0;
    transport.tempo = 120.0;
    transport.timeSigNumerator = 4;
    transport.timeSigDenominator = 4;
    transport.projectTimeSamples = 72000;
    transport.continousTimeSamples = 1000000;
    transport.projectTimeMusic = 3.0;
    transport.barPositionMusic = 0.0;
    transport.systemTime = 5'000'000'000;
    transport.samplesToNextClock = 0;
    StandInClient<float> client(block);
    // Parts of 24000 samples are one quarter note each, which is half a second at 48 kHz. So each
    // part moves project and continuous time by 24000 samples, musical time by 1.0, and systemTime
    // by 500,000,000 nanoseconds.
    ASSERT_EQ(client.play(24000), Steinberg::kResultOk);
    ASSERT_EQ(client.parts.size(), 3u);

    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const auto& seen = client.parts[i].transport;
        ASSERT_TRUE(client.parts[i].hadTransport);
        EXPECT_EQ(seen.projectTimeSamples, 72000 + 24000 * static_cast<long>(i));
        EXPECT_EQ(seen.continousTimeSamples, 1000000 + 24000 * static_cast<long>(i));
        EXPECT_DOUBLE_EQ(seen.projectTimeMusic, 3.0 + static_cast<double>(i));
        // Part 1 starts at 4.0, the first beat of bar two. Part 2, at 5.0, is still inside that
        // bar, so both report a bar start of 4.0.
        EXPECT_DOUBLE_EQ(seen.barPositionMusic, i == 0 ? 0.0 : 4.0);
        EXPECT_EQ(seen.systemTime, 5'000'000'000 + 500'000'000 * static_cast<long>(i));
        EXPECT_EQ(seen.tempo, 120.0);
        EXPECT_EQ((seen.state & Flags::kPlaying) != 0, true);
        // The first part is where the host's clock tick was given for.
        EXPECT_EQ((seen.state & Flags::kClockValid) != 0, i == 0);
    }
}

TEST(OversizedBlocks, WhatThePlugInSendsBackLandsAtTheHostsOffsets)
{
    HostBlock<float> block(1500);
    StandInClient<float> client(block);
    client.alsoDo = [](ProcessData& part, int number) {
        Vst::Event event {};
        event.type = Vst::Event::kNoteOnEvent;
        event.sampleOffset = 10;
        part.outputEvents->addEvent(event);
        // Both channels silent in the first and last part, only the left one in the middle.
        part.outputs[0].silenceFlags = number == 1 ? 0b01 : 0b11;
        return Steinberg::kResultOk;
    };
    ASSERT_EQ(client.play(512), Steinberg::kResultOk);

    std::vector<int32> offsets;
    Vst::Event event {};
    for (int32 i = 0; i < block.sentBack.getEventCount(); ++i)
        if (block.sentBack.getEvent(i, event) == Steinberg::kResultOk)
            offsets.push_back(event.sampleOffset);
    // Each part sends one event at its own offset 10. The host sees these at 10, 512 + 10 and 1024
    // + 10.
    EXPECT_EQ(offsets, (std::vector<int32> { 10, 522, 1034 }));
    EXPECT_EQ(block.outputBus.silenceFlags, 0b01u) << "a channel is silent where every part left it silent";
}

TEST(OversizedBlocks, APartThatFailsEndsTheBlock)
{
    HostBlock<float> block(1500);
    StandInClient<float> client(block);
    // The second part, number 1, fails.
    client.alsoDo = [](ProcessData&, int number) {
        return number == 1 ? Steinberg::kResultFalse : Steinberg::kResultOk;
    };
    // The failing part's result is returned to the host, and the third part is never played.
    EXPECT_EQ(client.play(512), Steinberg::kResultFalse);
    EXPECT_EQ(client.parts.size(), 2u);
}

TEST(OversizedBlocks, DoublePrecisionBlocksArePlayedInPartsAlike)
{
    HostBlock<double> block(1500);
    StandInClient<double> client(block);
    ASSERT_EQ(client.play(512), Steinberg::kResultOk);
    EXPECT_EQ(lengthsOf(client.parts), (std::vector<int32> { 512, 512, 476 }));
    // The third part starts 1024 samples into the host's double buffers, just as in the float
    // case.
    EXPECT_EQ(client.parts[2].outputStart, 1024);
    EXPECT_EQ(block.output[0], block.input[0]);
}

TEST(OversizedBlocks, WithNoRoomForTheBlockTheHostGetsSilence)
{
    // No prepared size; more output buses than the parts have room for.
    for (const int32 buses : { 1, 17 })
    {
        SCOPED_TRACE(buses);
        HostBlock<float> block(1500);
        // Each bus is a copy of the block's output bus, so all of them point at the same
        // block.output channels that are checked below.
        std::vector<Vst::AudioBusBuffers> outputs(static_cast<size_t>(buses), block.outputBus);
        block.data.outputs = outputs.data();
        block.data.numOutputs = buses;
        bool called = false;
        const auto result =
            OversizedBlocks::process(block.data, buses == 1 ? 0 : 512, 44100.0, [&](ProcessData&) {
                called = true;
                return Steinberg::kResultOk;
            });
        EXPECT_EQ(result, Steinberg::kResultOk);
        EXPECT_FALSE(called);
        // The whole block must be zeroed, while the guard samples after it stay untouched.
        for (const auto& channel : block.output)
            for (int32 i = 0; i < 1500; ++i)
                ASSERT_EQ(channel[static_cast<size_t>(i)], 0.0f) << i;
        EXPECT_TRUE(block.guardsKept());
        // The first bus must report both of its channels as silent.
        EXPECT_EQ(outputs[0].silenceFlags, 0b11u);
    }
}
