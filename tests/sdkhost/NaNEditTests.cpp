// A host's NaN is announced back by both routes a host may listen to: the blocks' output
// parameter changes, and edits (beginEdit, performEdit, endEdit) on the host's UI thread once a
// view has given the plug-in that thread's run loop. A host that keeps its own copy of each value
// and hands the output changes to the controller alone (as JUCE's hosting does) learns the stored
// number only from the edit, so the edit still comes when the blocks have announced it already.

#include "PluginInstance.h"
#include "UiLoop.h"

#include "support/XlibAtRunTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The kinds of the calls the recorder holds for one parameter, in order.
std::vector<EditRecorder::Kind> callsFor(const EditRecorder& recorder, PluginInstance::ParamID id)
{
    std::vector<EditRecorder::Kind> kinds;
    for (const auto& call : recorder.calls())
        if (call.id == id && call.kind != EditRecorder::Kind::restartComponent)
            kinds.push_back(call.kind);
    return kinds;
}
} // namespace

TEST(SdkHostNaNFollowUp, ANaNTheBlocksAnnouncedIsEditedOnTheUiThreadOnceAViewIsOpen)
{
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    const auto uiThread = std::this_thread::get_id();
    UiLoop loop;
    EditRecorder recorder;
    PluginInstance instance { recorder };
    ASSERT_TRUE(instance.made());
    const auto swing = PluginInstance::idOf("swing");
    const double swingDefault = instance.infoOf(swing)->defaultNormalizedValue;

    // Blocks, no view: the output changes alone tell the host of the default.
    instance.startProcessing();
    instance.sendThroughProcess(swing, notANumber);
    std::vector<std::pair<PluginInstance::ParamID, double>> outputs;
    ASSERT_TRUE(loop.runUntil([&] {
        for (const auto& change : instance.forwardOutputChanges())
            outputs.push_back(change);
        return std::any_of(outputs.begin(), outputs.end(), [&](const auto& change) {
            return change.first == swing && change.second == swingDefault;
        });
    })) << "no block announced the default";
    instance.stopProcessing();
    EXPECT_TRUE(callsFor(recorder, swing).empty()) << "no edit without a view";

    // A view gives the plug-in the host's run loop: the default comes again, as one edit.
    ASSERT_TRUE(instance.openView(loop, x));
    double edited = 0.0;
    ASSERT_TRUE(loop.runUntil([&] { return recorder.lastEdit(swing, edited); })) << "no edit came";
    EXPECT_EQ(edited, swingDefault);
    EXPECT_EQ(callsFor(recorder, swing), (std::vector<EditRecorder::Kind> { EditRecorder::Kind::beginEdit,
                                                                            EditRecorder::Kind::performEdit,
                                                                            EditRecorder::Kind::endEdit }));
    EXPECT_EQ(instance.editController().getParamNormalized(swing), swingDefault);
    const auto off = recorder.callsOffThread(uiThread);
    EXPECT_TRUE(off.empty()) << off.size() << " calls to the host came off its UI thread";

    // Announced once: the window's later ticks (ten of them here) have nothing more to tell.
    loop.runUntil([] { return false; }, std::chrono::milliseconds(330));
    EXPECT_EQ(callsFor(recorder, swing).size(), 3u);
    instance.closeView();
}
