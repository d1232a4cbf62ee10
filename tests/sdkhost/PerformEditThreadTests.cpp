// Which thread the plug-in calls the host on. A host's NaN, sent through the controller and through
// process(), leaves the parameter at its default at once; the host hears of the default only on
// its UI thread (performEdit, once a view has attached the host's run loop) or in a block's output
// parameter changes, never from the framework's own message thread, which runs meanwhile.

#include "PluginInstance.h"
#include "UiLoop.h"

#include "support/XlibAtRunTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// One instance and two of its parameters, to send NaN to through the controller and through
// process(); the host's UI thread is the test's.
class SdkHostPerformEdit : public ::testing::Test
{
protected:
    // Whether the host has heard of the default for `id`: as an output change of a block
    // (forwarded to the controller as hosts do) or as a performEdit.
    bool hostHeardDefault(PluginInstance::ParamID id)
    {
        for (const auto& change : instance.forwardOutputChanges())
            outputs.push_back(change);
        const double value = defaultOf(id);
        for (const auto& [changed, changedTo] : outputs)
            if (changed == id && changedTo == value)
                return true;
        double edited = 0.0;
        return recorder.lastEdit(id, edited) && edited == value;
    }

    double defaultOf(PluginInstance::ParamID id) const { return instance.infoOf(id)->defaultNormalizedValue; }

    void expectAllOnTheUiThread() const
    {
        const auto off = recorder.callsOffThread(uiThread);
        EXPECT_TRUE(off.empty()) << off.size() << " of " << recorder.calls().size()
                                 << " calls to the host came off its UI thread";
    }

    const std::thread::id uiThread = std::this_thread::get_id();
    const XlibAtRunTime x;
    UiLoop loop;
    EditRecorder recorder;
    PluginInstance instance { recorder };
    Steinberg::Vst::IEditController& controller = instance.editController();
    const PluginInstance::ParamID volume = PluginInstance::idOf("volume");
    const PluginInstance::ParamID tune = PluginInstance::idOf("tune");
    std::vector<std::pair<PluginInstance::ParamID, double>> outputs;
};
} // namespace

TEST_F(SdkHostPerformEdit, WithoutAWindowTheHostHearsOfTheStoredDefaultsOnlyInItsBlocks)
{
    ASSERT_TRUE(instance.made());
    ASSERT_TRUE(instance.infoOf(volume) && instance.infoOf(tune));

    // Through the controller, with no block running: the controller keeps what the host sent.
    // The framework's message thread runs meanwhile; telling the host from there took it a tick
    // of a timer. Something that must not happen needs a span to watch: five such ticks.
    controller.setParamNormalized(volume, notANumber);
    EXPECT_FALSE(loop.runUntil([this] { return !recorder.calls().empty(); }, std::chrono::milliseconds(500)))
        << "the plug-in called the host with no view and no block";
    EXPECT_TRUE(std::isnan(controller.getParamNormalized(volume)));

    // Blocks: the default stored for the controller's NaN, and for one sent through process(),
    // reach the host as output changes, and through it the controller.
    instance.startProcessing();
    instance.sendThroughProcess(tune, notANumber);
    ASSERT_TRUE(loop.runUntil([this] { return hostHeardDefault(volume) && hostHeardDefault(tune); }))
        << "the host never heard of the defaults";
    instance.stopProcessing();
    EXPECT_EQ(controller.getParamNormalized(volume), defaultOf(volume));
    EXPECT_EQ(controller.getParamNormalized(tune), defaultOf(tune));

    double unused = 0.0;
    EXPECT_FALSE(recorder.lastEdit(volume, unused) || recorder.lastEdit(tune, unused));
    expectAllOnTheUiThread();
}

// On a first start the window applies the first factory preset, which the host hears of through
// performEdit as well.
TEST_F(SdkHostPerformEdit, WithAWindowEveryCallArrivesOnTheHostsUiThread)
{
    ASSERT_TRUE(x.connected());
    ASSERT_TRUE(instance.made());
    ASSERT_TRUE(instance.openView(loop, x));

    // Through the controller, no block running: the window tells the host on its UI thread.
    controller.setParamNormalized(volume, notANumber);
    ASSERT_TRUE(loop.runUntil([this] { return hostHeardDefault(volume); }))
        << "the host never heard of the volume's default";
    double edited = 0.0;
    EXPECT_TRUE(recorder.lastEdit(volume, edited));
    EXPECT_EQ(controller.getParamNormalized(volume), defaultOf(volume));

    // Through process(), with the window open: the block or the window tells the host.
    instance.startProcessing();
    instance.sendThroughProcess(tune, notANumber);
    ASSERT_TRUE(loop.runUntil([this] { return hostHeardDefault(tune); }))
        << "the host never heard of the tune's default";
    instance.stopProcessing();
    instance.closeView();

    expectAllOnTheUiThread();
}
