// The framework's "Bypass" switch as a VST3 host sees it. The framework's client adds it (the
// processor has none of its own), keeps it under the ID 'byps' with the bypass flag, and saves it
// in its own trailer after the plug-in's state; the plug-in has no handle on it. A NaN the host
// sends it does not bypass the instrument, and the host's saved project restores a number.

#include "PluginInstance.h"
#include "ReopenedProject.h"
#include "UiLoop.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr PluginInstance::ParamID bypassId = 0x62797073; // 'byps'
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Whether the instrument sounds: a key pressed, blocks until one is loud, or until many are not.
bool sounds(PluginInstance& instance, UiLoop& loop)
{
    instance.takePeak();
    instance.pressKey(48);
    const int from = instance.blocksDone();
    bool loud = false;
    loop.runUntil([&] {
        loud = instance.takePeak() > 0.01f;
        return loud || instance.blocksDone() > from + 40;
    });
    return loud;
}

// Silent for a whole run of blocks (a bypass fades the output out over a few milliseconds first).
bool silent(PluginInstance& instance, UiLoop& loop)
{
    const int from = instance.blocksDone();
    loop.runUntil([&] { return instance.blocksDone() > from + 10; });
    instance.takePeak();
    const int quietFrom = instance.blocksDone();
    loop.runUntil([&] { return instance.blocksDone() > quietFrom + 10; });
    return instance.takePeak() == 0.0f;
}
} // namespace

TEST(SdkHostBypass, TheSwitchKeepsItsIdAndFlagAndANaNNeitherBypassesNorReachesTheProject)
{
    EditRecorder recorder;
    PluginInstance instance(recorder);
    ASSERT_TRUE(instance.made());
    const auto info = instance.infoOf(bypassId);
    ASSERT_TRUE(info.has_value()) << "no parameter 'byps'";
    EXPECT_NE(info->flags & Steinberg::Vst::ParameterInfo::kIsBypass, 0);
    EXPECT_EQ(info->stepCount, 1);
    EXPECT_EQ(info->defaultNormalizedValue, 0.0);

    UiLoop loop;
    instance.startProcessing();
    ASSERT_TRUE(sounds(instance, loop));

    // On: silence, and a project that reopens bypassed.
    instance.sendThroughProcess(bypassId, 1.0);
    EXPECT_TRUE(silent(instance, loop));
    EXPECT_EQ(valueAfterReopening(instance, bypassId), 1.0);

    // NaN through process(): not bypassed; the project reopens with the switch off.
    instance.sendThroughProcess(bypassId, notANumber);
    EXPECT_TRUE(sounds(instance, loop)) << "NaN through process() bypassed the instrument";
    EXPECT_EQ(valueAfterReopening(instance, bypassId), 0.0);

    // NaN through the controller, while bypassed: the same.
    instance.sendThroughProcess(bypassId, 1.0);
    EXPECT_TRUE(silent(instance, loop));
    instance.stopProcessing();
    instance.editController().setParamNormalized(bypassId, notANumber);
    instance.startProcessing();
    EXPECT_TRUE(sounds(instance, loop)) << "NaN through the controller left the instrument bypassed";
    EXPECT_EQ(valueAfterReopening(instance, bypassId), 0.0);
    instance.stopProcessing();
}
