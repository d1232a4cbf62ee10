/*
 * Turns a level into a meter column's layout, colours and text in measure, which draw then paints.
 * decibelText gives the label, and fallToward in the header sets how fast the shown value decays
 * between ticks.
 */
#include "ui/controls/LimiterMeterColumn.h"

#include "ui/style/Theme.h"

namespace LimiterMeterColumn
{
juce::String decibelText(float value)
{
    // -99 dB or lower counts as silence.
    if (value <= -99.0f)
        return "-inf";
    // Zero and -0.0 both print as "+0.0"; abs keeps a negative zero from printing "+-0.0".
    if (value >= 0.0f)
        return "+" + juce::String(std::abs(value), 1);
    return juce::String(value, 1);
}

Look measure(juce::Rectangle<int> area, float v, float lo, float hi, bool isGainReduction)
{
    Look look;
    // 4 px side margins and 2 px top and bottom, clamped to zero for tiny areas.
    auto inner = juce::Rectangle<int>(area.getX() + 4, area.getY() + 2, juce::jmax(area.getWidth() - 8, 0),
                                      juce::jmax(area.getHeight() - 4, 0));
    look.captionRow = inner.removeFromTop(13);
    inner.removeFromTop(2);
    look.valueRow = inner.removeFromBottom(14);
    inner.removeFromBottom(2);

    // The bar is at most 16 px wide and centred in the space left.
    const int barWidth = juce::jmin(inner.getWidth(), 16);
    look.track = { inner.getX() + (inner.getWidth() - barWidth) / 2, inner.getY(), barWidth,
                   inner.getHeight() };

    // Example on -60..6: v = -27 gives 33 / 66 = 0.5. Values outside the scale are clamped to
    // 0..1.
    const float p = (v - lo) / (hi - lo);
    look.proportion = p < 0.0f ? 0.0f : juce::jmin(p, 1.0f);
    const int fillHeight =
        juce::jmin(static_cast<int>(static_cast<float>(look.track.getHeight()) * look.proportion),
                   look.track.getHeight());
    look.fill = look.track.withTop(look.track.getBottom() - fillHeight);

    // Gain reduction is always drawn in the warning colour. Levels turn hot above 0.85 of the
    // scale, which on -60..6 is about -3.9 dB.
    look.fillColour = isGainReduction           ? Theme::warn
                      : look.proportion > 0.85f ? Theme::meterHot
                                                : Theme::meterGood;
    look.valueColour = isGainReduction && v > 0.1f ? Theme::warn : Theme::text;
    // Gain reduction is shown negated, so a reduction of 3 dB reads "-3.0".
    look.valueText = decibelText(isGainReduction ? -v : v);
    return look;
}

void draw(juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption, float v, float lo,
          float hi, bool isGainReduction)
{
    const auto look = measure(area, v, lo, hi, isGainReduction);

    g.setColour(Theme::textDim);
    g.setFont(juce::Font(10.0f, juce::Font::bold));
    g.drawText(caption, look.captionRow, juce::Justification::centred, true);

    g.setColour(look.valueColour);
    g.setFont(juce::Font(10.5f, juce::Font::bold));
    g.drawText(look.valueText, look.valueRow, juce::Justification::centred, true);

    g.setColour(Theme::background);
    g.fillRoundedRectangle(look.track.toFloat(), 3.0f);
    g.setColour(look.fillColour);
    g.fillRoundedRectangle(look.fill.toFloat(), 3.0f);
}
} // namespace LimiterMeterColumn
