#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Calls back once, the first time a component is showing (on the desktop, it and all its
// parents visible, the window not minimised): the moment a host first shows the window. Hosts
// also build editors they never show (to learn whether there is one, or while loading a
// session); those never get here. It watches every parent, so it hears of a window put on the
// desktop or made visible at any level. Message thread only; the callback may change the
// component's children.
class FirstShowing : private juce::ComponentMovementWatcher
{
public:
    FirstShowing(juce::Component& watched, std::function<void()> onFirstShowing);

    bool hasHappened() const { return happened; }

private:
    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override { check(); }
    void componentVisibilityChanged() override { check(); }
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void check();

    juce::Component& component;
    std::function<void()> callback;
    bool happened = false;
};
