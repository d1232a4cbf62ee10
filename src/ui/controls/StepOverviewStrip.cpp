/*
 * read turns the per-step gate and accent values into two 64-bit masks plus the play position, so
 * the grid can compare states with a few integer tests. paint draws from that state alone.
 */
#include "ui/controls/StepOverviewStrip.h"

#include "ui/controls/ParameterAccess.h"
#include "ui/controls/StepGridLayout.h"
#include "ui/style/SeqTheme.h"

namespace StepOverviewStrip
{
using ParameterAccess::isOn;

State read(const RawParameterValues& values, int playedStep, int currentPage)
{
    State state;
    state.playedStep = playedStep;
    state.currentPage = currentPage;
    for (int i = 0; i < 64; ++i)
    {
        // Accents are read only for gated steps, so an accent bit is never set without its gate
        // bit.
        if (!isOn(values.stepGate[i].value))
            continue;
        // The one is 64 bits wide, so step 63 sets the top bit without overflow.
        state.gates |= std::uint64_t { 1 } << i;
        if (isOn(values.stepAccent[i].value))
            state.accents |= std::uint64_t { 1 } << i;
    }
    return state;
}

void paint(juce::Graphics& g, juce::Rectangle<int> strip, const State& state)
{
    if (strip.isEmpty())
        return;

    const auto area = strip.toFloat();
    const float sy = area.getY(), sh = area.getHeight();
    // Each step's share of the width: 800 pixels give 12.5, and each cell is drawn 12 wide to
    // leave a half-pixel gap.
    const float d = area.getWidth() / 64.0f;
    for (int i = 0; i < 64; ++i)
    {
        const float x = area.getX() + static_cast<float>(i) * d;
        const bool shownPage = i / StepGridLayout::stepsPerPage == state.currentPage;

        g.setColour(shownPage ? SeqTheme::stepOn : SeqTheme::background);
        g.fillRect(x, sy, d - 0.5f, sh);

        if (state.gate(i))
        {
            const auto bar = state.accent(i) ? SeqTheme::accentClr : SeqTheme::highlight;
            // Bars on pages other than the one shown are drawn faded.
            g.setColour(shownPage ? bar : bar.withAlpha(static_cast<juce::uint8>(0x8C)));
            g.fillRect(x, sy + 0.45f * sh, d - 0.5f, juce::jmax(0.55f * sh, 0.0f));
        }

        if (i == state.playedStep)
        {
            g.setColour(Theme::playIndicator);
            g.fillRect(x, sy, d - 0.5f, 2.5f);
        }
    }

    g.setColour(SeqTheme::text.withAlpha(static_cast<juce::uint8>(0x40)));
    // The separators use pageSeparatorX, the same arithmetic as the cells, so each line falls
    // where a page's first cell starts.
    for (int k = 1; k < StepGridLayout::pageCount; ++k)
        g.fillRect(StepGridLayout::pageSeparatorX(strip, k), strip.getY(), 1, strip.getHeight());
}
} // namespace StepOverviewStrip
