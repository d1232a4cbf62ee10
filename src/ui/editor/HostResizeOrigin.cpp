#include "ui/editor/HostResizeOrigin.h"

#include <algorithm>
#include <cmath>

namespace
{
// A window asks for sizes at opening, at each fit and at each scale the host passes; the host
// answers each at most once, in order.
constexpr size_t sizesKept = 8;
} // namespace

HostResizeOrigin::HostResizeOrigin(juce::Component& windowToWatch, Clock clock)
    : now(clock ? std::move(clock) : Clock([] { return juce::Time::getMillisecondCounterHiRes(); })),
      firstShowing(windowToWatch, [this] { shown(); })
{
}

void HostResizeOrigin::asked(juce::Point<float> deviceSize)
{
    if (askedSizes.size() == sizesKept)
        askedSizes.erase(askedSizes.begin());
    askedSizes.push_back(deviceSize);
}

void HostResizeOrigin::userChose()
{
    askedSizes.clear();
}

bool HostResizeOrigin::isTheUsers(juce::Point<float> deviceSize, float scale)
{
    if (!firstShowing.hasHappened() || isAnAnswer(deviceSize, scale))
        return false;

    bool users = false;
    if (!buttonHeldOutside())
    {
        buttonsUpSinceShown = true;
        users = lastDragSize.has_value() && now() - *lastDragSize <= afterDragMs;
    }
    else if (buttonsUpSinceShown)
    {
        lastDragSize = now();
        users = true;
    }

    if (users)
        userChose();
    return users;
}

// The host gives the window whole device pixels, which become the window's own pixels rounded up:
// back in device pixels, an answer may lie up to one window pixel, `scale` device pixels, away.
bool HostResizeOrigin::isAnAnswer(juce::Point<float> deviceSize, float scale) const
{
    const float tolerance = std::max(scale, 1.0f) + 0.5f;
    for (const auto& size : askedSizes)
        if (std::abs(size.x - deviceSize.x) <= tolerance && std::abs(size.y - deviceSize.y) <= tolerance)
            return true;
    return false;
}

void HostResizeOrigin::shown()
{
    // The click that opened the window may still be held; a drag starts only after it ends.
    if (buttonHeldOutside())
        startTimer(50);
    else
        buttonsUpSinceShown = true;
}

void HostResizeOrigin::timerCallback()
{
    if (buttonHeldOutside())
        return;
    buttonsUpSinceShown = true;
    stopTimer();
}

bool HostResizeOrigin::buttonHeldOutside()
{
    return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown()
           && !juce::Desktop::getInstance().getMainMouseSource().isDragging();
}
