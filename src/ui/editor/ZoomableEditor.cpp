#include "ui/editor/ZoomableEditor.h"

#include "ui/controls/SharedTimer.h"
#include "ui/editor/EditorZoom.h"
#include "ui/editor/X11DesktopSettings.h"
#include "ui/style/Theme.h"

#include <cmath>

ZoomableEditor::ZoomableEditor(juce::AudioProcessor& processorToEdit, std::unique_ptr<Content> contentToShow)
    : juce::AudioProcessorEditor(processorToEdit),
      content(std::move(contentToShow)),
      background(Theme::background),
      baseWidth(std::max(content->getWidth(), 1)),
      baseHeight(std::max(content->getHeight(), 1))
{
    setOpaque(true);
    addAndMakeVisible(*content);

    // The host resizes the window; the wrapper draws no resize corner of its own.
    setResizable(true, false);

    // Applying the limits grows the still empty wrapper to the minimum size, which reports 40.
    setResizeLimits(baseWidth * EditorZoom::minimumPercent / 100,
                    baseHeight * EditorZoom::minimumPercent / 100, 2 * baseWidth, 2 * baseHeight);
    getConstrainer()->setFixedAspectRatio(static_cast<double>(baseWidth) / baseHeight);

    aimedSavedPercent = content->getSavedZoomPercent();
    aimedDefaultPercent = content->getDefaultZoomPercent();
    showAtScale(DesktopScale::fromSettings(readX11DesktopSettings()));
    fitZoom();

    // From here on every size change is the user's or the host's, and is remembered, but for
    // the fits.
    userZoom = true;
}

ZoomableEditor::~ZoomableEditor()
{
    // The content goes first, while the base editor still exists.
    content.reset();
}

void ZoomableEditor::setScaleFactor(float newScale)
{
    if (!std::isfinite(newScale) || newScale <= 0.0f)
        return;
    if (!hostScaleArrived && juce::approximatelyEqual(newScale, 1.0f))
        return;
    hostScaleArrived = true;
    if (juce::approximatelyEqual(newScale, shownScale))
        return;

    showAtScale(newScale);
    // The framework's wrapper puts the window back to its old size right after this call.
    triggerAsyncUpdate();
}

void ZoomableEditor::handleAsyncUpdate()
{
    fitZoom();
}

void ZoomableEditor::restingChanged(bool resting)
{
    if (content == nullptr)
        return;
    // A hidden content's repaints stop at it, and its live views see that they are not shown.
    content->setVisible(!resting);
    if (!resting)
        SharedTimer::tickAllNow();
}

void ZoomableEditor::showAtScale(float scale)
{
    shownScale = scale;
    AudioProcessorEditor::setScaleFactor(scale);
}

void ZoomableEditor::fitZoom()
{
    const juce::ScopedValueSetter<bool> notTheUsers(userZoom, false);
    setZoomPercent(EditorZoom::initialPercent(aimedSavedPercent, aimedDefaultPercent, baseWidth, baseHeight,
                                              shownScale, *this));
}

void ZoomableEditor::setZoomPercent(int percent)
{
    const int clamped = juce::jlimit(EditorZoom::minimumPercent, EditorZoom::maximumPercent, percent);
    setSize(baseWidth * clamped / 100, baseHeight * clamped / 100);
}

void ZoomableEditor::paint(juce::Graphics& g)
{
    g.fillAll(background);
}

void ZoomableEditor::resized()
{
    const float sx = static_cast<float>(getWidth()) / static_cast<float>(baseWidth);
    const float sy = static_cast<float>(getHeight()) / static_cast<float>(baseHeight);

    // A size off the aspect ratio by more than a pixel shows the content whole, with a strip of
    // background; rounding differences of a pixel or less fill the window.
    const float mismatch = std::abs(sx - sy) * static_cast<float>(std::max(baseWidth, baseHeight));
    const float scale = mismatch > 1.0f ? std::min(sx, sy) : std::max(sx, sy);
    if (!(scale > 0.0f))
        return;

    content->setTransform(juce::AffineTransform::scale(scale));

    const int percent = juce::roundToInt(scale * 100.0f);
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    if (userZoom)
        aimedSavedPercent = percent;
    content->zoomChanged(percent, userZoom);
}
