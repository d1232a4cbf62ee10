#pragma once

#include "ui/controls/ModulatableKnob.h"
#include "ui/controls/PadlockToggle.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/controls/ProcessorViews.h"
#include "ui/controls/SharedTimer.h"
#include "ui/style/CachedPainting.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QuarvoAudioProcessor;

// The plate of the two filters, one shown at a time under the tabs "A" and "B".
//
// Shows: the shown filter's five knobs (cutoff, resonance, envelope amount, envelope decay,
//   drive), three route buttons lit while oscillator 1, oscillator 2 or the sub goes into that
//   filter, route indicators under the tabs, and the padlock of "filterLocked".
// Reads: the three source routes ("osc1Route", "osc2Route", "subRoute") every 100 ms and at
//   each paint, through their raw values.
// Writes: a route button click sets its source's route as a plain value, through the route's
//   writer found once (this filter, or "None" when the button was lit: one route parameter
//   serves both filters); the knobs and the padlock write through their parameter links.
// Message thread only.
class FilterPanel : public juce::Component, private SharedTimer
{
public:
    // One filter's controls.
    struct FilterSection
    {
        FilterSection();
        ~FilterSection();

        std::unique_ptr<ModulatableKnob> cutoffKnob;
        std::unique_ptr<ModulatableKnob> resonanceKnob;
        std::unique_ptr<ModulatableKnob> envModKnob;
        std::unique_ptr<ModulatableKnob> decayKnob;
        std::unique_ptr<ModulatableKnob> driveKnob;
        juce::TextButton osc1RouteButton;
        juce::TextButton osc2RouteButton;
        juce::TextButton subRouteButton;
    };

    explicit FilterPanel(QuarvoAudioProcessor& processor);
    explicit FilterPanel(const FilterPanelView& view);
    ~FilterPanel() override;

    // Shows section A for 0, section B for any other index.
    void selectFilter(int index);
    // Lights the six route buttons from the route parameters and repaints the indicators if the
    // routes changed.
    void refreshRouteButtons();

    // Where the three route indicators of a tab area lie, oscillator 1 first.
    static std::array<juce::Rectangle<float>, 3> routeIndicatorSquares(juce::Rectangle<int> tabArea);

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

private:
    friend class FilterPanelFixture;

    void buildSection(FilterSection& section, const juce::String& paramPrefix,
                      const juce::String& displayName, float routeValue);
    // Sets source routeIndex (0 oscillator 1, 1 oscillator 2, 2 sub) to this filter, or to dry
    // when it is routed here already.
    void clickRoute(size_t routeIndex, float routeValue);
    void timerCallback() override;
    // The route of source routeIndex (0 oscillator 1, 1 oscillator 2, 2 sub), rounded.
    int routeOf(size_t routeIndex) const;

    FilterPanelView view;
    // The three routes' writers, in button order.
    std::array<ParameterAccess::WritableParameter, 3> routeWriters;
    FilterSection sectionA;
    FilterSection sectionB;
    int selectedFilter = 0;
    juce::TextButton tabAButton { "A" };
    juce::TextButton tabBButton { "B" };
    juce::Rectangle<int> tabAArea;
    juce::Rectangle<int> tabBArea;
    PadlockToggle lockButton;
    std::array<int, 3> shownRoutes { -1, -1, -1 };
    CachedPainting plate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterPanel)
};
