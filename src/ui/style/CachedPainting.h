#pragma once

#include "ui/style/DevicePixelPicture.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>

// How every view of the window keeps the screen true to the state it shows:
//
// - paint() draws everything inside its clip from the state it reads now. The framework calls it
//   for any part of a view: a child's own repaint, another part's timer tick, an expose after a
//   popup or the guide went away. A part that paint() skips, or draws from a record of the past,
//   stays wrong on the screen.
// - A kept picture (CachedPainting, WholePictureCache) is only a cache: keyed by what it shows,
//   and painted again whole, never in parts.
// - What to repaint is decided on the timer tick, against what the view last asked the screen to
//   show (RequestedState below), never against what a paint drew: a paint of one part must not
//   mark the whole as shown.

// Keeps a picture of what a painter draws, on the device pixels the screen shows it on, and paints
// it again only when the area, the scale or the area's sub-pixel offset changes. The picture is
// copied back pixel for pixel and looks as painting directly would; where the transform allows no
// such copy (see DevicePixelPlacement), the painter paints directly. For the parts of a view that
// stay the same from frame to frame (plates, gradients, logos), so that a repaint costs one image
// copy instead of the gradients. Message thread only.
class CachedPainting
{
public:
    // Draws the picture of `area` (in g's coordinates) into g, first painting it with `painter`
    // when there is none yet for this area and scale. `opaque` says that the painter covers every
    // pixel of the area, which makes the copy cheaper.
    void draw(juce::Graphics& g, juce::Rectangle<int> area, bool opaque,
              const std::function<void(juce::Graphics&)>& painter);

    // Forgets the picture, for when what the painter draws has changed.
    void invalidate();

private:
    DevicePixelPicture picture;
};

// What a view last asked the screen to show of some state (compared with ==), for its timer tick
// to tell whether the state now needs a repaint. It is set where the repaint is asked for, never
// in paint(). Message thread only.
template <typename State>
class RequestedState
{
public:
    // Records `now` as asked for; true when it differs from what was asked for before, or when
    // nothing was.
    bool changeTo(const State& now)
    {
        if (requested && *requested == now)
            return false;
        requested = now;
        return true;
    }

private:
    std::optional<State> requested;
};
