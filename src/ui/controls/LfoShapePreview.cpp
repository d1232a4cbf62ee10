#include "ui/controls/LfoShapePreview.h"

#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

#include <cmath>

namespace
{
constexpr int firstRandomWaveform = 5; // "Sample & Hold"; "Smooth Random" and "Custom" follow
constexpr int curveSegments = 128;
constexpr float curveHeightShare = 0.48f; // of the inner height, each way from the centre line
} // namespace

LfoShapePreview::LfoShapePreview(QuarvoAudioProcessor& processorToUse, int lfo)
    : processor(processorToUse),
      lfoIndex(lfo)
{
    startTimer(33);
}

LfoShapePreview::~LfoShapePreview()
{
    stopTimer();
}

float LfoShapePreview::waveformValue(int waveform, float t)
{
    switch (waveform)
    {
        case 0:
            return static_cast<float>(std::sin(juce::MathConstants<double>::twoPi * static_cast<double>(t)));
        case 1:
            return 1.0f - 4.0f * std::abs(t - 0.5f);
        case 2:
            return 2.0f * t - 1.0f;
        case 3:
            return 1.0f - 2.0f * t;
        case 4:
            return t < 0.5f ? 1.0f : -1.0f;
        default:
            return 0.0f;
    }
}

void LfoShapePreview::timerCallback()
{
    repaint();
}

void LfoShapePreview::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    SkeuoPanel::paintRecessedWell(g, bounds.toFloat(), 4.0f);

    const int waveform =
        static_cast<int>(ParameterAccess::plainValue(processor, ParamIdBuilder::lfo(lfoIndex, "_waveform")));

    const float innerWidth = juce::jmax(static_cast<float>(getWidth()) - 12.0f, 0.0f);
    const float innerHeight = juce::jmax(static_cast<float>(getHeight()) - 12.0f, 0.0f);
    const float left = 6.0f;
    const float midY = 6.0f + 0.5f * innerHeight;

    if (innerWidth > 0.0f)
    {
        g.setColour(Theme::textDim.withAlpha(static_cast<juce::uint8>(0x59)));
        g.fillRect(juce::Rectangle<float>(left, std::floor(midY), innerWidth, 1.0f));
    }

    if (waveform >= firstRandomWaveform)
    {
        g.setColour(Theme::textDim);
        g.setFont(juce::Font(13.0f, juce::Font::bold));
        g.drawText(waveform == firstRandomWaveform ? "SAMPLE & HOLD" : "SMOOTH RANDOM", bounds,
                   juce::Justification::centred, true);
        return;
    }

    const auto pointAt = [&](float t) {
        return juce::Point<float>(left + t * innerWidth,
                                  midY - curveHeightShare * innerHeight * waveformValue(waveform, t));
    };

    juce::Path curve;
    curve.startNewSubPath(pointAt(0.0f));
    for (int i = 1; i <= curveSegments; ++i)
        curve.lineTo(pointAt(static_cast<float>(i) * (1.0f / static_cast<float>(curveSegments))));

    juce::Path fill(curve);
    fill.lineTo(left + innerWidth, midY);
    fill.lineTo(left, midY);
    fill.closeSubPath();

    const juce::Colour colour = Theme::modSourceColour(lfoIndex);
    g.setColour(colour.withAlpha(static_cast<juce::uint8>(0x33)));
    g.fillPath(fill);
    g.setColour(colour);
    g.strokePath(curve,
                 juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const float phase = processor.uiLfoPhase[lfoIndex == 0 ? 0 : 1].load();
    g.setColour(Theme::playIndicator);
    g.fillEllipse(juce::Rectangle<float>(8.0f, 8.0f).withCentre(pointAt(phase)));
}
