#pragma once

// The host's IHostApplication: its name, and no objects of its own to lend (the component and the
// controller are connected to each other directly, so the plug-in needs no messages).

#include "HostObject.h"

#include <pluginterfaces/vst/ivsthostapplication.h>

class HostApplication : public HostObject<Steinberg::Vst::IHostApplication>
{
public:
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        const char text[] = "ZELKOR SDK test host";
        for (size_t i = 0; i < sizeof(text); ++i)
            name[i] = static_cast<Steinberg::Vst::TChar>(text[i]);
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNotImplemented;
    }
};
