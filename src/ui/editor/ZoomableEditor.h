#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The window the host gets: it owns content laid out once at a fixed base size and shows it
// scaled by one uniform transform, between 40 % and 200 %, at the content's aspect ratio. The
// host (or the user at the window's edge) resizes it; the content is never laid out again.
// Message thread only.
class ZoomableEditor : public juce::AudioProcessorEditor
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
        // A new displayed zoom; `remember` is false while the wrapper sizes a new window.
        virtual void zoomChanged(int percent, bool remember) = 0;
    };

    // Takes ownership of the content, sized to its base size, and opens at the saved zoom (or
    // one that fits the display under the mouse).
    ZoomableEditor(juce::AudioProcessor& processorToEdit, std::unique_ptr<Content> contentToShow);
    ~ZoomableEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Sizes the window to `percent` of the base size (clamped to 40..200), keeping its position.
    void setZoomPercent(int percent);

    Content& getContent() const { return *content; }

private:
    std::unique_ptr<Content> content;
    juce::Colour background;
    int baseWidth = 1;
    int baseHeight = 1;
    int lastPercent = -1;
    bool userZoom = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZoomableEditor)
};
