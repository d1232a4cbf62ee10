#pragma once

#include <juce_graphics/juce_graphics.h>

// The two embedded logos, decoded once per process and shared by every editor.
namespace AppLogo
{
// The product logo in the accent colour, each pixel keeping its alpha; empty if it could not
// be decoded.
juce::Image product();

// The maker logo as drawn; empty if it could not be decoded.
juce::Image maker();
} // namespace AppLogo
