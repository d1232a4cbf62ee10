#include "ui/style/CachedPainting.h"

void CachedPainting::draw(juce::Graphics& g, juce::Rectangle<int> area, bool opaque,
                          const std::function<void(juce::Graphics&)>& painter)
{
    const auto placement = DevicePixelPlacement::of(g, area);
    if (!placement)
    {
        // No copy would land as the painting does: paint it, limited to the area as a picture is.
        const juce::Graphics::ScopedSaveState saved(g);
        if (!area.isEmpty() && g.reduceClipRegion(area))
            painter(g);
        return;
    }

    if (!picture.fits(*placement))
        picture.paint(*placement, opaque, painter);
    picture.copyTo(g, *placement, 1.0f);
}

void CachedPainting::invalidate()
{
    picture.release();
}
