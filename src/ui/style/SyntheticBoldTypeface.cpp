#include "ui/style/SyntheticBoldTypeface.h"

namespace
{
// The union of four shifted copies. Glyph contours all wind the same way, so with non-zero
// winding the copies add up instead of cancelling where they overlap.
juce::Path smeared(const juce::Path& outline)
{
    juce::Path bold;
    bold.setUsingNonZeroWinding(true);
    const float dx = SyntheticBoldTypeface::emboldenX;
    const float dy = -SyntheticBoldTypeface::emboldenY;
    for (const auto& offset : { juce::Point<float>(0.0f, 0.0f), juce::Point<float>(dx, 0.0f),
                                juce::Point<float>(0.0f, dy), juce::Point<float>(dx, dy) })
        bold.addPath(outline, juce::AffineTransform::translation(offset));
    return bold;
}

float advanceOf(juce::Typeface& face, const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions(text, glyphs, offsets);
    return offsets.isEmpty() ? 0.0f : offsets.getLast();
}
} // namespace

SyntheticBoldTypeface::SyntheticBoldTypeface(juce::Typeface::Ptr regularFace)
    : regular(std::move(regularFace))
{
    // Reads as bold to fonts, yet differs from the plain "Bold" that a font made bold by name
    // asks for: the renderer caches glyphs by family, style and height, and such a font (drawn
    // in a system face) must not share cached glyphs with this one.
    setCharacteristics(regular->getName(), "Synthetic Bold", regular->getAscent(), L' ');
}

float SyntheticBoldTypeface::getStringWidth(const juce::String& text)
{
    makeGlyphsOf(text);
    return CustomTypeface::getStringWidth(text);
}

void SyntheticBoldTypeface::getGlyphPositions(const juce::String& text, juce::Array<int>& glyphNumbers,
                                              juce::Array<float>& xOffsets)
{
    makeGlyphsOf(text);
    CustomTypeface::getGlyphPositions(text, glyphNumbers, xOffsets);
}

void SyntheticBoldTypeface::makeGlyphsOf(const juce::String& text)
{
    for (auto t = text.getCharPointer(); !t.isEmpty();)
    {
        const auto c = t.getAndAdvance();
        if (!made.contains(c) && !missing.contains(c))
            loadGlyphIfPossible(c);
    }
}

bool SyntheticBoldTypeface::loadGlyphIfPossible(juce::juce_wchar character)
{
    if (made.contains(character) || missing.contains(character))
        return false;

    const auto text = juce::String::charToString(character);
    juce::Array<int> glyphNumbers;
    juce::Array<float> offsets;
    regular->getGlyphPositions(text, glyphNumbers, offsets);

    // A character the regular face lacks is left to the fallback face, as it would be there.
    if (glyphNumbers.size() != 1 || offsets.size() != 2
        || glyphNumbers.getFirst() != static_cast<int>(character))
    {
        missing.add(character);
        return false;
    }

    juce::Path outline;
    regular->getOutlineForGlyph(glyphNumbers.getFirst(), outline);
    const float width = offsets[1];
    addGlyph(character, smeared(outline), width + emboldenX);

    for (const auto other : made)
    {
        const auto otherText = juce::String::charToString(other);
        const float otherWidth = advanceOf(*regular, otherText);
        addKerningPair(character, other, advanceOf(*regular, text + otherText) - width - otherWidth);
        addKerningPair(other, character, advanceOf(*regular, otherText + text) - width - otherWidth);
    }
    made.add(character);
    return true;
}
