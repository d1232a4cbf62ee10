// The editor's fixed layout at its base size, its background painting and the MASTER
// waveform's animation.
#include "ui/editor/PluginEditor.h"

#include "ui/controls/LiveLevelMotion.h"
#include "ui/editor/SectionLayout.h"

#include "ui/style/AppFonts.h"
#include "ui/style/AppLogo.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

namespace
{
// Places each component in turn at the left of the row, with the gap after it.
struct RowItem
{
    // Not owned, and layOutRow dereferences it without a check, so it must point at a live
    // component.
    juce::Component* component;
    int width;
    int gapAfter;
};

// Each removeFromLeft takes from what the row has left and clamps to it. Once the row is used up,
// later components get zero-width bounds instead of overlapping. The first header row asks for 870
// pixels in all (widths plus gaps), so a narrower header squeezes its right-hand items to nothing.
void layOutRow(juce::Rectangle<int> row, std::initializer_list<RowItem> items)
{
    for (const auto& item : items)
    {
        item.component->setBounds(row.removeFromLeft(item.width));
        row.removeFromLeft(item.gapAfter);
    }
}

// The rectangle an image of the given aspect ratio fills in the logo strip's height (less 4),
// or in `widthLimit` when that is narrower; centred vertically on the strip.
juce::Rectangle<int> fittedLogoBounds(const juce::Image& image, juce::Rectangle<int> strip, float widthLimit)
{
    // The height is floored at 1, so an empty image gives aspect 0 instead of dividing by zero.
    const float aspect =
        static_cast<float>(image.getWidth()) / static_cast<float>(std::max(image.getHeight(), 1));
    const float targetHeight = static_cast<float>(strip.getHeight()) - 4.0f;
    float width = targetHeight * aspect;
    float height = targetHeight;
    // With a 300×100 image in the 62-pixel header, the target is 58 high and 174 wide. With
    // widthLimit 150, the width drops to 150 and the height to 50.
    if (widthLimit < targetHeight * aspect)
    {
        width = widthLimit;
        height = widthLimit / aspect;
    }
    // The strip's half height is halved as an int first. With the strip at y 16 and 62 high, and
    // the image 50 high: 16 + 31 − 25 gives y 22. The x is left at 0 for callers to replace with
    // withX.
    const int y = static_cast<int>(static_cast<float>(strip.getY() + strip.getHeight() / 2) - height / 2.0f);
    return { 0, y, static_cast<int>(width), static_cast<int>(height) };
}

void drawWholeImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> bounds)
{
    // Scales the whole source image into bounds, so the aspect ratio holds only because
    // fittedLogoBounds sized bounds from it.
    g.drawImage(image, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 0, 0,
                image.getWidth(), image.getHeight());
}
} // namespace

// Rows are cut from the top of a 16-pixel inset in a fixed order. The step sequencer gets whatever
// is left. The fixed heights and gaps add up to 678 plus the 32 of the inset, so a window under
// 710 pixels tall leaves the sequencer empty.
void QuarvoAudioProcessorEditor::resized()
{
    auto area = getLocalBounds().reduced(16);

    auto header = area.removeFromTop(62);
    area.removeFromTop(6);
    // Kept as a member because paintBackground draws both logos against this strip.
    logoArea = header.removeFromLeft(150);
    header.removeFromLeft(10);

    layOutRow(header.removeFromTop(28), {
                                            { &presetLabel, 42, 0 },
                                            { &genreBox, 120, 4 },
                                            { &presetBox, 150, 4 },
                                            { &prevPresetButton, 24, 0 },
                                            { &nextPresetButton, 24, 8 },
                                            { &newButton, 46, 3 },
                                            { &saveAsButton, 58, 3 },
                                            { &renameButton, 58, 3 },
                                            { &deleteButton, 50, 8 },
                                            { &saveButton, 44, 3 },
                                            { &loadButton, 44, 8 },
                                            { &zoomBox, 64, 4 },
                                            { &helpButton, 24, 4 },
                                            { &donateButton, 70, 0 },
                                        });
    // What is left of the header after the first 28-pixel row and this gap is the second row, 28
    // pixels tall.
    header.removeFromTop(6);
    layOutRow(header, {
                          { &randomizeLabel, 80, 0 },
                          { &randomizeGenreLabel, 44, 0 },
                          { &randomizeGenreBox, 120, 6 },
                          { &randomizeScopeBox, 90, 6 },
                          { &randomizeButton, 90, 12 },
                          { &keyOverrideButton, 44, 3 },
                          { &keyRootBox, 64, 3 },
                          { &keyScaleBox, 170, 0 },
                      });

    // The oscillator row: oscillator 1, oscillator 2 and the sub side by side.
    auto oscillatorRow = area.removeFromTop(204);
    // Two 12-pixel gaps come off first. The sub takes the remainder, including rounding: a
    // 1000-pixel row gives 325, 325 and 326.
    const int oscillatorWidth = (oscillatorRow.getWidth() - 24) / 3;
    layOutOscSection(osc1Members(), oscillatorRow.removeFromLeft(oscillatorWidth));
    oscillatorRow.removeFromLeft(12);
    layOutOscSection(osc2Members(), oscillatorRow.removeFromLeft(oscillatorWidth));
    oscillatorRow.removeFromLeft(12);
    layOutOscSection(subMembers(), oscillatorRow);

    area.removeFromTop(6);
    auto filterRow = area.removeFromTop(180);
    // The filter panel gets 58% of the row, truncated. For 1000 pixels that is 580, which leaves
    // 408 for MASTER after the gap.
    const int filterWidth =
        std::min(static_cast<int>(static_cast<float>(filterRow.getWidth()) * 0.58f), filterRow.getWidth());
    filterPanel->setBounds(filterRow.removeFromLeft(filterWidth));
    filterRow.removeFromLeft(12);
    // masterArea must be set before layOutMasterSection runs, which cuts all its parts from it.
    // paint and paintBackground read it too.
    masterArea = filterRow;
    layOutMasterSection();

    area.removeFromTop(6);
    auto modulationRow = area.removeFromTop(208);
    limiterMeter.setBounds(modulationRow.removeFromRight(210));
    modulationRow.removeFromRight(8);
    modSourcePanel.setBounds(modulationRow);

    area.removeFromTop(6);
    stepSequencer.setBounds(area);

    // The overlays exist only while shown, and each covers the whole editor.
    if (onboarding != nullptr)
        onboarding->setBounds(getLocalBounds());
    if (prompt != nullptr)
        prompt->setBounds(getLocalBounds());

    // The background drawn by paintBackground depends on logoArea, masterArea and fillerPlateArea,
    // all just recomputed.
    background.invalidate();
}

// The MASTER plate: a lock in the title strip, a row of knobs, and the filler plate with the
// live waveform below them.
void QuarvoAudioProcessorEditor::layOutMasterSection()
{
    // From a 180-pixel master area: 166 inside, minus 15 for the lock strip, 4, 84 for the knobs
    // and 4. That leaves a 59-pixel-tall filler plate.
    auto inner = masterArea.reduced(7);
    masterLockButton.setBounds(inner.removeFromTop(15).removeFromRight(26));
    inner.removeFromTop(4);
    layOutKnobRow(inner.removeFromTop(84), masterKnobMembers(), KnobShares::equal);
    inner.removeFromTop(4);
    fillerPlateArea = inner.withTrimmedLeft(4).withTrimmedRight(4);
}

void QuarvoAudioProcessorEditor::paint(juce::Graphics& g)
{
    // paintBackground is handed over as the painter of the background layer. Only the waveform is
    // drawn directly on each paint.
    background.draw(g, getLocalBounds(), true, [this](juce::Graphics& bg) { paintBackground(bg); });

    // The waveform sits 4 pixels inside the filler plate and uses the level and phase that
    // advanceMasterWaveform last stored.
    if (!masterArea.isEmpty() && !fillerPlateArea.isEmpty())
        SkeuoPanel::paintLiveWaveform(g, fillerPlateArea.reduced(4).toFloat(), smoothedLevel, wavePhase);
}

// Everything the editor draws except the moving waveform: it changes only with the layout.
void QuarvoAudioProcessorEditor::paintBackground(juce::Graphics& g) const
{
    g.fillAll(Theme::background);
    SkeuoPanel::paintPanel(g, getLocalBounds().reduced(10).toFloat(), 8.0f, Theme::panel, 0.5f, 1.6f);

    if (!logoArea.isEmpty())
    {
        const auto product = AppLogo::product();
        if (product.isValid())
        {
            const auto bounds = fittedLogoBounds(product, logoArea, static_cast<float>(logoArea.getWidth()));
            drawWholeImage(g, product, bounds.withX(logoArea.getX()));
        }

        const auto maker = AppLogo::maker();
        if (maker.isValid())
        {
            // Right-aligned 12 pixels inside the main plate, at most 150 wide.
            const auto bounds = fittedLogoBounds(maker, logoArea, 150.0f);
            // The main plate is inset 10 pixels on each side, so its right edge is width − 10,
            // held at 10 or more. At a width of 1100 that is 1090, and a 150-wide maker logo
            // starts at x 928.
            const int plateRight = 10 + std::max(0, getWidth() - 20);
            drawWholeImage(g, maker, bounds.withX(plateRight - bounds.getWidth() - 12));
        }
    }

    if (masterArea.isEmpty())
        return;

    SkeuoPanel::paintPanel(g, masterArea.toFloat(), 6.0f, Theme::panelLight, 0.75f, 1.8f);
    if (!fillerPlateArea.isEmpty())
        SkeuoPanel::paintFillerPlate(g, fillerPlateArea.toFloat(), 5.0f);

    g.setColour(Theme::accent);
    g.setFont(AppFonts::heading(12.0f));
    // The title is 8 pixels in from each side and 4 from the top, at most 14 tall. The clamps keep
    // its size non-negative on a tiny master area.
    const juce::Rectangle<int> title(masterArea.getX() + 8, masterArea.getY() + 4,
                                     std::max(0, masterArea.getWidth() - 16),
                                     std::min(14, std::max(0, masterArea.getHeight() - 8)));
    g.drawText("MASTER", title, juce::Justification::topLeft, true);
}

void QuarvoAudioProcessorEditor::timerCallback()
{
    advanceMasterWaveform();
    processor.followUpNaNsOnHostsUiThread();
}

void QuarvoAudioProcessorEditor::advanceMasterWaveform()
{
    // With no plate to show, the level is neither read nor smoothed.
    if (fillerPlateArea.isEmpty())
        return;

    // smoothedLevel and wavePhase are updated in place from the processor's latest master level. A
    // relaxed load is enough because the value only drives the display.
    LiveLevelMotion::advance(smoothedLevel, wavePhase,
                             processor.uiMasterLevel.load(std::memory_order_relaxed));

    // Below this level the sketch is a flat line whatever its phase: once one is on screen, a
    // silent instrument costs no repaints.
    constexpr float flatLevel = 1.0e-4f;
    const bool flat = smoothedLevel < flatLevel;
    // waveformShownFlat records whether the last repaint drew a flat line. The first flat frame is
    // still repainted, so the flat line replaces the last moving wave.
    if (flat && waveformShownFlat)
        return;
    waveformShownFlat = flat;
    repaint(fillerPlateArea);
}
