/*
 * Builds two identical sets of controls, five knobs and three route buttons, for filters A and B,
 * and shows one set at a time through two radio tabs. Three route parameters, one per source, are
 * shared by both sets: a rounded value of 1 lights that source's button in A, 2 lights it in B,
 * and any other value lights neither. Clicks write through writers built once in the constructor.
 * A 100 ms timer and every click re-read the routes, so the lights follow host or preset changes.
 * paintOverChildren draws small dots under each tab from the same values.
 */
#include "ui/controls/FilterPanel.h"

#include "core/ParamIDs.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

namespace
{
// Shared by the two tabs so that turning one on turns its sibling off.
constexpr int tabRadioGroup = 9001;

// The three sources in button order (the order of the view's routes), with the route parameter
// each button sets.
struct RouteButtonOf
{
    // A pointer to member, so one table entry reaches the same button in section A or section B.
    juce::TextButton FilterPanel::FilterSection::*button;
    const juce::String* routeParamId;
    const char* sourceName;
};

// An entry's index is also its index into routeWriters, routeOf and the indicator dots under the
// tabs.
const RouteButtonOf routeButtons[] {
    { &FilterPanel::FilterSection::osc1RouteButton, &ParamIDs::osc1Route, "Osc 1" },
    { &FilterPanel::FilterSection::osc2RouteButton, &ParamIDs::osc2Route, "Osc 2" },
    { &FilterPanel::FilterSection::subRouteButton, &ParamIDs::subRoute, "Sub" },
};

// Builds exactly three writers, one per table entry in table order, so routeWriters[i] writes the
// route parameter of routeButtons[i].
std::array<ParameterAccess::WritableParameter, 3> routeWritersIn(juce::AudioProcessorValueTreeState& tree)
{
    return { ParameterAccess::WritableParameter(tree, *routeButtons[0].routeParamId),
             ParameterAccess::WritableParameter(tree, *routeButtons[1].routeParamId),
             ParameterAccess::WritableParameter(tree, *routeButtons[2].routeParamId) };
}

// The five knobs in layout order.
using KnobSlot = std::unique_ptr<ModulatableKnob> FilterPanel::FilterSection::*;
// These point to unique_ptrs, so each loop over them reads the knob through .get() and skips a
// null one.
constexpr KnobSlot knobSlots[] {
    &FilterPanel::FilterSection::cutoffKnob, &FilterPanel::FilterSection::resonanceKnob,
    &FilterPanel::FilterSection::envModKnob, &FilterPanel::FilterSection::decayKnob,
    &FilterPanel::FilterSection::driveKnob,
};
} // namespace

FilterPanel::FilterSection::FilterSection()
    : osc1RouteButton("Osc1"),
      osc2RouteButton("Osc2"),
      subRouteButton("Sub")
{
}

FilterPanel::FilterSection::~FilterSection() = default;

FilterPanel::FilterPanel(QuarvoAudioProcessor& processor)
    : FilterPanel(ProcessorViews::filterPanel(processor))
{
}

// routeWriters is built from the member view, not the argument, so view must stay declared before
// routeWriters in the class.
FilterPanel::FilterPanel(const FilterPanelView& panelView)
    : view(panelView),
      routeWriters(routeWritersIn(view.knobs.parameters))
{
    // The route values 1 and 2 are what refreshRouteButtons tests for section A and section B, and
    // what a click writes.
    buildSection(sectionA, "filterA", "Filter A", 1.0f);
    buildSection(sectionB, "filterB", "Filter B", 2.0f);

    for (auto* tab : { &tabAButton, &tabBButton })
    {
        tab->setClickingTogglesState(true);
        tab->setRadioGroupId(tabRadioGroup);
        tab->setColour(juce::TextButton::buttonOnColourId, Theme::accent);
    }
    // Set without a notification so onClick does not fire during construction; selectFilter(0)
    // below sets both tabs again anyway.
    tabAButton.setToggleState(true, juce::dontSendNotification);
    tabAButton.setTooltip("Show Filter A's controls.");
    tabBButton.setTooltip("Show Filter B's controls.");
    tabAButton.onClick = [this] { selectFilter(0); };
    tabBButton.onClick = [this] { selectFilter(1); };
    addAndMakeVisible(tabAButton);
    addAndMakeVisible(tabBButton);

    lockButton.setTooltip("Locks this panel (both filters) so the Randomizer never touches it.");
    addAndMakeVisible(lockButton);
    lockButton.attach(view.knobs.parameters, ParamIDs::filterLocked);

    // selectFilter also calls resized(). shownRoutes starts at -1, so the first refresh always
    // records the routes and repaints the tab areas.
    selectFilter(0);
    refreshRouteButtons();
    // Polls the routes so changes from the host, a preset or automation light the buttons within
    // about 100 ms.
    startTimer(100);
}

FilterPanel::~FilterPanel()
{
    // Stops the callbacks before the members they read are destroyed.
    stopTimer();
}

void FilterPanel::buildSection(FilterSection& section, const juce::String& paramPrefix,
                               const juce::String& displayName, float routeValue)
{
    const juce::Colour defaultTint;
    // Parameter IDs are the prefix plus a suffix, for example "filterA" + "Cutoff" gives
    // "filterACutoff"; they must match IDs held in the tree.
    section.cutoffKnob =
        std::make_unique<ModulatableKnob>(view.knobs, paramPrefix + "Cutoff", "Cutoff", defaultTint);
    section.resonanceKnob =
        std::make_unique<ModulatableKnob>(view.knobs, paramPrefix + "Resonance", "Reso", defaultTint);
    section.envModKnob =
        std::make_unique<ModulatableKnob>(view.knobs, paramPrefix + "EnvMod", "Env Mod", defaultTint);
    section.decayKnob =
        std::make_unique<ModulatableKnob>(view.knobs, paramPrefix + "Decay", "Decay", defaultTint);
    section.driveKnob =
        std::make_unique<ModulatableKnob>(view.knobs, paramPrefix + "Drive", "Drive", defaultTint);

    section.cutoffKnob->setTooltip(displayName + "'s cutoff frequency.");
    section.resonanceKnob->setTooltip(displayName + "'s resonance.");
    section.envModKnob->setTooltip(displayName + "'s own envelope pushing the cutoff.");
    section.decayKnob->setTooltip(displayName + "'s own envelope decay time.");
    section.driveKnob->setTooltip(displayName + "'s post-filter overdrive.");

    // Only knobs that exist are added; the loops in selectFilter and resized skip null slots the
    // same way.
    for (const auto slot : knobSlots)
        if (auto* knob = (section.*slot).get())
            addAndMakeVisible(knob);

    const juce::String exclusive =
        " (exclusive with the other filter). Off on both = dry, bypasses filtering entirely.";
    for (size_t i = 0; i < std::size(routeButtons); ++i)
    {
        const auto& route = routeButtons[i];
        auto& button = section.*(route.button);
        // A click does not flip the light itself; only refreshRouteButtons sets it, so the light
        // always mirrors the parameter.
        button.setClickingTogglesState(false);
        button.setColour(juce::TextButton::buttonOnColourId, Theme::accent);
        button.setTooltip("Route " + juce::String(route.sourceName) + " into " + displayName + exclusive);
        // Captures the source index and this section's route value, so one clickRoute serves all
        // six buttons.
        button.onClick = [this, i, routeValue] { clickRoute(i, routeValue); };
        addAndMakeVisible(button);
    }
}

// Example: Osc 1 is routed to B (2) and Osc 1 is clicked in section A (1). Since 2 ≠ 1, it writes
// 1 and the source moves to A. A second click in A finds 1 == 1, writes 0 and leaves it dry.
void FilterPanel::clickRoute(size_t routeIndex, float routeValue)
{
    // An ID the tree does not hold is skipped by the write itself.
    const bool alreadyHere = routeOf(routeIndex) == static_cast<int>(std::lround(routeValue));
    routeWriters[routeIndex].setPlain(alreadyHere ? 0.0f : routeValue);
    // Refreshes at once instead of waiting up to 100 ms for the timer.
    refreshRouteButtons();
}

int FilterPanel::routeOf(size_t routeIndex) const
{
    // Rounds the raw value, so a route stored as 0.9999 still counts as 1.
    return ParameterAccess::roundedValue(view.routes[routeIndex]);
}

void FilterPanel::selectFilter(int index)
{
    selectedFilter = index;
    // Any index other than 0 shows section B.
    const bool showA = index == 0;
    for (auto* section : { &sectionA, &sectionB })
    {
        // True only for the section that matches the chosen tab.
        const bool shown = (section == &sectionA) == showA;
        for (const auto slot : knobSlots)
            if (auto* knob = (section->*slot).get())
                knob->setVisible(shown);
        for (const auto& route : routeButtons)
            (section->*(route.button)).setVisible(shown);
    }
    tabAButton.setToggleState(showA, juce::dontSendNotification);
    tabBButton.setToggleState(!showA, juce::dontSendNotification);
    // Lays the panel out again after the visibility change.
    resized();
}

void FilterPanel::refreshRouteButtons()
{
    std::array<int, 3> routes {};
    for (size_t i = 0; i < routes.size(); ++i)
    {
        const auto& route = routeButtons[i];
        routes[i] = routeOf(i);
        (sectionA.*(route.button)).setToggleState(routes[i] == 1, juce::dontSendNotification);
        (sectionB.*(route.button)).setToggleState(routes[i] == 2, juce::dontSendNotification);
    }
    // Only the dots under the tabs depend on the routes apart from the buttons, so only the union
    // of the two tab areas is repainted, and only on a change.
    if (routes != shownRoutes)
    {
        shownRoutes = routes;
        repaint(tabAArea.getUnion(tabBArea));
    }
}

void FilterPanel::timerCallback()
{
    refreshRouteButtons();
}

void FilterPanel::resized()
{
    // Example for a panel 300 wide: the area is 286 wide; the lock takes 26 on the right and a gap
    // takes 4, leaving 256, so each tab gets 128 less 2 px on each side.
    auto area = getLocalBounds().reduced(7);
    auto tabRow = area.removeFromTop(24);
    area.removeFromTop(4);

    lockButton.setBounds(tabRow.removeFromRight(26));
    tabRow.removeFromRight(4);
    tabAArea = tabRow.removeFromLeft(tabRow.getWidth() / 2).reduced(2, 0);
    tabBArea = tabRow.reduced(2, 0);
    tabAButton.setBounds(tabAArea);
    tabBButton.setBounds(tabBArea);

    const auto routeRow = area.removeFromTop(22);
    area.removeFromTop(4);
    const auto knobRow = area.removeFromTop(84);

    // Both sections get the same bounds; selectFilter leaves only one of them visible.
    for (auto* section : { &sectionA, &sectionB })
    {
        auto routes = routeRow;
        // Integer division leaves the remainder unused on the right, for example 286 / 3 = 95 per
        // button with 1 px spare, and 286 / 5 = 57 per knob.
        const int routeWidth = routes.getWidth() / 3;
        for (const auto& route : routeButtons)
            (section->*(route.button)).setBounds(routes.removeFromLeft(routeWidth).reduced(2, 0));

        auto knobs = knobRow;
        const int knobWidth = knobs.getWidth() / 5;
        for (const auto slot : knobSlots)
        {
            const auto cell = knobs.removeFromLeft(knobWidth);
            if (auto* knob = (section->*slot).get())
                knob->setBounds(cell);
        }
    }
}

std::array<juce::Rectangle<float>, 3> FilterPanel::routeIndicatorSquares(juce::Rectangle<int> tabArea)
{
    // Three 4 px dots at x0, x0 + 6 and x0 + 12 span 16 px, so centre minus 8 centres the row. For
    // a tab 100 wide at x 10, x0 = 10 + 50 − 8 = 52; y0 puts the dots 2 px above the tab's bottom
    // edge.
    const float x0 = static_cast<float>(tabArea.getX() + tabArea.getWidth() / 2 - 8);
    const float y0 = static_cast<float>(tabArea.getBottom() - 6);
    return { juce::Rectangle<float>(x0, y0, 4.0f, 4.0f), juce::Rectangle<float>(x0 + 6.0f, y0, 4.0f, 4.0f),
             juce::Rectangle<float>(x0 + 12.0f, y0, 4.0f, 4.0f) };
}

void FilterPanel::paint(juce::Graphics& g)
{
    plate.draw(g, getLocalBounds(), false, [this](juce::Graphics& pg) {
        SkeuoPanel::paintPanel(pg, getLocalBounds().toFloat(), 6.0f, Theme::panelLight, 0.7f, 1.8f);
    });
}

// Over the tabs rather than beneath them, where the tabs' own fill would hide them.
void FilterPanel::paintOverChildren(juce::Graphics& g)
{
    const juce::Rectangle<int> tabAreas[] { tabAArea, tabBArea };
    for (int tab = 0; tab < 2; ++tab)
    {
        const auto& area = tabAreas[tab];
        // Skips a tab whose area is still empty because the panel has not been laid out yet.
        if (area.getWidth() < 1 || area.getHeight() < 1)
            continue;
        const auto squares = routeIndicatorSquares(area);
        for (size_t i = 0; i < squares.size(); ++i)
        {
            const int route = routeOf(i);
            // A dot is lit in the accent colour when the source's route equals tab + 1, that is 1
            // under A and 2 under B.
            g.setColour(route == tab + 1 ? Theme::accent
                                         : Theme::textDim.withAlpha(static_cast<juce::uint8>(0x4C)));
            g.fillEllipse(squares[i]);
        }
    }
}
