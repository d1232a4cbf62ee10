#pragma once

// A processor and its modulation panel at the size the window gives it, with the window's look,
// the panel's parts by name (tabs, the six views, each source's controls, the padlock) and the
// message loop that runs its tabs and its timer.

#include "core/PluginProcessor.h"
#include "support/MessageLoop.h"
#include "ui/controls/ModSourcePanel.h"
#include "ui/style/SkeuomorphicLookAndFeel.h"

#include <gtest/gtest.h>

#include <vector>

class ModSourcePanelTest : public ::testing::Test
{
protected:
    ModSourcePanelTest()
    {
        // The window gives every panel its look; the panel's children inherit it.
        panel.setLookAndFeel(&look);
        panel.setBounds(0, 0, 1070, 208);
    }

    ~ModSourcePanelTest() override { panel.setLookAndFeel(nullptr); }

    ModSourcePanel::SourceTabButton& tab(int source) { return *panel.tabs[static_cast<size_t>(source)]; }
    EnvelopeCurveView& envView(int n) { return *panel.envViews[static_cast<size_t>(n)]; }
    LfoShapePreview& preview(int n) { return *panel.lfoPreviews[static_cast<size_t>(n)]; }
    BreakpointEditor& breakpoints(int n) { return *panel.breakpointEditors[static_cast<size_t>(n)]; }
    ModSourcePanel::EnvControls& envControls(int n) { return *panel.envControls[static_cast<size_t>(n)]; }
    ModSourcePanel::LfoControls& lfoControls(int n) { return *panel.lfoControls[static_cast<size_t>(n)]; }
    juce::ToggleButton& lockButton() { return panel.lockButton; }
    int selectedSource() const { return panel.selectedSource; }

    static std::vector<juce::Component*> widgetsOf(ModSourcePanel::EnvControls& c)
    {
        return { &c.attack,      &c.decay,      &c.sustain,      &c.release,
                 &c.attackLabel, &c.decayLabel, &c.sustainLabel, &c.releaseLabel };
    }

    // The LFO widgets that show whatever the sync setting.
    static std::vector<juce::Component*> widgetsOf(ModSourcePanel::LfoControls& c)
    {
        return { &c.waveformBox,  &c.waveformLabel, &c.syncToggle,
                 &c.retrigToggle, &c.tripletToggle, &c.rateLabel };
    }

    // The six views, in the order envelope 1, 2, preview 1, 2, breakpoint editor 1, 2.
    std::vector<juce::Component*> views()
    {
        return { &envView(0), &envView(1), &preview(0), &preview(1), &breakpoints(0), &breakpoints(1) };
    }

    std::vector<bool> visibilityOf(const std::vector<juce::Component*>& components)
    {
        std::vector<bool> shown;
        for (auto* c : components)
            shown.push_back(c->isVisible());
        return shown;
    }

    // A click arrives as a message.
    void clickTab(int source)
    {
        tab(source).triggerClick();
        MessageLoop::drain();
    }

    void setPlain(const juce::String& id, float value) { processor.setParamNormalized(id, value); }

    // Until the panel's timer, and every other, has ticked once.
    static void waitOneTick() { MessageLoop::settle(); }

    QuarvoAudioProcessor processor;
    SkeuomorphicLookAndFeel look;
    ModSourcePanel panel { processor };
};
