#pragma once

// The parameter changes of one block, as a host hands them to process() (the host's automation)
// and as the plug-in fills them in return (its output parameter changes): one queue per
// parameter, each a list of points. Used on the thread that runs the block.

#include "HostObject.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <memory>
#include <utility>
#include <vector>

class ParamValueQueue : public HostObject<Steinberg::Vst::IParamValueQueue>
{
public:
    explicit ParamValueQueue(Steinberg::Vst::ParamID id)
        : parameter(id)
    {
    }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return parameter; }
    Steinberg::int32 PLUGIN_API getPointCount() override
    {
        return static_cast<Steinberg::int32>(points.size());
    }

    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return Steinberg::kInvalidArgument;
        sampleOffset = points[static_cast<size_t>(index)].first;
        value = points[static_cast<size_t>(index)].second;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override
    {
        index = getPointCount();
        points.emplace_back(sampleOffset, value);
        return Steinberg::kResultTrue;
    }

    // The value the block ends with.
    double lastValue() const { return points.empty() ? 0.0 : points.back().second; }

private:
    const Steinberg::Vst::ParamID parameter;
    std::vector<std::pair<Steinberg::int32, double>> points;
};

class ParameterChanges : public HostObject<Steinberg::Vst::IParameterChanges>
{
public:
    Steinberg::int32 PLUGIN_API getParameterCount() override
    {
        return static_cast<Steinberg::int32>(queues.size());
    }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        if (index < 0 || index >= getParameterCount())
            return nullptr;
        return queues[static_cast<size_t>(index)].get();
    }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override
    {
        for (size_t i = 0; i < queues.size(); ++i)
            if (queues[i]->getParameterId() == id)
            {
                index = static_cast<Steinberg::int32>(i);
                return queues[i].get();
            }
        index = getParameterCount();
        queues.push_back(std::make_unique<ParamValueQueue>(id));
        return queues.back().get();
    }

    // One point at the block's start.
    void add(Steinberg::Vst::ParamID id, double value)
    {
        Steinberg::int32 unused = 0;
        addParameterData(id, unused)->addPoint(0, value, unused);
    }

    // Each parameter with the value the block ends with.
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> lastValues() const
    {
        std::vector<std::pair<Steinberg::Vst::ParamID, double>> values;
        for (const auto& queue : queues)
            values.emplace_back(queue->getParameterId(), queue->lastValue());
        return values;
    }

private:
    std::vector<std::unique_ptr<ParamValueQueue>> queues;
};
