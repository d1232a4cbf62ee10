#pragma once

// The host's IComponentHandler for one instance: records every call the plug-in makes, with the
// thread it came on, and can take its time over performEdit as a host that writes automation or
// updates a busy window does. Any thread may call it; the test reads what it recorded.

#include "HostObject.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class EditRecorder : public HostObject<Steinberg::Vst::IComponentHandler>
{
public:
    enum class Kind
    {
        beginEdit,
        performEdit,
        endEdit,
        restartComponent
    };

    struct Call
    {
        Kind kind;
        Steinberg::Vst::ParamID id;
        double value;
        std::thread::id thread;
    };

    explicit EditRecorder(std::chrono::microseconds slowness = {})
        : performEditTakes(slowness)
    {
    }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        return record({ Kind::beginEdit, id, 0.0, std::this_thread::get_id() });
    }

    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override
    {
        record({ Kind::performEdit, id, value, std::this_thread::get_id() });
        if (performEditTakes.count() > 0)
            std::this_thread::sleep_for(performEditTakes);
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        return record({ Kind::endEdit, id, 0.0, std::this_thread::get_id() });
    }

    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        return record({ Kind::restartComponent, 0, static_cast<double>(flags), std::this_thread::get_id() });
    }

    std::vector<Call> calls() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return recorded;
    }

    // The calls that came on another thread than `uiThread`.
    std::vector<Call> callsOffThread(std::thread::id uiThread) const
    {
        std::vector<Call> off;
        for (const auto& call : calls())
            if (call.thread != uiThread)
                off.push_back(call);
        return off;
    }

    // The last value performEdit brought for `id`, if any.
    bool lastEdit(Steinberg::Vst::ParamID id, double& value) const
    {
        bool found = false;
        for (const auto& call : calls())
            if (call.kind == Kind::performEdit && call.id == id)
            {
                value = call.value;
                found = true;
            }
        return found;
    }

private:
    Steinberg::tresult record(const Call& call)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        recorded.push_back(call);
        return Steinberg::kResultOk;
    }

    const std::chrono::microseconds performEditTakes;
    mutable std::mutex mutex;
    std::vector<Call> recorded;
};
