/*
 * Runs the callback once, at the first peer or visibility change that finds the component showing.
 */
#include "ui/editor/FirstShowing.h"

FirstShowing::FirstShowing(juce::Component& watched, std::function<void()> onFirstShowing)
    : juce::ComponentMovementWatcher(&watched),
      component(watched),
      callback(std::move(onFirstShowing))
{
}

void FirstShowing::check()
{
    if (happened || !component.isShowing())
        return;
    // Set before the call, so a check that the callback triggers returns at once.
    happened = true;
    callback();
}
