#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded condensed face, parsed once per process and shared by every editor.
namespace AppFonts
{
// The condensed face, plain, at `height` pixels.
juce::Font ui(float height);

// The condensed face at `height` pixels, bold.
juce::Font heading(float height);
} // namespace AppFonts
