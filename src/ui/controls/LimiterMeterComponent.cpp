/*
 * Shows the limiter's input, output and gain-reduction meters beside its threshold knob and
 * padlock. Each 33 ms timer tick reads the three engine levels, lets the shown values fall toward
 * them and repaints only the meter strip. resized fixes the knob, padlock and meter areas that
 * paint then fills in.
 */
#include "ui/controls/LimiterMeterComponent.h"

#include "core/ParamIDs.h"
#include "ui/controls/LimiterMeterColumn.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

LimiterMeterComponent::LimiterMeterComponent(QuarvoAudioProcessor& processor)
    : LimiterMeterComponent(ProcessorViews::limiterMeter(processor))
{
}

LimiterMeterComponent::LimiterMeterComponent(const LimiterMeterView& meterView)
    : view(meterView)
{
    thresholdKnob = std::make_unique<ModulatableKnob>(view.knobs, ParamIDs::limiterThreshold, "Threshold",
                                                      juce::Colour());
    addAndMakeVisible(*thresholdKnob);

    lockButton.setColour(juce::ToggleButton::tickColourId, Theme::warn);
    addAndMakeVisible(lockButton);
    lockButton.attach(view.knobs.parameters, ParamIDs::limiterLocked);

    startTimer(33);
}

LimiterMeterComponent::~LimiterMeterComponent()
{
    stopTimer();
}

void LimiterMeterComponent::tick()
{
    // Relaxed loads: each value is read on its own, not all three from one instant.
    const float engine[] { view.inputLevelDb.load(std::memory_order_relaxed),
                           view.outputLevelDb.load(std::memory_order_relaxed),
                           view.gainReductionDb.load(std::memory_order_relaxed) };
    bool changed = false;
    for (size_t i = 0; i < shownLevelDb.size(); ++i)
    {
        // Example: shown -10 dB and engine -20 dB gives -11.2 dB after this tick; an engine value
        // of -5 dB shows at once.
        const float shown = LimiterMeterColumn::fallToward(shownLevelDb[i], engine[i]);
        changed = changed || shown != shownLevelDb[i];
        shownLevelDb[i] = shown;
    }
    if (changed)
        repaint(meterAreas[inputMeter].getUnion(meterAreas[gainReductionMeter]));
}

void LimiterMeterComponent::timerCallback()
{
    tick();
}

void LimiterMeterComponent::resized()
{
    const int w = juce::jmax(getWidth() - 12, 0);
    const int h = juce::jmax(getHeight() - 12, 0);

    // The knob is at most 80 px tall, so gap and meterHeight below never go negative.
    const int knobHeight = juce::jmin(h, 80);
    const int lockWidth = juce::jmin(w, 46);
    lockButton.setBounds(6 + w - lockWidth, 6, lockWidth, juce::jmin(h, 22));
    thresholdKnob->setBounds(6, 6, w - lockWidth, knobHeight);

    const int gap = juce::jmin(h - knobHeight, 6);
    const int y = 6 + knobHeight + gap;
    const int meterHeight = h - knobHeight - gap;

    // Example: w = 200 gives columns of 66, 66 and 68; any remainder goes to GR.
    const int column = w / 3;
    const int second = juce::jmin(w - column, column);
    meterAreas[inputMeter] = { 6, y, column, meterHeight };
    meterAreas[outputMeter] = { 6 + column, y, second, meterHeight };
    meterAreas[gainReductionMeter] = { 6 + column + second, y, w - column - second, meterHeight };
}

void LimiterMeterComponent::paint(juce::Graphics& g)
{
    plate.draw(g, getLocalBounds(), false, [this](juce::Graphics& pg) {
        SkeuoPanel::paintPanel(pg, getLocalBounds().toFloat(), 5.0f, Theme::panelLight, 0.6f, 1.5f);
    });
    // IN and OUT use the scale -60..6 dB, and GR uses 0..24 dB. IN and OUT start at -100 dB, which
    // reads "-inf".
    LimiterMeterColumn::draw(g, meterAreas[inputMeter], "IN", shownLevelDb[inputMeter], -60.0f, 6.0f, false);
    LimiterMeterColumn::draw(g, meterAreas[outputMeter], "OUT", shownLevelDb[outputMeter], -60.0f, 6.0f,
                             false);
    LimiterMeterColumn::draw(g, meterAreas[gainReductionMeter], "GR", shownLevelDb[gainReductionMeter], 0.0f,
                             24.0f, true);
}
