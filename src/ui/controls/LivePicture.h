#pragma once

#include "ui/controls/LiveDot.h"
#include "ui/style/CachedPainting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// A curve view's painting in two layers: a still picture of everything but the live dot, kept
// between frames and painted again only when what it shows (its Key, compared with ==) changes,
// and the dot over it. A timer tick repaints the whole view when the key changed, only the dot's
// old and new places when just the dot moved, and nothing while the view is not showing (showing
// it again repaints it whole). The key is read on every paint, so a paint is never stale.
// Message thread only.
template <typename Key>
class LivePicture
{
public:
    // readKey() gives the key now, dotCentre(key) the dot's centre (or none) for it; neither is
    // called while the view is not showing.
    template <typename ReadKey, typename DotCentre>
    void tick(juce::Component& view, ReadKey&& readKey, DotCentre&& dotCentre)
    {
        if (!isShownInItsWindow(view))
            return;
        const Key now = readKey();
        if (!(now == shownKey))
            view.repaint();
        else
            dot.moveTo(view, dotCentre(now));
    }

    // paintStill(graphics, key) draws the still picture for a key.
    template <typename PaintStill>
    void paint(juce::Graphics& g, const juce::Component& view, const Key& now, PaintStill&& paintStill,
               std::optional<juce::Point<float>> dotCentre)
    {
        if (!(now == shownKey))
        {
            still.invalidate();
            shownKey = now;
        }
        still.draw(g, view.getLocalBounds(), false,
                   [&](juce::Graphics& stillGraphics) { paintStill(stillGraphics, shownKey); });
        dot.paint(g, dotCentre);
    }

private:
    // Whether the view and every parent are visible. Unlike Component::isShowing this asks the
    // window system nothing (on X11 that is a round trip per call, every tick of every view); a
    // minimised window's repaints are simply dropped.
    static bool isShownInItsWindow(const juce::Component& view)
    {
        for (auto* c = &view; c != nullptr; c = c->getParentComponent())
            if (!c->isVisible())
                return false;
        return view.getPeer() != nullptr;
    }

    CachedPainting still;
    Key shownKey {};
    LiveDot dot;
};
