#pragma once

#include "ui/controls/LiveDot.h"
#include "ui/controls/ShownInWindow.h"
#include "ui/style/CachedPainting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// A curve view's painting in two layers: a still picture of everything but the live dot, kept
// between frames and painted again only when what it shows (its Key, compared with ==) changes,
// and the dot over it. A timer tick repaints the whole view when the key differs from the one it
// last asked for, only the dot's old and new places when just the dot moved, and nothing while
// the view is not showing (showing it again repaints it whole). Every paint draws the key and
// the dot as they are now, so a paint of any part is never stale. Message thread only.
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
        if (requested.changeTo(now))
        {
            view.repaint();
            dot.placeAt(dotCentre(now));
        }
        else
        {
            dot.moveTo(view, dotCentre(now));
        }
    }

    // paintStill(graphics, key) draws the still picture for a key.
    template <typename PaintStill>
    void paint(juce::Graphics& g, const juce::Component& view, const Key& now, PaintStill&& paintStill,
               std::optional<juce::Point<float>> dotCentre)
    {
        if (!(now == stillKey))
        {
            still.invalidate();
            stillKey = now;
        }
        still.draw(g, view.getLocalBounds(), false,
                   [&](juce::Graphics& stillGraphics) { paintStill(stillGraphics, stillKey); });
        LiveDot::paint(g, dotCentre);
    }

private:
    RequestedState<Key> requested;
    CachedPainting still;
    Key stillKey {};
    LiveDot dot;
};
