#pragma once

// A parent that carries the window's look-and-feel, for tests of one widget.

#include "ui/style/SkeuomorphicLookAndFeel.h"
#include "ui/style/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A plain dark background with the window's look-and-feel, which its children inherit.
class WidgetHost : public juce::Component
{
public:
    WidgetHost() { setLookAndFeel(&look); }
    ~WidgetHost() override
    {
        deleteAllChildren();
        setLookAndFeel(nullptr);
    }

    // Takes `widget`, places it at `bounds` and sizes the host around it.
    template <typename Widget>
    Widget& hold(std::unique_ptr<Widget> widget, juce::Rectangle<int> bounds)
    {
        auto& ref = *widget;
        addAndMakeVisible(widget.release());
        ref.setBounds(bounds);
        setSize(bounds.getRight() + bounds.getX(), bounds.getBottom() + bounds.getY());
        return ref;
    }

    void paint(juce::Graphics& g) override { g.fillAll(Theme::background); }

private:
    SkeuomorphicLookAndFeel look;
};
