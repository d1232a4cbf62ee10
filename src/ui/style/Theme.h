#pragma once

#include <juce_graphics/juce_graphics.h>

// The window's palette. Every widget takes its colours from here (or from black and white),
// so that one change recolours the whole interface.
namespace Theme
{
inline const juce::Colour background { 0xFF0D0D0D };
inline const juce::Colour panel { 0xFF1A1A1A };
inline const juce::Colour panelLight { 0xFF262626 };
inline const juce::Colour accent { 0xFFFFD400 };
inline const juce::Colour accent2 { 0xFFE6C200 };
inline const juce::Colour fillerPlate { 0xFF8F4D14 };
inline const juce::Colour warn { 0xFFFFAA00 };
inline const juce::Colour cool { 0xFFFFF5CC };
inline const juce::Colour tie { 0xFFCC9900 };
inline const juce::Colour text { 0xFFF5F0E0 };
inline const juce::Colour textDim { 0xFF8A8270 };
inline const juce::Colour meterGood { 0xFFFFD400 };
inline const juce::Colour meterHot { 0xFFFF3B30 };
inline const juce::Colour modLfo1 { 0xFF5EC8F2 };
inline const juce::Colour modLfo2 { 0xFF62FFB8 };
inline const juce::Colour modEnv1 { 0xFFFFB84D };
inline const juce::Colour modEnv2 { 0xFFFF6EC7 };
inline const juce::Colour playIndicator { 0xFF5CFF8A };

// Colour of modulation source 0..3 (LFO 1, LFO 2, envelope 1, envelope 2); other indices
// are clamped into that range.
juce::Colour modSourceColour(int source);
} // namespace Theme
