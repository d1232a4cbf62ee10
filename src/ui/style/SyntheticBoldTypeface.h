#pragma once

#include <juce_graphics/juce_graphics.h>

// A bold style of a typeface that has no bold face of its own: each glyph is the regular
// outline smeared a little to the right and upwards, and advances that much further.
// Kerning is taken over from the regular face.
//
// Asking a font made from memory for bold would otherwise look the face up by name among the
// system's fonts and draw a different family.
class SyntheticBoldTypeface : public juce::CustomTypeface
{
public:
    explicit SyntheticBoldTypeface(juce::Typeface::Ptr regularFace);

    // Extra stroke width, as a fraction of the font height.
    static constexpr float emboldenX = 0.045f;
    static constexpr float emboldenY = 0.02f;

    float getStringWidth(const juce::String& text) override;
    void getGlyphPositions(const juce::String& text, juce::Array<int>& glyphNumbers,
                           juce::Array<float>& xOffsets) override;

protected:
    bool loadGlyphIfPossible(juce::juce_wchar character) override;

private:
    // Kerning pairs are added as glyphs are made, so all glyphs of a text are made before it
    // is measured.
    void makeGlyphsOf(const juce::String& text);

    juce::Typeface::Ptr regular;
    juce::Array<juce::juce_wchar> made, missing;
};
