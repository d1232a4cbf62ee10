// Which thread the plug-in calls the host on. A host's NaN, sent through the controller and through
// process(), leaves the parameter at its default at once; the host hears of the default only on
// its UI thread (performEdit, once a view has attached the host's run loop) or in a block's output
// parameter changes, never from the framework's own message thread, which runs meanwhile.

#include "HostWaits.h"
#include "PluginInstance.h"

#include "support/XlibAtRunTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Whether the host has heard of `value` for `id`: as an output change of a block (forwarded to the
// controller as hosts do) or as a performEdit.
bool heard(const std::vector<std::pair<PluginInstance::ParamID, double>>& outputs,
           const EditRecorder& recorder, PluginInstance::ParamID id, double value)
{
    for (const auto& [changed, changedTo] : outputs)
        if (changed == id && changedTo == value)
            return true;
    double edited = 0.0;
    return recorder.lastEdit(id, edited) && edited == value;
}

void expectAllOnThread(const EditRecorder& recorder, std::thread::id uiThread)
{
    const auto off = recorder.callsOffThread(uiThread);
    EXPECT_TRUE(off.empty()) << off.size() << " of " << recorder.calls().size()
                             << " calls to the host came off its UI thread";
}
} // namespace

TEST(SdkHostPerformEdit, WithoutAWindowTheHostHearsOfTheStoredDefaultsOnlyInItsBlocks)
{
    const auto uiThread = std::this_thread::get_id();
    EditRecorder recorder;
    PluginInstance instance(recorder);
    ASSERT_TRUE(instance.made());
    auto& controller = instance.editController();
    const auto volume = PluginInstance::idOf("volume");
    const auto tune = PluginInstance::idOf("tune");
    ASSERT_TRUE(instance.infoOf(volume) && instance.infoOf(tune));
    const double volumeDefault = instance.infoOf(volume)->defaultNormalizedValue;
    const double tuneDefault = instance.infoOf(tune)->defaultNormalizedValue;

    // Through the controller, with no block running: the controller keeps what the host sent.
    // The framework's message thread runs meanwhile; telling the host from there took it a tick
    // of a timer. Something that must not happen needs a span to watch: five such ticks.
    controller.setParamNormalized(volume, notANumber);
    UiLoop loop;
    EXPECT_FALSE(
        loop.runUntil([&recorder] { return !recorder.calls().empty(); }, std::chrono::milliseconds(500)))
        << "the plug-in called the host with no view and no block";
    EXPECT_TRUE(std::isnan(controller.getParamNormalized(volume)));

    // Blocks: the default stored for the controller's NaN, and for one sent through process(),
    // reach the host as output changes, and through it the controller.
    instance.startProcessing();
    instance.sendThroughProcess(tune, notANumber);
    std::vector<std::pair<PluginInstance::ParamID, double>> outputs;
    ASSERT_TRUE(HostWaits::runUntil(loop, [&] {
        for (const auto& change : instance.forwardOutputChanges())
            outputs.push_back(change);
        return heard(outputs, recorder, volume, volumeDefault) && heard(outputs, recorder, tune, tuneDefault);
    })) << "the host never heard of the defaults";
    instance.stopProcessing();
    EXPECT_EQ(controller.getParamNormalized(volume), volumeDefault);
    EXPECT_EQ(controller.getParamNormalized(tune), tuneDefault);

    double unused = 0.0;
    EXPECT_FALSE(recorder.lastEdit(volume, unused) || recorder.lastEdit(tune, unused));
    expectAllOnThread(recorder, uiThread);
}

// On a first start the window applies the first factory preset, which the host hears of through
// performEdit as well.
TEST(SdkHostPerformEdit, WithAWindowEveryCallArrivesOnTheHostsUiThread)
{
    const auto uiThread = std::this_thread::get_id();
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    UiLoop loop;
    EditRecorder recorder;
    PluginInstance instance(recorder);
    ASSERT_TRUE(instance.made());
    auto& controller = instance.editController();
    const auto volume = PluginInstance::idOf("volume");
    const auto tune = PluginInstance::idOf("tune");
    const double volumeDefault = instance.infoOf(volume)->defaultNormalizedValue;
    const double tuneDefault = instance.infoOf(tune)->defaultNormalizedValue;

    ASSERT_TRUE(instance.openView(loop, x));

    // Through the controller, no block running: the window tells the host on its UI thread.
    controller.setParamNormalized(volume, notANumber);
    ASSERT_TRUE(HostWaits::runUntil(loop, [&] { return heard({}, recorder, volume, volumeDefault); }))
        << "the host never heard of the volume's default";
    EXPECT_EQ(controller.getParamNormalized(volume), volumeDefault);

    // Through process(), with the window open: the block or the window tells the host.
    instance.startProcessing();
    instance.sendThroughProcess(tune, notANumber);
    std::vector<std::pair<PluginInstance::ParamID, double>> outputs;
    ASSERT_TRUE(HostWaits::runUntil(loop, [&] {
        for (const auto& change : instance.forwardOutputChanges())
            outputs.push_back(change);
        return heard(outputs, recorder, tune, tuneDefault);
    })) << "the host never heard of the tune's default";
    instance.stopProcessing();
    instance.closeView();

    expectAllOnThread(recorder, uiThread);
}
