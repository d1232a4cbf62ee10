#include "ui/editor/ZoomableEditor.h"

#include "ui/controls/SharedTimer.h"
#include "ui/editor/EditorZoom.h"
#include "ui/editor/x11/X11DesktopSettings.h"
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
    {
        const juce::ScopedValueSetter<std::optional<bool>> notTheUsers(ownSizeIsUsers, false);
        setResizeLimits(baseWidth * EditorZoom::minimumPercent / 100,
                        baseHeight * EditorZoom::minimumPercent / 100, 2 * baseWidth, 2 * baseHeight);
    }
    getConstrainer()->setFixedAspectRatio(static_cast<double>(baseWidth) / baseHeight);

    aimedSavedPercent = content->getSavedZoomPercent();
    aimedDefaultPercent = content->getDefaultZoomPercent();
    showAtScale(DesktopScale::fromSettings(readX11DesktopSettings()));
    fitZoom();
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

// The framework's plug-in wrapper then asks the host for the window's size at the new scale.
void ZoomableEditor::showAtScale(float scale)
{
    shownScale = scale;
    AudioProcessorEditor::setScaleFactor(scale);
    hostResizeOrigin.asked(deviceSize());
}

void ZoomableEditor::fitZoom()
{
    sizeItself(EditorZoom::initialPercent(aimedSavedPercent, aimedDefaultPercent, baseWidth, baseHeight,
                                          shownScale, *this),
               false);
}

void ZoomableEditor::setZoomPercent(int percent)
{
    hostResizeOrigin.userChose();
    sizeItself(percent, true);
}

void ZoomableEditor::sizeItself(int percent, bool usersChoice)
{
    const juce::ScopedValueSetter<std::optional<bool>> own(ownSizeIsUsers, usersChoice);
    const int clamped = juce::jlimit(EditorZoom::minimumPercent, EditorZoom::maximumPercent, percent);
    setSize(baseWidth * clamped / 100, baseHeight * clamped / 100);
    hostResizeOrigin.asked(deviceSize());
}

juce::Point<float> ZoomableEditor::deviceSize() const
{
    return { static_cast<float>(getWidth()) * shownScale, static_cast<float>(getHeight()) * shownScale };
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

    // Every size from the host is looked at, so that a drag's first sizes count even where they
    // leave the percent as it was.
    const bool remember =
        ownSizeIsUsers.has_value() ? *ownSizeIsUsers : hostResizeOrigin.isTheUsers(deviceSize(), shownScale);
    const int percent = juce::roundToInt(scale * 100.0f);
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    if (remember)
        aimedSavedPercent = percent;
    content->zoomChanged(percent, remember);
}
