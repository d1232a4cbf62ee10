// The audio thread with the plug-in's window open: a host automates parameters of every kind
// (continuous, switches, choices and whole numbers), sends NaN among them, changes the tempo and
// plays notes, block after block, while its UI thread serves the window. Nothing process() does
// may call the heap: not the plug-in, not the framework inside it on the plug-in's behalf (a
// window whose controls post a message per change of their parameter allocates in the message
// queue, takes its lock and writes to its pipe, from the audio thread). The calls are counted on
// the audio thread only, around process() alone: the host's own work between blocks is free to
// allocate, and the queues the plug-in is handed have their room set aside before the blocks.

#include "EditRecorder.h"
#include "EventList.h"
#include "HostObject.h"
#include "PluginInstance.h"
#include "StereoOutputBlock.h"
#include "UiLoop.h"

#include "support/AllocationCounter.h"
#include "support/XlibAtRunTime.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;
constexpr int blocks = 2000;
constexpr int changesPerBlock = 6;
// Every seventh change is NaN, so that each kind of parameter is sent it.
constexpr int nanEvery = 7;

// One parameter's points in one block, with room for them set aside.
class FixedParamValueQueue : public HostObject<Steinberg::Vst::IParamValueQueue>
{
public:
    void reset(Steinberg::Vst::ParamID id)
    {
        parameter = id;
        count = 0;
    }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return parameter; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return count; }

    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override
    {
        if (index < 0 || index >= count)
            return Steinberg::kInvalidArgument;
        sampleOffset = points[static_cast<size_t>(index)].offset;
        value = points[static_cast<size_t>(index)].value;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override
    {
        if (count == static_cast<Steinberg::int32>(points.size()))
            return Steinberg::kResultFalse;
        index = count;
        points[static_cast<size_t>(count++)] = { sampleOffset, value };
        return Steinberg::kResultTrue;
    }

private:
    struct Point
    {
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
    };
    Steinberg::Vst::ParamID parameter = 0;
    std::array<Point, 4> points {};
    Steinberg::int32 count = 0;
};

// The parameter changes of one block, in queues made before the blocks: the automation handed to
// process(), or the changes the plug-in hands back (it announces at most a block's worth of
// values it stored for NaN).
class FixedParameterChanges : public HostObject<Steinberg::Vst::IParameterChanges>
{
public:
    explicit FixedParameterChanges(size_t room)
        : queues(room)
    {
    }

    void clear() { used = 0; }

    // One point at the block's start.
    void add(Steinberg::Vst::ParamID id, double value)
    {
        Steinberg::int32 unused = 0;
        if (auto* queue = addParameterData(id, unused))
            queue->addPoint(0, value, unused);
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(used); }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        if (index < 0 || static_cast<size_t>(index) >= used)
            return nullptr;
        return &queues[static_cast<size_t>(index)];
    }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override
    {
        for (size_t i = 0; i < used; ++i)
            if (queues[i].getParameterId() == id)
            {
                index = static_cast<Steinberg::int32>(i);
                return &queues[i];
            }
        if (used == queues.size())
            return nullptr;
        index = static_cast<Steinberg::int32>(used);
        queues[used].reset(id);
        return &queues[used++];
    }

private:
    std::vector<FixedParamValueQueue> queues;
    size_t used = 0;
};

// How the host sees a parameter: continuous, a switch, or one of several steps (a choice or a
// whole number).
enum class Kind
{
    continuous,
    switchOnOff,
    steps
};

Kind kindOf(const Steinberg::Vst::ParameterInfo& info)
{
    if (info.stepCount == 0)
        return Kind::continuous;
    return info.stepCount == 1 ? Kind::switchOnOff : Kind::steps;
}

// The instance's parameters the host may automate: every one but the bypass switch, which the
// framework's client adds and owns.
std::vector<Steinberg::Vst::ParameterInfo> automatable(Steinberg::Vst::IEditController& controller)
{
    std::vector<Steinberg::Vst::ParameterInfo> found;
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info {};
        if (controller.getParameterInfo(i, info) == Steinberg::kResultOk
            && (info.flags & Steinberg::Vst::ParameterInfo::kIsBypass) == 0
            && (info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0)
            found.push_back(info);
    }
    return found;
}

// What the blocks did, counted on the audio thread.
struct Tally
{
    std::size_t heapCalls = 0;
    int blocksCallingTheHeap = 0;
    std::array<int, 3> changesOfKind {};
    std::array<int, 3> nansOfKind {};
};

// The host's audio thread: `blocks` blocks of automation, tempo changes and notes, each change
// a new value for the next parameter in turn.
Tally playBlocks(Steinberg::Vst::IAudioProcessor& processor,
                 const std::vector<Steinberg::Vst::ParameterInfo>& parameters)
{
    Tally tally;
    FixedParameterChanges in(changesPerBlock);
    FixedParameterChanges out(64);
    std::array<std::array<float, blockSize>, 2> samples {};
    StereoOutputBlock stereo(samples[0].data(), samples[1].data(), blockSize);
    auto& data = stereo.data;
    data.inputParameterChanges = &in;
    data.outputParameterChanges = &out;
    Steinberg::Vst::ProcessContext context {};
    data.processContext = &context;
    context.sampleRate = sampleRate;
    context.state = Steinberg::Vst::ProcessContext::kPlaying | Steinberg::Vst::ProcessContext::kTempoValid
                    | Steinberg::Vst::ProcessContext::kProjectTimeMusicValid;

    // The first block the thread runs is not counted: the framework's client reads a
    // thread-local flag of its own there, and the C library makes a library's thread-local
    // storage on a thread's first use of it, from the heap (once per thread, before any change).
    size_t next = 0;
    for (int block = -1; block < blocks; ++block)
    {
        in.clear();
        out.clear();
        for (int c = 0; c < changesPerBlock; ++c, ++next)
        {
            const auto& info = parameters[next % parameters.size()];
            const auto kind = static_cast<size_t>(kindOf(info));
            const bool nan = next % nanEvery == 0;
            const double value =
                nan ? std::numeric_limits<double>::quiet_NaN()
                    : std::fmod(0.37 * static_cast<double>(next / parameters.size() + 1), 1.0);
            in.add(info.id, value);
            ++tally.changesOfKind[kind];
            tally.nansOfKind[kind] += nan ? 1 : 0;
        }
        EventList notes;
        if (block % 4 == 0)
            notes.noteOn(static_cast<Steinberg::int16>(36 + block % 24), 0.8f);
        context.tempo = 100.0 + 40.0 * std::sin(block * 0.01);
        context.projectTimeSamples = static_cast<Steinberg::int64>(block) * blockSize;
        context.projectTimeMusic += blockSize / sampleRate * context.tempo / 60.0;
        data.inputEvents = &notes;
        if (block < 0)
        {
            processor.process(data);
            continue;
        }
        {
            const CountAllocationsOnThisThread counting;
            processor.process(data);
            tally.heapCalls += counting.heapCalls();
            tally.blocksCallingTheHeap += counting.heapCalls() > 0 ? 1 : 0;
        }
        // The host's window thread runs in between, as a host's blocks leave it time.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return tally;
}
} // namespace

TEST(SdkHostAudioThread, AutomationOfEveryKindOfParameterCallsNoHeapWithTheWindowOpen)
{
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    UiLoop loop;
    EditRecorder recorder;
    PluginInstance instance { recorder };
    ASSERT_TRUE(instance.made());
    void* found = nullptr;
    ASSERT_EQ(instance.audioComponent().queryInterface(Steinberg::Vst::IAudioProcessor::iid.toTUID(), &found),
              Steinberg::kResultOk);
    auto& processor = *static_cast<Steinberg::Vst::IAudioProcessor*>(found);
    Steinberg::Vst::ProcessSetup setup { Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, blockSize,
                                         sampleRate };
    ASSERT_EQ(processor.setupProcessing(setup), Steinberg::kResultOk);

    const auto parameters = automatable(instance.editController());
    ASSERT_GT(parameters.size(), 600u);
    ASSERT_TRUE(instance.openView(loop, x));

    instance.audioComponent().setActive(true);
    processor.setProcessing(true);
    Tally tally;
    std::atomic<bool> played { false };
    std::thread audio([&] {
        tally = playBlocks(processor, parameters);
        played = true;
    });
    const bool finished = loop.runUntil([&played] { return played.load(); });
    audio.join();
    processor.setProcessing(false);
    instance.audioComponent().setActive(false);
    processor.release();
    ASSERT_TRUE(finished);

    for (const auto kind : { Kind::continuous, Kind::switchOnOff, Kind::steps })
    {
        EXPECT_GT(tally.changesOfKind[static_cast<size_t>(kind)], 100) << static_cast<int>(kind);
        EXPECT_GT(tally.nansOfKind[static_cast<size_t>(kind)], 10) << static_cast<int>(kind);
    }
    EXPECT_EQ(tally.heapCalls, 0u) << "in " << tally.blocksCallingTheHeap << " of " << blocks << " blocks"
                                   << (countsCLibraryHeapCalls() ? "" : " (operator new only)");
    instance.closeView();
}
