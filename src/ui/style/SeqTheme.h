#pragma once

#include "ui/style/Theme.h"

// The step grid's colours, each one a palette colour under the name the grid uses for it.
namespace SeqTheme
{
inline const juce::Colour background = Theme::background;
inline const juce::Colour stepOn = Theme::panelLight;
inline const juce::Colour highlight = Theme::accent;
inline const juce::Colour accentClr = Theme::warn;
inline const juce::Colour slideClr = Theme::cool;
inline const juce::Colour tieClr = Theme::tie;
inline const juce::Colour text = Theme::text;
} // namespace SeqTheme
