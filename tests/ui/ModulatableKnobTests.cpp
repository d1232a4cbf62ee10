/*
 * Exercises ModulatableKnob on a RenderFixture processor, with most knobs held in a WidgetHost.
 * The tests cover how drops toggle routings, the drag-hover ring, the routing menu, the dial and
 * arc geometry, painting, and the parameter attachment under automation from another thread. They
 * also cover tooltips. The routing menu is read through its item iterator, and its items are acted
 * on by calling their actions, so no menu opens on screen. pairsOf, readMenu and choose are the
 * helpers for this, and a ModSourceDrag test pins down how the description's number is parsed.
 */
#include "TestImages.h"
#include "WidgetFixture.h"
#include "support/MessageLoop.h"

#include "core/ModRouteTargets.h"
#include "core/ParamIDs.h"
#include "support/ProcessorHelpers.h"
#include "support/RenderFixture.h"
#include "support/TimerRounds.h"
#include "ui/controls/ModSourceDrag.h"
#include "ui/controls/ModulatableKnob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using testing_support::routingsOf;
using testing_support::setRoutings;

namespace
{
using Pairs = std::vector<std::pair<int, juce::String>>;

// Keeps only source and target, so routing lists compare without their float depths.
Pairs pairsOf(const std::vector<ModRouting>& routings)
{
    Pairs pairs;
    for (const auto& r : routings)
        pairs.emplace_back(r.source, r.targetId);
    return pairs;
}

// One routing's sub-menu as the user reads it; `menu` points into the PopupMenu it was read
// from, which must outlive the view.
struct SubMenuView
{
    juce::String title;
    juce::StringArray items; // "-" for a separator
    juce::StringArray ticked;
    const juce::PopupMenu* menu = nullptr;
};

// Reads a routing menu as its sub-menus in order; each top-level item is expected to be an enabled
// sub-menu, and one that is not is reported and left out.
std::vector<SubMenuView> readMenu(const juce::PopupMenu& menu)
{
    std::vector<SubMenuView> views;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_NE(item.subMenu, nullptr) << "top-level item " << item.text;
        EXPECT_TRUE(item.isEnabled);
        if (item.subMenu == nullptr)
            continue;
        // The view keeps a raw pointer to a sub-menu owned by `menu`, so tests keep each PopupMenu
        // in a named variable while they choose from its views.
        SubMenuView view { item.text, {}, {}, item.subMenu.get() };
        for (juce::PopupMenu::MenuItemIterator sub(*item.subMenu); sub.next();)
        {
            const auto& entry = sub.getItem();
            view.items.add(entry.isSeparator ? juce::String("-") : entry.text);
            if (entry.isTicked)
                view.ticked.add(entry.text);
        }
        views.push_back(view);
    }
    return views;
}

// Chooses the item with this text, as a click in the open menu would.
void choose(const SubMenuView& view, const juce::String& text)
{
    // Runs the item's action directly; the ASSERT, inside a void function, returns early on an
    // item without an action.
    for (juce::PopupMenu::MenuItemIterator it(*view.menu); it.next();)
        if (it.getItem().text == text)
        {
            ASSERT_TRUE(it.getItem().action);
            it.getItem().action();
            return;
        }
    FAIL() << "no item " << text;
}

class KnobTest : public ::testing::Test
{
protected:
    ModulatableKnob& makeKnob(const juce::String& paramId)
    {
        // Every knob gets the same bounds inside the host, the label "Knob" and a default colour.
        return host.hold(std::make_unique<ModulatableKnob>(fixture.proc(), paramId, "Knob", juce::Colour()),
                         { 10, 10, 80, 100 });
    }

    RenderFixture fixture;
    WidgetHost host;
};
} // namespace

// What a knob does with the description's number: a sign is kept, anything after the digits
// is ignored, and a number past the int range saturates instead of wrapping.
TEST(ModSourceDrag, SourceIndexIsTheDecimalPrefixAfterTheColon)
{
    // Leading spaces and a sign are read, "1.9" stops at the dot to give 1, "x1" gives 0, and
    // eleven nines saturate at the int limits, 2147483647 and -2147483648.
    const std::pair<const char*, int> cases[] {
        { "MOD:0", 0 },
        { "MOD:3", 3 },
        { "MOD:12abc", 12 },
        { "MOD:  2", 2 },
        { "MOD:+1", 1 },
        { "MOD:-2", -2 },
        { "MOD:", 0 },
        { "MOD:x1", 0 },
        { "MOD:7", 7 },
        { "MOD:1.9", 1 },
        { "MOD:99999999999", 2147483647 },
        { "MOD:-99999999999", -2147483647 - 1 },
    };
    for (const auto& [text, index] : cases)
        EXPECT_EQ(ModSourceDrag::sourceIndexOf(juce::var(text)), index) << text;
}

TEST_F(KnobTest, DropTogglesExactlyThatSourceOnThisParameter)
{
    auto& decay = makeKnob(ParamIDs::decay);
    auto& cutoff = makeKnob(ParamIDs::filterACutoff);
    setRoutings(fixture.proc(), { { 0, "filterACutoff", 0.5f }, { 1, "decay", -0.2f } });

    // The new routing is appended at the default depth 0.3, after the ones already there.
    decay.handleDrop("MOD:0");
    EXPECT_EQ(pairsOf(routingsOf(fixture.proc())),
              (Pairs { { 0, "filterACutoff" }, { 1, "decay" }, { 0, "decay" } }));
    EXPECT_FLOAT_EQ(routingsOf(fixture.proc()).back().depth, 0.3f);

    // The cutoff knob removes only source 0's routing to the cutoff, leaving source 0 on decay.
    cutoff.handleDrop("MOD:0");
    EXPECT_EQ(pairsOf(routingsOf(fixture.proc())), (Pairs { { 1, "decay" }, { 0, "decay" } }));

    decay.handleDrop("MOD:0");
    EXPECT_EQ(pairsOf(routingsOf(fixture.proc())), (Pairs { { 1, "decay" } }));

    // A description without a number routes source 0; an out-of-range index is kept as given.
    decay.handleDrop("MOD:");
    decay.handleDrop("MOD:9");
    EXPECT_EQ(pairsOf(routingsOf(fixture.proc())),
              (Pairs { { 1, "decay" }, { 0, "decay" }, { 9, "decay" } }));
}

TEST_F(KnobTest, HoverRingFollowsOnlyModulationDrags)
{
    auto& knob = makeKnob(ParamIDs::tune);
    // Only the exact upper-case prefix counts as a modulation drag.
    const juce::DragAndDropTarget::SourceDetails modDrag(juce::var("MOD:1"), nullptr, {});
    const juce::DragAndDropTarget::SourceDetails otherDrag(juce::var("mod:1"), nullptr, {});

    EXPECT_FALSE(knob.isInterestedInDragSource(otherDrag));
    ASSERT_TRUE(knob.isInterestedInDragSource(modDrag));
    knob.itemDragEnter(modDrag);
    EXPECT_TRUE(knob.isDragHovering());
    knob.itemDragExit(modDrag);
    EXPECT_FALSE(knob.isDragHovering());

    knob.itemDragEnter(modDrag);
    // A drop clears the hover ring as well as routing source 1 to tune.
    knob.itemDropped(modDrag);
    EXPECT_FALSE(knob.isDragHovering());
    EXPECT_EQ(pairsOf(routingsOf(fixture.proc())), (Pairs { { 1, "tune" } }));
}

TEST_F(KnobTest, MenuListsEachRoutingWithItsDepthOptions)
{
    auto& knob = makeKnob(ParamIDs::decay);
    EXPECT_EQ(knob.buildRoutingMenu().getNumItems(), 0);

    // Four of these five routings target decay; the one to tune must not appear, and the other
    // four keep their list order in the menu.
    setRoutings(fixture.proc(), { { 0, "decay", 0.3005f },
                                  { 0, "tune", 1.0f },
                                  { 3, "decay", -0.6f },
                                  { 2, "decay", 0.302f },
                                  { 7, "decay", 1.0f } });
    const auto menu = readMenu(knob.buildRoutingMenu());
    ASSERT_EQ(menu.size(), 4u);

    const juce::StringArray items { "+1.0", "+0.6", "+0.3", "-0.3", "-0.6", "-1.0", "-", "Remove" };
    // Titles show the depth to two decimals with a sign only when negative, so 0.3005 reads
    // "0.30"; an item is ticked only within a margin that 0.3005 meets and 0.302 does not.
    const std::tuple<const char*, juce::StringArray> expected[] {
        { "LFO 1 (depth 0.30)", { "+0.3" } },
        { "Env 2 (depth -0.60)", { "-0.6" } },
        { "Env 1 (depth 0.30)", {} },         // 0.302 is not close enough to tick +0.3
        { "Env 2 (depth 1.00)", { "+1.0" } }, // source 7 is named as the last source
    };
    for (size_t i = 0; i < menu.size(); ++i)
    {
        EXPECT_EQ(menu[i].title, std::get<0>(expected[i]));
        // Every routing offers the same six depths, a separator and Remove.
        EXPECT_EQ(menu[i].items, items) << menu[i].title;
        EXPECT_EQ(menu[i].ticked, std::get<1>(expected[i])) << menu[i].title;
    }
}

TEST_F(KnobTest, MenuReweightsAndRemovesWithoutTouchingTheRouteParameters)
{
    auto& knob = makeKnob(ParamIDs::decay);
    // setRoutings puts a volume routing before the one fixture.route made, so the decay knob's
    // menu must pick out its single routing from the list.
    fixture.route(1, "decay", 0.45f);
    setRoutings(fixture.proc(), { { 1, "volume", 0.2f }, routingsOf(fixture.proc()).front() });

    const auto firstMenu = knob.buildRoutingMenu();
    const auto first = readMenu(firstMenu);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].title, "LFO 2 (depth 0.45)");
    // 0.45 is none of the six depths, so nothing is ticked.
    EXPECT_TRUE(first[0].ticked.isEmpty());

    // The chosen depth shows in the title and the tick of the next menu built.
    choose(first[0], "-0.6");
    const auto secondMenu = knob.buildRoutingMenu();
    const auto second = readMenu(secondMenu);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].title, "LFO 2 (depth -0.60)");
    EXPECT_EQ(second[0].ticked, juce::StringArray { "-0.6" });
    // The route parameter fixture.route wrote still reads 0.45: the menu changes the matrix, not
    // the parameters.
    EXPECT_FLOAT_EQ(fixture.param(ParamIdBuilder::modRouteDepth(1)), 0.45f);

    choose(second[0], "Remove");
    EXPECT_EQ(pairsOf(routingsOf(fixture.proc())), (Pairs { { 1, "volume" } }));
    EXPECT_EQ(knob.buildRoutingMenu().getNumItems(), 0);
    // After Remove, the route target parameter still names decay.
    EXPECT_EQ(fixture.param(ParamIdBuilder::modRouteTarget(1)),
              static_cast<float>(modRouteTargetIndex("decay")));

    // An item of a menu opened before the routing went does nothing.
    choose(first[0], "+1.0");
    EXPECT_EQ(pairsOf(routingsOf(fixture.proc())), (Pairs { { 1, "volume" } }));
}

TEST_F(KnobTest, MenuActionsOutliveTheKnobHarmlessly)
{
    // This knob is not held by the host, so reset() destroys it while its menu lives on.
    auto knob = std::make_unique<ModulatableKnob>(fixture.proc(), ParamIDs::tune, "Tune", juce::Colour());
    setRoutings(fixture.proc(), { { 2, "tune", 0.3f } });
    const auto menu = knob->buildRoutingMenu();
    const auto view = readMenu(menu);
    ASSERT_EQ(view.size(), 1u);

    knob.reset();
    choose(view[0], "-1.0");
    choose(view[0], "Remove");
    // Neither a depth nor Remove from the destroyed knob's menu changes the routing.
    ASSERT_EQ(routingsOf(fixture.proc()).size(), 1u);
    EXPECT_FLOAT_EQ(routingsOf(fixture.proc())[0].depth, 0.3f);
}

TEST_F(KnobTest, ArcsSpanTheDepthAroundTheValueAndDotsFollowTheSource)
{
    auto& knob = makeKnob(ParamIDs::volume);
    const auto dial = knob.getDial();
    ASSERT_GT(dial.radius, 12.0f);
    // The dial sweeps 1.6π and starts at 1.2π, so the volume's default proportion of 0.8 puts the
    // value at 1.2π + 1.28π = 2.48π.
    EXPECT_NEAR(dial.span, 1.6f * juce::MathConstants<float>::pi, 1e-5f);
    const float proportion =
        static_cast<float>(knob.getSlider().valueToProportionOfLength(knob.getSlider().getValue()));
    EXPECT_NEAR(proportion, 0.8f, 1e-6f); // the volume's default, through the attachment
    EXPECT_NEAR(dial.valueAngle, 1.2f * juce::MathConstants<float>::pi + 0.8f * dial.span, 1e-5f);

    // The arc covers depth × span, centred on the value, here ±0.15 span for 0.3; with the source
    // at 0, the dot sits on the value angle.
    const auto first = ModulatableKnob::routingArc(dial, 0, 0.3f, 0.0f);
    EXPECT_FLOAT_EQ(first.radius, dial.radius);
    EXPECT_NEAR(first.fromAngle, dial.valueAngle - 0.15f * dial.span, 1e-5f);
    EXPECT_NEAR(first.toAngle, dial.valueAngle + 0.15f * dial.span, 1e-5f);
    // Angles run clockwise from twelve o'clock, so x adds the sine and y subtracts the cosine.
    EXPECT_NEAR(first.dot.x, dial.centre.x + dial.radius * std::sin(dial.valueAngle), 1e-4f);
    EXPECT_NEAR(first.dot.y, dial.centre.y - dial.radius * std::cos(dial.valueAngle), 1e-4f);

    // Depth -1 with the source at +1 puts the dot half the span counter-clockwise.
    const auto fourth = ModulatableKnob::routingArc(dial, 3, -1.0f, 1.0f);
    // The fourth routing's ring sits 12 pixels inside the dial's radius.
    EXPECT_FLOAT_EQ(fourth.radius, dial.radius - 12.0f);
    const float a = dial.valueAngle - 0.5f * dial.span;
    EXPECT_NEAR(fourth.dot.x, dial.centre.x + fourth.radius * std::sin(a), 1e-4f);
    EXPECT_NEAR(fourth.dot.y, dial.centre.y - fourth.radius * std::cos(a), 1e-4f);
    // A depth of -1 still spans the full sweep: the arc's length follows the size of the depth,
    // not its sign.
    EXPECT_NEAR(fourth.toAngle - fourth.fromAngle, dial.span, 1e-5f);
}

TEST_F(KnobTest, PaintsOneArcPerRoutingInTheSourceColour)
{
    auto& knob = makeKnob(ParamIDs::tune);
    // Counts the pixels of a fresh snapshot within channel distance 12 of the colour; more than 20
    // is taken as an arc drawn.
    const auto countNear = [&](juce::Colour colour) {
        const auto image = knob.createComponentSnapshot(knob.getLocalBounds());
        const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
        int count = 0;
        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
                count += TestImages::channelDistance(data.getPixelColour(x, y), colour) < 12 ? 1 : 0;
        return count;
    };

    EXPECT_EQ(countNear(Theme::modLfo1), 0);
    // Source 0 draws in modLfo1 and source 3 in modEnv2; the second drop of source 0 removes its
    // routing and with it the arc.
    knob.handleDrop("MOD:0");
    EXPECT_GT(countNear(Theme::modLfo1), 20);
    EXPECT_EQ(countNear(Theme::modEnv2), 0);
    knob.handleDrop("MOD:3");
    EXPECT_GT(countNear(Theme::modEnv2), 20);
    knob.handleDrop("MOD:0");
    EXPECT_EQ(countNear(Theme::modLfo1), 0);
}

TEST_F(KnobTest, AttachmentWritesTheParameterAndFollowsTheHost)
{
    auto& knob = makeKnob(ParamIDs::accent);
    // The slider writes the parameter synchronously through its attachment.
    knob.getSlider().setValue(0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(fixture.param(ParamIDs::accent), 0.25f);

    // Automation arrives on another thread; the knob shows it within one 33 ms period.
    std::thread automation([this] { fixture.setParam(ParamIDs::accent, 0.9f); });
    // After the join the value is already set, and the settle lets the knob's timer tick and show
    // it.
    automation.join();
    MessageLoop::settle();
    EXPECT_NEAR(knob.getSlider().getValue(), 0.9, 1e-6);
}

// A host sets the value on its audio thread before every block, hundreds of times a second; the
// knob moves at most once per tick of its timer, however many values arrived, and ends on the
// last one.
TEST_F(KnobTest, HostAutomationMovesTheKnobAtMostOncePerTick)
{
    auto& knob = makeKnob(ParamIDs::filterACutoff);
    // Counts every value change the slider announces, that is, each time the knob moves.
    struct Moves : juce::Slider::Listener
    {
        void sliderValueChanged(juce::Slider*) override { ++count; }
        int count = 0;
    } moves;
    knob.getSlider().addListener(&moves);
    auto& parameter = *fixture.proc().parameters.getParameter(ParamIDs::filterACutoff);
    // Sets the value and notifies the listeners straight away, on the calling thread.
    const auto setAsAHostDoes = [&parameter](float value) {
        parameter.setValue(value);
        parameter.sendValueChangedMessageToListeners(value);
    };

    const TimerRounds ticks;
    std::atomic<bool> played { false };
    std::thread audio([&] {
        // 300 blocks about 0.7 ms apart, with values cycling from 0 to 0.98 in steps of 0.02, so
        // the parameter changes far more often than the timer ticks.
        for (int block = 0; block < 300; ++block)
        {
            setAsAHostDoes(static_cast<float>(block % 50) / 50.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(700));
        }
        // This last value, 0.42, is the one the knob must end on.
        setAsAHostDoes(0.42f);
        played = true;
    });
    MessageLoop::waitUntil([&played] { return played.load(); }, "the host's blocks");
    audio.join();
    MessageLoop::settle();

    // The slider holds the plain value, so it is converted back to 0 to 1 for comparison with what
    // the host set.
    EXPECT_NEAR(parameter.convertTo0to1(static_cast<float>(knob.getSlider().getValue())), 0.42f, 1e-4f);
    EXPECT_GE(moves.count, 1);
    EXPECT_LE(moves.count, ticks.fewest()) << "the knob moved more often than its timer ticked";
    knob.getSlider().removeListener(&moves);
}

TEST_F(KnobTest, TooltipShowsOverEveryPartOfTheKnob)
{
    auto& knob = makeKnob(ParamIDs::decay);
    knob.setTooltip("The shared final amp envelope's decay time.");
    // Returns the tooltip of whatever child lies at the point, or "(none)" when that child is no
    // tooltip client.
    const auto at = [&knob](int x, int y) {
        auto* under = knob.getComponentAt(x, y);
        auto* client = dynamic_cast<juce::TooltipClient*>(under);
        return client != nullptr ? client->getTooltip() : juce::String("(none)");
    };
    const auto& slider = knob.getSlider();
    EXPECT_EQ(at(40, 5), knob.getTooltip());                                                     // label
    EXPECT_EQ(at(slider.getX() + slider.getWidth() / 2, slider.getY() + 10), knob.getTooltip()); // dial
    EXPECT_EQ(at(slider.getX() + slider.getWidth() / 2, slider.getBottom() - 5),
              knob.getTooltip()); // text box

    // A text box the slider makes again (on a new look-and-feel) gets the tip too.
    knob.getSlider().sendLookAndFeelChange();
    EXPECT_EQ(at(slider.getX() + slider.getWidth() / 2, slider.getBottom() - 5), knob.getTooltip());
}
