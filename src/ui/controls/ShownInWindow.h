#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether a view and every parent are visible in a window, so that its live pictures are worth
// a tick. Unlike Component::isShowing this asks the window system nothing (on X11 that is a
// round trip per call, every tick of every view); a minimised window's repaints are simply
// dropped. Message thread only.
inline bool isShownInItsWindow(const juce::Component& view)
{
    for (auto* c = &view; c != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return view.getPeer() != nullptr;
}
