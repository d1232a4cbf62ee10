// Routing by dragging a source tab: the drag's description and the drop, first as functions,
// then as one real gesture through the framework's drag and drop, from a tab of the panel to a
// drop target.

#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "support/ProcessorHelpers.h"
#include "support/SyntheticMouse.h"
#include "ui/controls/ModSourceDrag.h"
#include "ui/controls/ModSourcePanel.h"

#include <gtest/gtest.h>

namespace
{
using testing_support::routingsOf;

// Compares in order and with exact float equality, so two routing lists match only with the same
// order and identical depths.
bool sameRoutings(const std::vector<ModRouting>& actual, const std::vector<ModRouting>& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i].source != expected[i].source || actual[i].targetId != expected[i].targetId
            || actual[i].depth != expected[i].depth)
            return false;
    return true;
}

TEST(ModSourceDrag, DescriptionNamesTheSourceAndReadsBack)
{
    // Each of the four sources round-trips through its "MOD:n" description.
    for (int source = 0; source < 4; ++source)
    {
        const auto description = ModSourceDrag::descriptionFor(source);
        EXPECT_EQ(description.toString(), "MOD:" + juce::String(source));
        EXPECT_TRUE(ModSourceDrag::isModSource(description));
        EXPECT_EQ(ModSourceDrag::sourceIndexOf(description), source);
    }
}

TEST(ModSourceDrag, OnlyTheExactPrefixCarriesASource)
{
    // The prefix is case-sensitive and must start the text; "MOD:" with nothing after still counts
    // as a source drag.
    const std::pair<const char*, bool> cases[] = {
        { "MOD:1", true }, { "MOD:", true },    { "mod:1", false },
        { "MOD1", false }, { " MOD:1", false }, { "", false },
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(ModSourceDrag::isModSource(juce::var(text)), accepted) << text;
    // With no digits the index is 0; a space and a sign are skipped and trailing text is ignored,
    // so " +3z" gives 3.
    EXPECT_EQ(ModSourceDrag::sourceIndexOf(juce::var("MOD:x")), 0);
    EXPECT_EQ(ModSourceDrag::sourceIndexOf(juce::var("MOD: +3z")), 3);
}

TEST(ModSourceDrag, DropTogglesOnlyThatSourcesRoutingToThatParameter)
{
    QuarvoAudioProcessor processor;
    auto& matrix = processor.modMatrix;
    // Routing each source to the empty target first leaves the list holding only what the toggles
    // below add.
    matrix.setSingleRouting(0, {}, 0.0f);
    matrix.setSingleRouting(1, {}, 0.0f);
    matrix.setSingleRouting(2, {}, 0.0f);
    matrix.setSingleRouting(3, {}, 0.0f);
    matrix.toggleRouting(0, ParamIDs::filterACutoff, 0.5f);
    matrix.toggleRouting(2, ParamIDs::decay, 0.5f);

    // A drop of a source not yet on decay appends a routing at the default depth 0.3, not the 0.5
    // the toggles used, and the other routings keep their order.
    ModSourceDrag::dropOnParameter(matrix, ModSourceDrag::descriptionFor(0), ParamIDs::decay);
    EXPECT_TRUE(sameRoutings(routingsOf(processor), { { 0, ParamIDs::filterACutoff, 0.5f },
                                                      { 2, ParamIDs::decay, 0.5f },
                                                      { 0, ParamIDs::decay, 0.3f } }));

    // A second drop of the same source on the same parameter removes that routing, and so does the
    // drop of source 2.
    ModSourceDrag::dropOnParameter(matrix, ModSourceDrag::descriptionFor(0), ParamIDs::decay);
    ModSourceDrag::dropOnParameter(matrix, ModSourceDrag::descriptionFor(2), ParamIDs::decay);
    EXPECT_TRUE(sameRoutings(routingsOf(processor), { { 0, ParamIDs::filterACutoff, 0.5f } }));

    // A description that fails the prefix test changes nothing.
    ModSourceDrag::dropOnParameter(matrix, juce::var("mod:1"), ParamIDs::decay);
    EXPECT_EQ(routingsOf(processor).size(), 1u);
}

// Receives source drags the way a modulatable knob does.
class RoutingDropTarget : public juce::Component, public juce::DragAndDropTarget
{
public:
    RoutingDropTarget(QuarvoAudioProcessor& p, juce::String id)
        : processor(p),
          paramId(std::move(id))
    {
    }

    bool isInterestedInDragSource(const SourceDetails& details) override
    {
        return ModSourceDrag::isModSource(details.description);
    }

    void itemDropped(const SourceDetails& details) override
    {
        ModSourceDrag::dropOnParameter(processor.modMatrix, details.description, paramId);
    }

private:
    QuarvoAudioProcessor& processor;
    juce::String paramId;
};

// The container is an ancestor of both the panel and the knob, so the framework can carry a drag
// between them; the knob sits at (300, 220) to (400, 320), below the 208-pixel panel.
class DragWindow : public juce::Component, public juce::DragAndDropContainer
{
public:
    explicit DragWindow(QuarvoAudioProcessor& processor)
        : panel(processor),
          knob(processor, ParamIDs::filterACutoff)
    {
        addAndMakeVisible(panel);
        addAndMakeVisible(knob);
        setBounds(0, 0, 1070, 330);
        panel.setBounds(0, 0, 1070, 208);
        knob.setBounds(300, 220, 100, 100);
    }

    ModSourcePanel panel;
    RoutingDropTarget knob;
};

TEST(ModSourceDrag, DraggingATabOntoATargetRoutesThatSource)
{
    QuarvoAudioProcessor processor;
    for (int source = 0; source < 4; ++source)
        processor.modMatrix.setSingleRouting(source, {}, 0.0f);

    DragWindow window(processor);
    DesktopMouse mouse(window);

    // The centres follow the panel's 245-wide tabs at x 10, 259, 508 and 757 (10 + 122.5 = 132.5),
    // at y 8 with height 24 (8 + 12 = 20).
    const juce::Point<float> tabCentres[] = {
        { 132.5f, 20.0f }, { 381.5f, 20.0f }, { 630.5f, 20.0f }, { 879.5f, 20.0f }
    };
    for (int source = 0; source < 4; ++source)
    {
        const auto start = tabCentres[source];
        mouse.press(window, start);
        mouse.moveTo(window, start + juce::Point<float>(3.0f, 0.0f));
        EXPECT_FALSE(window.isDragAndDropActive()) << "a 3-pixel move starts nothing, tab " << source;

        // The drag starts once the mouse has moved 4 pixels, so the threshold lies between 3 and
        // 4.
        mouse.moveTo(window, start + juce::Point<float>(4.0f, 0.0f));
        ASSERT_TRUE(window.isDragAndDropActive()) << "tab " << source;
        EXPECT_EQ(window.getCurrentDragDescription().toString(), "MOD:" + juce::String(source));

        // (350, 270) lies inside the knob, so the drop routes the tab's source to filterACutoff.
        mouse.moveTo(window, { 350.0f, 270.0f });
        mouse.release(window, { 350.0f, 270.0f });
        // Waiting for the drag to end before the next press keeps each tab's gesture separate.
        DesktopMouse::waitForDragToEnd(window);
        EXPECT_FALSE(window.isDragAndDropActive());
    }

    // Every source ends on the cutoff at the default depth 0.3, in the order the tabs were
    // dropped.
    EXPECT_TRUE(sameRoutings(routingsOf(processor), { { 0, ParamIDs::filterACutoff, 0.3f },
                                                      { 1, ParamIDs::filterACutoff, 0.3f },
                                                      { 2, ParamIDs::filterACutoff, 0.3f },
                                                      { 3, ParamIDs::filterACutoff, 0.3f } }));
}
} // namespace
