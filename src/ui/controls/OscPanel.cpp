/*
 * Paints an oscillator section's plate and moves its waveform sketch on a shared 33 ms tick. The
 * tick compares the enable state with the one it last requested and repaints the whole panel only
 * when that flips; otherwise it repaints just the filler plate while the level motion reports
 * movement. Paint redraws the cached plate only when the lit state or the filler area differs from
 * what the cache was drawn for, then draws the live waveform and the title over it on every paint.
 */
#include "ui/controls/OscPanel.h"

#include "ui/controls/ParameterAccess.h"
#include "ui/style/AppFonts.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

OscPanel::OscPanel(QuarvoAudioProcessor& processor, const juce::String& enabledParamId,
                   const juce::String& titleText)
    : OscPanel(ProcessorViews::oscPanel(processor, enabledParamId), titleText)
{
}

OscPanel::OscPanel(const OscPanelView& panelView, const juce::String& titleText)
    : view(panelView),
      title(titleText)
{
    // The tick shares one clock with every other 33 ms SharedTimer rather than owning a framework
    // timer.
    startTimer(33);
}

OscPanel::~OscPanel()
{
    // Leaves the shared clock while the members still exist, so no later round can call tick() on
    // a panel being destroyed.
    stopTimer();
}

bool OscPanel::isSectionOn() const
{
    return ParameterAccess::isOn(view.enabled);
}

void OscPanel::tick()
{
    // A steady on or off state costs no repaint; only a flip against the last requested state
    // repaints the whole plate.
    if (requestedOn.changeTo(isSectionOn()))
        repaint();
    // The level is read only when there is a filler plate to show it on, and the repaint is
    // clipped to that plate.
    if (levelSource && !fillerPlateArea.isEmpty() && motion.advance(levelSource()))
        repaint(fillerPlateArea);
}

void OscPanel::timerCallback()
{
    tick();
}

void OscPanel::paint(juce::Graphics& g)
{
    const bool on = isSectionOn();
    // The cached picture was drawn for the other lit state or another filler area, so it must be
    // drawn again.
    if (on != plateOn || fillerPlateArea != plateFillerArea)
        plate.invalidate();
    plateOn = on;
    plateFillerArea = fillerPlateArea;
    const int w = getWidth();
    const int h = getHeight();

    // The lambda runs only when the cache needs redrawing, and it captures `on` so the picture
    // matches the `plateOn` just stored.
    plate.draw(g, getLocalBounds(), false, [this, on](juce::Graphics& pg) {
        SkeuoPanel::paintPanel(pg, getLocalBounds().toFloat(), 6.0f, on ? Theme::panelLight : Theme::panel,
                               on ? 0.85f : 0.35f, on ? 2.0f : 1.5f);
        if (!fillerPlateArea.isEmpty())
            SkeuoPanel::paintFillerPlate(pg, fillerPlateArea.toFloat(), 5.0f);
    });

    // The waveform stays out of the cache because it changes on every tick.
    if (!fillerPlateArea.isEmpty() && levelSource)
    {
        const auto area = fillerPlateArea.toFloat();
        // Inset by 4 px on each side; jmax keeps a filler plate narrower than 8 px from giving a
        // negative size, e.g. 6 px wide gives 0.
        SkeuoPanel::paintLiveWaveform(g,
                                      { area.getX() + 4.0f, area.getY() + 4.0f,
                                        juce::jmax(0.0f, area.getWidth() - 8.0f),
                                        juce::jmax(0.0f, area.getHeight() - 8.0f) },
                                      motion.smoothedLevel, motion.wavePhase);
    }

    g.setColour(on ? Theme::accent : Theme::textDim.withAlpha(static_cast<juce::uint8>(0xB2)));
    g.setFont(AppFonts::heading(12.0f));
    // The title box starts 8 px in and 4 px down, is w - 16 wide and at most 14 high; e.g. a panel
    // 10 px high gives a box 2 px high.
    g.drawText(title,
               juce::Rectangle<float>(8.0f, 4.0f, static_cast<float>(juce::jmax(0, w - 16)),
                                      static_cast<float>(juce::jmin(juce::jmax(0, h - 8), 14))),
               juce::Justification::topLeft, true);
}
