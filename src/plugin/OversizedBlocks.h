#pragma once

// A host may hand process() more samples than the largest block it announced in setupProcessing.
// VST3 does not allow it, but hosts do it, and the framework's VST3 client keeps the plug-in's
// channels in scratch buffers of the announced size: such a block would be written past their end.
// OversizedBlocks::process plays an oversized block as consecutive parts no longer than that size,
// as if the host had sent those:
// - each part gets the host's channels from its first sample on;
// - the host's events and parameter points that fall in a part, at the part's own sample offsets
//   (those before the block go to the first part, those after it to the last), so that they act
//   where they would had the host sent blocks of the announced size;
// - the host's transport moved on by the samples before the part;
// - events the plug-in sends back are moved to the host's offsets; its output parameter changes
//   go to the host's list as it writes them.
// A block whose buses this cannot hold (far more than any instrument has) is answered with
// silence. Audio thread: nothing here allocates, locks or waits.
//
// Compiled into the framework's client (cmake/mends/Vst3Client.cmake), after the SDK's headers.

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace OversizedBlocks
{
namespace detail
{
using Steinberg::int32;
using Steinberg::kResultOk;
using Steinberg::tresult;
using Steinberg::uint64;
namespace Vst = Steinberg::Vst;

// Samples [from, to) of a host block `blockLength` long.
struct Part
{
    int32 from = 0;
    int32 to = 0;
    int32 blockLength = 0;

    // Whether an event or point at `offset` in the host's block acts in this part.
    bool holds(int32 offset) const
    {
        return (offset >= from || from == 0) && (offset < to || to == blockLength);
    }
};

// Finds the index-th of the host's items that lie in a part, through `inPart(hostIndex)`, which
// reads that item and says whether it lies there; the last item it read is the one found. Read
// in order, as the client reads them, each search goes on from the place of the one before.
class PartIndex
{
public:
    template <typename InPart>
    bool find(int32 index, int32 hostCount, InPart&& inPart)
    {
        if (index < 0)
            return false;
        if (index <= seen)
            seen = place = -1;
        while (seen < index)
        {
            if (++place >= hostCount)
            {
                seen = place = -1;
                return false;
            }
            if (inPart(place))
                ++seen;
        }
        return true;
    }

private:
    int32 seen = -1;
    int32 place = -1;
};

// The SDK's interfaces are never deleted through: they have no virtual destructors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The COM side of a view of the host's objects that lives on the stack for one part.
template <typename Interface>
class PartView : public Interface
{
public:
    tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(queried, Interface::iid.toTUID())
            || Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::FUnknown::iid.toTUID()))
        {
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// The host's events (none without a list) as one part sees them: those in the part, at its
// offsets. What the plug-in adds goes to the host's list at the host's offsets.
class EventWindow final : public PartView<Vst::IEventList>
{
public:
    EventWindow(Vst::IEventList* hostEvents, Part partOfBlock)
        : host(hostEvents),
          part(partOfBlock)
    {
        Vst::Event event {};
        for (int32 i = 0; i < hostCount(); ++i)
            if (host->getEvent(i, event) == kResultOk && part.holds(event.sampleOffset))
                ++count;
    }

    int32 PLUGIN_API getEventCount() override { return count; }

    tresult PLUGIN_API getEvent(int32 index, Vst::Event& event) override
    {
        Vst::Event found {};
        if (!reading.find(index, hostCount(), [&](int32 at) {
                return host->getEvent(at, found) == kResultOk && part.holds(found.sampleOffset);
            }))
            return Steinberg::kInvalidArgument;
        event = found;
        event.sampleOffset -= part.from;
        return kResultOk;
    }

    tresult PLUGIN_API addEvent(Vst::Event& event) override
    {
        if (host == nullptr)
            return Steinberg::kResultFalse;
        Vst::Event moved = event;
        moved.sampleOffset += part.from;
        return host->addEvent(moved);
    }

private:
    int32 hostCount() const { return host == nullptr ? 0 : host->getEventCount(); }

    Vst::IEventList* const host;
    const Part part;
    int32 count = 0;
    PartIndex reading;
};

// One of the host's parameter queues as one part sees it: its points in the part, at the part's
// offsets.
class QueueWindow final : public PartView<Vst::IParamValueQueue>
{
public:
    void show(Vst::IParamValueQueue& hostQueue, Part partOfBlock)
    {
        host = &hostQueue;
        part = partOfBlock;
        reading = {};
        count = 0;
        int32 offset = 0;
        Vst::ParamValue value = 0.0;
        for (int32 i = 0; i < host->getPointCount(); ++i)
            if (host->getPoint(i, offset, value) == kResultOk && part.holds(offset))
                ++count;
    }

    Vst::ParamID PLUGIN_API getParameterId() override { return host->getParameterId(); }
    int32 PLUGIN_API getPointCount() override { return count; }

    tresult PLUGIN_API getPoint(int32 pointIndex, int32& sampleOffset, Vst::ParamValue& value) override
    {
        int32 offset = 0;
        Vst::ParamValue found = 0.0;
        if (!reading.find(pointIndex, host->getPointCount(), [&](int32 at) {
                return host->getPoint(at, offset, found) == kResultOk && part.holds(offset);
            }))
            return Steinberg::kInvalidArgument;
        sampleOffset = offset - part.from;
        value = found;
        return kResultOk;
    }

    // The host's points are read, never added to.
    tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return Steinberg::kResultFalse; }

private:
    Vst::IParamValueQueue* host = nullptr;
    Part part;
    int32 count = 0;
    PartIndex reading;
};

// The host's parameter changes (none without a list) as one part sees them. It shows one queue at
// a time: the client reads each queue through before it asks for the next.
class ParameterWindow final : public PartView<Vst::IParameterChanges>
{
public:
    ParameterWindow(Vst::IParameterChanges* hostChanges, Part partOfBlock)
        : host(hostChanges),
          part(partOfBlock)
    {
    }

    int32 PLUGIN_API getParameterCount() override { return host == nullptr ? 0 : host->getParameterCount(); }

    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        auto* queue = host == nullptr ? nullptr : host->getParameterData(index);
        if (queue == nullptr)
            return nullptr;
        shown.show(*queue, part);
        return &shown;
    }

    // The host's changes are read, never added to.
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override
    {
        return nullptr;
    }

private:
    Vst::IParameterChanges* const host;
    const Part part;
    QueueWindow shown;
};

#pragma GCC diagnostic pop

template <typename Sample>
Sample**& channelsOf(Vst::AudioBusBuffers& bus);
template <>
inline Vst::Sample32**& channelsOf<Vst::Sample32>(Vst::AudioBusBuffers& bus)
{
    return bus.channelBuffers32;
}
template <>
inline Vst::Sample64**& channelsOf<Vst::Sample64>(Vst::AudioBusBuffers& bus)
{
    return bus.channelBuffers64;
}

// The host's buses with every channel moved on to a part's first sample.
template <typename Sample>
class PartBuses
{
public:
    // Room for the buses and channels of any instrument or effect the client builds.
    static constexpr int32 maxBuses = 16;
    static constexpr int32 maxChannels = 128;

    static bool fit(const Vst::AudioBusBuffers* buses, int32 count)
    {
        if (buses == nullptr || count <= 0)
            return true;
        if (count > maxBuses)
            return false;
        int32 channels = 0;
        for (int32 b = 0; b < count; ++b)
        {
            if (buses[b].numChannels < 0 || buses[b].numChannels > maxChannels - channels)
                return false;
            channels += buses[b].numChannels;
        }
        return true;
    }

    // `hostBuses` fit.
    PartBuses(Vst::AudioBusBuffers* hostBuses, int32 count, int32 from)
        : host(hostBuses)
    {
        if (host == nullptr)
            return;
        int32 used = 0;
        for (int32 b = 0; b < count; ++b)
        {
            auto& bus = buses[static_cast<size_t>(b)];
            bus = host[b];
            Sample** const hostChannels = channelsOf<Sample>(host[b]);
            if (hostChannels == nullptr)
                continue;
            Sample** const moved = channels.data() + used;
            for (int32 c = 0; c < bus.numChannels; ++c)
                moved[c] = hostChannels[c] == nullptr ? nullptr : hostChannels[c] + from;
            channelsOf<Sample>(bus) = moved;
            used += bus.numChannels;
        }
    }

    Vst::AudioBusBuffers* get() { return host == nullptr ? nullptr : buses.data(); }

private:
    Vst::AudioBusBuffers* const host;
    std::array<Vst::AudioBusBuffers, maxBuses> buses {};
    std::array<Sample*, maxChannels> channels {};
};

// The host's transport `samples` after the block's start, as it runs on when nothing jumps.
inline Vst::ProcessContext movedOn(Vst::ProcessContext context, int32 samples, double setupSampleRate)
{
    using Flags = Vst::ProcessContext;
    context.projectTimeSamples += samples;
    if ((context.state & Flags::kContTimeValid) != 0)
        context.continousTimeSamples += samples;
    // The clock's next tick is not worked out again for a later part: nothing in the client reads it.
    if (samples != 0)
        context.state &= ~static_cast<Steinberg::uint32>(Flags::kClockValid);

    const double sampleRate = context.sampleRate > 0.0 ? context.sampleRate : setupSampleRate;
    if (sampleRate <= 0.0)
        return context;
    const double seconds = samples / sampleRate;
    if ((context.state & Flags::kSystemTimeValid) != 0)
        context.systemTime += static_cast<Steinberg::int64>(std::llround(seconds * 1.0e9));
    if ((context.state & Flags::kTempoValid) == 0 || (context.state & Flags::kProjectTimeMusicValid) == 0)
        return context;
    context.projectTimeMusic += seconds * context.tempo / 60.0;
    if ((context.state & Flags::kBarPositionValid) != 0 && (context.state & Flags::kTimeSigValid) != 0
        && context.timeSigNumerator > 0 && context.timeSigDenominator > 0)
    {
        const double barLength = 4.0 * context.timeSigNumerator / context.timeSigDenominator;
        const double barsOn = std::floor((context.projectTimeMusic - context.barPositionMusic) / barLength);
        if (barsOn > 0.0)
            context.barPositionMusic += barsOn * barLength;
    }
    return context;
}

// Every output channel the host gave, silent for the whole block.
template <typename Sample>
void silence(Vst::ProcessData& data)
{
    for (int32 b = 0; data.outputs != nullptr && b < data.numOutputs; ++b)
    {
        auto& bus = data.outputs[b];
        Sample** const channels = channelsOf<Sample>(bus);
        for (int32 c = 0; channels != nullptr && c < bus.numChannels; ++c)
            if (channels[c] != nullptr)
                std::fill(channels[c], channels[c] + data.numSamples, Sample(0));
        if (bus.numChannels > 0)
            bus.silenceFlags = bus.numChannels >= 64 ? ~uint64 { 0 } : (uint64 { 1 } << bus.numChannels) - 1;
    }
}

template <typename Sample, typename ProcessPart>
tresult processInParts(Vst::ProcessData& data, int32 largest, double sampleRate, ProcessPart& processPart)
{
    if (largest <= 0 || !PartBuses<Sample>::fit(data.inputs, data.numInputs)
        || !PartBuses<Sample>::fit(data.outputs, data.numOutputs))
    {
        silence<Sample>(data);
        return kResultOk;
    }

    // An output channel is silent when every part left it silent.
    std::array<uint64, PartBuses<Sample>::maxBuses> outputSilence;
    outputSilence.fill(~uint64 { 0 });
    const int32 outputs = data.outputs == nullptr ? 0 : data.numOutputs;

    for (int32 from = 0; from < data.numSamples;)
    {
        const int32 length = std::min(largest, data.numSamples - from);
        const Part part { from, from + length, data.numSamples };
        Vst::ProcessData partData = data;
        partData.numSamples = length;

        PartBuses<Sample> inputs(data.inputs, data.numInputs, from);
        PartBuses<Sample> outputBuses(data.outputs, data.numOutputs, from);
        partData.inputs = inputs.get();
        partData.outputs = outputBuses.get();

        // A view of each list the host gave.
        EventWindow inputEvents(data.inputEvents, part);
        EventWindow outputEvents(data.outputEvents, part);
        ParameterWindow inputChanges(data.inputParameterChanges, part);
        partData.inputEvents = data.inputEvents != nullptr ? &inputEvents : nullptr;
        partData.outputEvents = data.outputEvents != nullptr ? &outputEvents : nullptr;
        partData.inputParameterChanges = data.inputParameterChanges != nullptr ? &inputChanges : nullptr;

        Vst::ProcessContext context {};
        if (data.processContext != nullptr)
        {
            context = movedOn(*data.processContext, from, sampleRate);
            partData.processContext = &context;
        }

        const tresult result = processPart(partData);
        if (result != kResultOk)
            return result;

        for (int32 b = 0; b < outputs; ++b)
            outputSilence[static_cast<size_t>(b)] &= partData.outputs[b].silenceFlags;
        from += length;
    }
    for (int32 b = 0; b < outputs; ++b)
        data.outputs[b].silenceFlags = outputSilence[static_cast<size_t>(b)];
    return kResultOk;
}
} // namespace detail

// Calls `processPart` (tresult (ProcessData&)) with `data` when it is no longer than
// `preparedSamples` (the size the client's buffers hold), else once for each part of it, in order.
// `sampleRate` is the set-up's, for a transport that gives none. A part's failure ends the block.
template <typename ProcessPart>
Steinberg::tresult process(Steinberg::Vst::ProcessData& data, Steinberg::int32 preparedSamples,
                           double sampleRate, ProcessPart&& processPart)
{
    if (data.numSamples <= preparedSamples)
        return processPart(data);
    if (data.symbolicSampleSize == Steinberg::Vst::kSample64)
        return detail::processInParts<Steinberg::Vst::Sample64>(data, preparedSamples, sampleRate,
                                                                processPart);
    return detail::processInParts<Steinberg::Vst::Sample32>(data, preparedSamples, sampleRate, processPart);
}
} // namespace OversizedBlocks
