/*
 * Maps a modulation source index to its colour, clamping other indices into 0..3.
 */
#include "ui/style/Theme.h"

#include <array>

namespace Theme
{
juce::Colour modSourceColour(int source)
{
    static const std::array<juce::Colour, 4> colours { modLfo1, modLfo2, modEnv1, modEnv2 };
    return colours[static_cast<size_t>(juce::jlimit(0, 3, source))];
}
} // namespace Theme
