/*
 * Draws one cycle of an LFO's waveform with a moving dot at its phase. The timer hands
 * picture.tick two callbacks, one reading the waveform and one giving the dot's centre. paint
 * hands picture.paint the same dot centre and a painter for everything else. waveformValue gives a
 * value from -1 to 1, which Geometry turns into pixels inside a 6 px margin.
 */
#include "ui/controls/LfoShapePreview.h"

#include "ui/controls/ParameterAccess.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

#include <cmath>

namespace
{
// Waveforms from here up have no curve: no dot, and a name is drawn in place of the curve.
constexpr int firstRandomWaveform = 5; // "Sample & Hold"; "Smooth Random" and "Custom" follow
// 128 straight segments, so the curve has 129 points from t = 0 to t = 1.
constexpr int curveSegments = 128;
} // namespace

LfoShapePreview::LfoShapePreview(QuarvoAudioProcessor& processor, int lfo)
    : LfoShapePreview(ProcessorViews::lfoShape(processor, lfo), lfo)
{
}

LfoShapePreview::LfoShapePreview(const LfoShapeView& shapeView, int lfo)
    : view(shapeView),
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
            // t from 0 to 1 covers exactly one cycle.
            return static_cast<float>(std::sin(juce::MathConstants<double>::twoPi * static_cast<double>(t)));
        case 1:
            // −1 at t = 0, +1 at t = 0.5, −1 again at t = 1.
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

int LfoShapePreview::readWaveform() const
{
    // The plain value is truncated to an int.
    return static_cast<int>(ParameterAccess::plainValue(view.waveform));
}

LfoShapePreview::Geometry LfoShapePreview::geometry() const
{
    Geometry g;
    // 6 px margin on each side; the size is clamped to zero when the view is smaller than 12 px.
    g.innerWidth = juce::jmax(static_cast<float>(getWidth()) - 12.0f, 0.0f);
    g.innerHeight = juce::jmax(static_cast<float>(getHeight()) - 12.0f, 0.0f);
    g.midY = 6.0f + 0.5f * g.innerHeight;
    return g;
}

juce::Point<float> LfoShapePreview::Geometry::pointAt(int waveform, float t) const
{
    // y grows downward, so +1 is above the centre. For a height of 112, innerHeight is 100 and
    // midY is 56, so a value of 1 lands at y = 56 − 48 = 8.
    return { left + t * innerWidth, midY - curveHeightShare * innerHeight * waveformValue(waveform, t) };
}

void LfoShapePreview::timerCallback()
{
    picture.tick(
        *this, [this] { return readWaveform(); }, [this](int waveform) { return dotCentre(waveform); });
}

std::optional<juce::Point<float>> LfoShapePreview::dotCentre(int waveform) const
{
    if (waveform >= firstRandomWaveform)
        return std::nullopt;
    // The phase is drawn where it is, not clamped.
    return geometry().pointAt(waveform, view.phase.load());
}

void LfoShapePreview::paint(juce::Graphics& g)
{
    const int waveform = readWaveform();
    picture.paint(
        g, *this, waveform, [this](juce::Graphics& pg, int shown) { paintPicture(pg, shown); },
        dotCentre(waveform));
}

void LfoShapePreview::paintPicture(juce::Graphics& g, int waveform) const
{
    const auto bounds = getLocalBounds();
    SkeuoPanel::paintRecessedWell(g, bounds.toFloat(), 4.0f);

    const auto geo = geometry();
    if (geo.innerWidth > 0.0f)
    {
        g.setColour(Theme::textDim.withAlpha(static_cast<juce::uint8>(0x59)));
        // Flooring midY puts the 1 px line on a whole pixel row.
        g.fillRect(juce::Rectangle<float>(Geometry::left, std::floor(geo.midY), geo.innerWidth, 1.0f));
    }

    if (waveform >= firstRandomWaveform)
    {
        g.setColour(Theme::textDim);
        g.setFont(juce::Font(13.0f, juce::Font::bold));
        // Index 5 gets the first label; every higher index gets the second.
        g.drawText(waveform == firstRandomWaveform ? "SAMPLE & HOLD" : "SMOOTH RANDOM", bounds,
                   juce::Justification::centred, true);
        return;
    }

    juce::Path curve;
    curve.startNewSubPath(geo.pointAt(waveform, 0.0f));
    for (int i = 1; i <= curveSegments; ++i)
        curve.lineTo(
            geo.pointAt(waveform, static_cast<float>(i) * (1.0f / static_cast<float>(curveSegments))));

    // The fill runs back along the centre line, so it shades the area between the curve and the
    // centre.
    juce::Path fill(curve);
    fill.lineTo(Geometry::left + geo.innerWidth, geo.midY);
    fill.lineTo(Geometry::left, geo.midY);
    fill.closeSubPath();

    const juce::Colour colour = Theme::modSourceColour(lfoIndex);
    g.setColour(colour.withAlpha(static_cast<juce::uint8>(0x33)));
    g.fillPath(fill);
    g.setColour(colour);
    g.strokePath(curve,
                 juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
