#pragma once

// The host's project of an instance: the component's state, loaded into a new instance of the
// bundle main() loaded, on both sides, as a host reopens a project.

#include "MemoryStream.h"
#include "PluginInstance.h"

#include <gtest/gtest.h>

// What the reopened instance's controller reads for the parameter.
inline double valueAfterReopening(PluginInstance& instance, PluginInstance::ParamID id)
{
    MemoryStream project;
    EXPECT_EQ(instance.audioComponent().getState(&project), Steinberg::kResultOk);
    EditRecorder recorder;
    PluginInstance reopened(recorder);
    project.rewind();
    reopened.audioComponent().setState(&project);
    project.rewind();
    reopened.editController().setComponentState(&project);
    return reopened.editController().getParamNormalized(id);
}
