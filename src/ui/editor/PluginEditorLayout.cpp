// The editor's fixed layout at its base size, its background painting and the MASTER
// waveform's animation.
#include "ui/editor/PluginEditor.h"

#include "ui/controls/LiveLevelMotion.h"

#include "ui/style/AppFonts.h"
#include "ui/style/AppLogo.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

#include <array>

namespace
{
// Places each component in turn at the left of the row, with the gap after it.
struct RowItem
{
    juce::Component* component;
    int width;
    int gapAfter;
};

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
    const float aspect =
        static_cast<float>(image.getWidth()) / static_cast<float>(std::max(image.getHeight(), 1));
    const float targetHeight = static_cast<float>(strip.getHeight()) - 4.0f;
    float width = targetHeight * aspect;
    float height = targetHeight;
    if (widthLimit < targetHeight * aspect)
    {
        width = widthLimit;
        height = widthLimit / aspect;
    }
    const int y = static_cast<int>(static_cast<float>(strip.getY() + strip.getHeight() / 2) - height / 2.0f);
    return { 0, y, static_cast<int>(width), static_cast<int>(height) };
}

// A caption over the box below it, both in the column's width.
void layOutCaptionedBox(juce::Rectangle<int> column, juce::Label& caption, juce::ComboBox& box)
{
    caption.setBounds(column.removeFromTop(14));
    box.setBounds(column.removeFromTop(22));
}

// An oscillator panel at its bounds with its lock at the right of the 15-pixel title strip;
// returns the area below the strip for the two rows, in panel coordinates.
juce::Rectangle<int> placeSectionPanel(OscPanel& panel, juce::Rectangle<int> bounds, juce::ToggleButton& lock)
{
    panel.setBounds(bounds);
    auto inner = panel.getLocalBounds().reduced(7);
    lock.setBounds(inner.removeFromTop(15).removeFromRight(26));
    inner.removeFromTop(3);
    return inner;
}

// The live waveform's plate in the space left of a panel's lower row: less 10 at the left and
// 8 above and below.
void placeFillerPlate(OscPanel& panel, juce::Rectangle<int> space)
{
    panel.fillerPlateArea = space.withTrimmedLeft(10).withTrimmedTop(8).withTrimmedBottom(8);
    panel.repaint();
}

// Oscillator 1 or 2 on its panel (panel coordinates): the lock at the right of the title strip;
// row A the On toggle, the wave caption and box, and four knobs; row B the delay knob, Sync, the
// delay's rate box with the waveform's plate below it, and the Decay knob at the right end.
void layOutOscSection(OscPanel& panel, juce::Rectangle<int> bounds, juce::ToggleButton& lock,
                      juce::ToggleButton& on, juce::Label& waveLabel, juce::ComboBox& waveBox,
                      std::array<ModulatableKnob*, 4> knobs, ModulatableKnob& delayKnob,
                      juce::ToggleButton& sync, juce::ComboBox& rateBox, ModulatableKnob& decayKnob)
{
    auto inner = placeSectionPanel(panel, bounds, lock);
    auto rowA = inner.removeFromTop(84);
    on.setBounds(rowA.removeFromLeft(62).removeFromTop(20));
    layOutCaptionedBox(rowA.removeFromLeft(62), waveLabel, waveBox);
    rowA.removeFromLeft(4);
    const int knobWidth = rowA.getWidth() / 4;
    for (auto* knob : knobs)
        knob->setBounds(rowA.removeFromLeft(knobWidth));

    inner.removeFromTop(4);
    auto rowB = inner.removeFromTop(84);
    delayKnob.setBounds(rowB.removeFromLeft(70));
    decayKnob.setBounds(rowB.removeFromRight(70));
    rowB.removeFromLeft(6);
    sync.setBounds(rowB.removeFromLeft(54).removeFromTop(20));
    rowB.removeFromLeft(6);
    rateBox.setBounds(rowB.removeFromTop(22).removeFromLeft(74));
    placeFillerPlate(panel, rowB);
}

void drawWholeImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> bounds)
{
    g.drawImage(image, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 0, 0,
                image.getWidth(), image.getHeight());
}
} // namespace

void QuarvoAudioProcessorEditor::resized()
{
    auto area = getLocalBounds().reduced(16);

    auto header = area.removeFromTop(62);
    area.removeFromTop(6);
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
    const int oscillatorWidth = (oscillatorRow.getWidth() - 24) / 3;
    layOutOscSection(*osc1Panel, oscillatorRow.removeFromLeft(oscillatorWidth), osc1LockButton, osc1OnButton,
                     osc1WaveLabel, osc1WaveBox,
                     { osc1LevelKnob.get(), osc1DetuneKnob.get(), osc1PhaseKnob.get(), osc1PanKnob.get() },
                     *osc1LatencyKnob, osc1SyncButton, osc1RateBox, *osc1DecayKnob);
    oscillatorRow.removeFromLeft(12);
    layOutOscSection(*osc2Panel, oscillatorRow.removeFromLeft(oscillatorWidth), osc2LockButton, osc2OnButton,
                     osc2WaveLabel, osc2WaveBox,
                     { osc2LevelKnob.get(), osc2DetuneKnob.get(), osc2PhaseKnob.get(), osc2PanKnob.get() },
                     *osc2LatencyKnob, osc2SyncButton, osc2RateBox, *osc2DecayKnob);
    oscillatorRow.removeFromLeft(12);
    layOutSubSection(oscillatorRow);

    area.removeFromTop(6);
    auto filterRow = area.removeFromTop(180);
    const int filterWidth =
        std::min(static_cast<int>(static_cast<float>(filterRow.getWidth()) * 0.58f), filterRow.getWidth());
    filterPanel->setBounds(filterRow.removeFromLeft(filterWidth));
    filterRow.removeFromLeft(12);
    masterArea = filterRow;
    layOutMasterSection();

    area.removeFromTop(6);
    auto modulationRow = area.removeFromTop(208);
    limiterMeter.setBounds(modulationRow.removeFromRight(210));
    modulationRow.removeFromRight(8);
    modSourcePanel.setBounds(modulationRow);

    area.removeFromTop(6);
    stepSequencer.setBounds(area);

    if (onboarding != nullptr)
        onboarding->setBounds(getLocalBounds());

    background.invalidate();
}

// The sub on its panel (panel coordinates): the lock at the right of the title strip; row A the
// On toggle, the wave and octave captions and boxes, the Level and Pan knobs; row B the Decay
// knob and the waveform's plate.
void QuarvoAudioProcessorEditor::layOutSubSection(juce::Rectangle<int> bounds)
{
    auto inner = placeSectionPanel(*subPanel, bounds, subLockButton);
    auto rowA = inner.removeFromTop(84);
    subOnButton.setBounds(rowA.removeFromLeft(56).removeFromTop(20));
    layOutCaptionedBox(rowA.removeFromLeft(72), subWaveLabel, subWaveBox);
    rowA.removeFromLeft(6);
    layOutCaptionedBox(rowA.removeFromLeft(64), subOctaveLabel, subOctaveBox);
    rowA.removeFromLeft(6);
    subLevelKnob->setBounds(rowA.removeFromLeft(rowA.getWidth() / 2));
    subPanKnob->setBounds(rowA);

    inner.removeFromTop(4);
    auto rowB = inner.removeFromTop(84);
    subDecayKnob->setBounds(rowB.removeFromLeft(90));
    placeFillerPlate(*subPanel, rowB);
}

// The MASTER plate: a lock in the title strip, a row of knobs, and the filler plate with the
// live waveform below them.
void QuarvoAudioProcessorEditor::layOutMasterSection()
{
    auto inner = masterArea.reduced(7);
    masterLockButton.setBounds(inner.removeFromTop(15).removeFromRight(26));
    inner.removeFromTop(4);
    auto knobRow = inner.removeFromTop(84);
    const int knobWidth = knobRow.getWidth() / 5;
    for (auto* knob :
         { tuneKnob.get(), decayKnob.get(), slideTimeKnob.get(), accentKnob.get(), volumeKnob.get() })
        knob->setBounds(knobRow.removeFromLeft(knobWidth));
    inner.removeFromTop(4);
    fillerPlateArea = inner.withTrimmedLeft(4).withTrimmedRight(4);
}

void QuarvoAudioProcessorEditor::paint(juce::Graphics& g)
{
    background.draw(g, getLocalBounds(), true, [this](juce::Graphics& bg) { paintBackground(bg); });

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
    const juce::Rectangle<int> title(masterArea.getX() + 8, masterArea.getY() + 4,
                                     std::max(0, masterArea.getWidth() - 16),
                                     std::min(14, std::max(0, masterArea.getHeight() - 8)));
    g.drawText("MASTER", title, juce::Justification::topLeft, true);
}

void QuarvoAudioProcessorEditor::timerCallback()
{
    advanceMasterWaveform();
}

void QuarvoAudioProcessorEditor::advanceMasterWaveform()
{
    if (fillerPlateArea.isEmpty())
        return;

    LiveLevelMotion::advance(smoothedLevel, wavePhase,
                             processor.uiMasterLevel.load(std::memory_order_relaxed));

    // Below this level the sketch is a flat line whatever its phase: once one is on screen, a
    // silent instrument costs no repaints.
    constexpr float flatLevel = 1.0e-4f;
    const bool flat = smoothedLevel < flatLevel;
    if (flat && waveformShownFlat)
        return;
    waveformShownFlat = flat;
    repaint(fillerPlateArea);
}
