#pragma once

#include "ui/editor/HostResizeOrigin.h"
#include "ui/editor/x11/HostWindowLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

// The window the host gets: it owns content laid out once at a fixed base size and shows it
// scaled by one uniform transform, between 40 % and 200 %, at the content's aspect ratio. The
// host (or the user at the window's edge) resizes it; the content is never laid out again.
//
// The window is shown at a scale of device pixels per window pixel: the host's, passed through
// setScaleFactor, or until a host passes one, the desktop's (DesktopScale.h), applied the same
// way. The zoom it opens at fits the display with that scale counted, and is fitted again when
// the scale changes.
//
// The zoom to remember is the user's alone: the zoom box's, and the host's size when the user
// dragged the window's edge (HostResizeOrigin.h). Fits, and sizes the host applies on its own or
// in answer to a size the window asked for, are shown and not remembered.
//
// While the host keeps the window open but does not show it (HostWindowLink), the content is
// hidden: nothing in it paints or ticks, and a window that shows nothing at all leaves the desktop
// until it shows again. Shown again, every live view catches up before the first paint, so the
// window never shows a picture from before. Message thread only.
class ZoomableEditor : public juce::AudioProcessorEditor, private juce::AsyncUpdater
{
public:
    // What the wrapper needs of its content.
    class Content : public juce::Component
    {
    public:
        ~Content() override = default;

        // The zoom remembered from an earlier opening, 0 when there is none.
        virtual int getSavedZoomPercent() = 0;
        virtual int getDefaultZoomPercent() { return 100; }
        // A new displayed zoom; `remember` is true only for a zoom the user chose.
        virtual void zoomChanged(int percent, bool remember) = 0;
    };

    // Takes ownership of the content, sized to its base size, and opens at the saved zoom (or
    // one that fits the display under the mouse).
    ZoomableEditor(juce::AudioProcessor& processorToEdit, std::unique_ptr<Content> contentToShow);
    ~ZoomableEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The host's scale, sent after the window opened and again whenever it changes. The
    // framework's plug-in wrapper passes 1 as the window opens, before any host has spoken: a 1
    // keeps the desktop's scale until the host has passed another. Not-a-number and scales of 0
    // or less are ignored. The zoom is fitted again once the wrapper has finished resizing.
    void setScaleFactor(float newScale) override;

    // The user's choice of zoom (the zoom box): sizes the window to `percent` of the base size
    // (clamped to 40..200), keeping its position, and remembers it.
    void setZoomPercent(int percent);

    // Device pixels per window pixel: the host's scale, or the desktop's until the host passes one.
    float getShownScale() const { return shownScale; }

    Content& getContent() const { return *content; }

private:
    void handleAsyncUpdate() override;
    void restingChanged(bool resting);
    void showAtScale(float scale);
    // Sizes the window to the zoom it aims at, as far as the display allows, not remembered.
    void fitZoom();
    // Sizes the window to `percent` of the base size (clamped to 40..200) and tells the host.
    void sizeItself(int percent, bool usersChoice);
    juce::Point<float> deviceSize() const;

    std::unique_ptr<Content> content;
    juce::Colour background;
    int baseWidth = 1;
    int baseHeight = 1;
    int lastPercent = -1;
    // While the wrapper sizes itself: whether the size is the user's choice. Otherwise a new size
    // is the host's.
    std::optional<bool> ownSizeIsUsers;
    // What each fit aims at: the saved zoom (the user's latest choice once there is one) or, for
    // a first opening, the default.
    int aimedSavedPercent = 0;
    int aimedDefaultPercent = 100;
    float shownScale = 1.0f;
    bool hostScaleArrived = false;
    HostResizeOrigin hostResizeOrigin { *this };
    HostWindowLink hostWindowLink { *this, [this](bool resting) { restingChanged(resting); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZoomableEditor)
};
