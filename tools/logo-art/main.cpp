// Draws the two logo images that the plug-in embeds and writes them as PNG files.
//
//   logo-art <resources folder> [preview folder]
//
// Reads the display fonts from the resources folder and writes zelkor_logo.png (1774 x 887)
// and tollivane_logo.png (600 x 400) into it. The product logo is recoloured at run time,
// so its shape lives only in the alpha channel; the maker logo keeps its colours.
// With a preview folder it also writes both logos as the window shows them, on the dark
// background with the product logo in the accent colour, for a person to judge.

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <iostream>

namespace
{
juce::Typeface::Ptr loadTypeface(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(bytes.getData(), bytes.getSize());
}

// The outline of a line of text, scaled to fill `area` while keeping its proportions.
juce::Path textPath(juce::Typeface::Ptr face, const juce::String& text, juce::Rectangle<float> area)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(juce::Font(face).withHeight(100.0f), text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath(path);
    path.applyTransform(path.getTransformToScaleToFit(area, true, juce::Justification::centred));
    return path;
}

// One bar of an acid line: a falling saw that bends into a resonant wobble, repeated.
juce::Path acidWave(juce::Rectangle<float> area, int cycles)
{
    juce::Path wave;
    const int steps = 600;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // The last point ends the final cycle instead of starting a new one.
        const float cycleT = i == steps ? 1.0f : std::fmod(t * static_cast<float>(cycles), 1.0f);
        const float saw = 1.0f - 2.0f * cycleT;
        const float ring = 0.35f * std::sin(cycleT * 6.2831853f * 3.0f) * (1.0f - cycleT);
        const float y = area.getCentreY() - 0.5f * area.getHeight() * 0.9f * (0.75f * saw + ring);
        const float x = area.getX() + t * area.getWidth();
        if (i == 0)
            wave.startNewSubPath(x, y);
        else
            wave.lineTo(x, y);
    }
    return wave;
}

juce::Image drawProductLogo(juce::Typeface::Ptr display)
{
    juce::Image image(juce::Image::ARGB, 1774, 887, true);
    juce::Graphics g(image);
    const auto bounds = image.getBounds().toFloat();

    // Word mark.
    const auto wordArea = bounds.withTrimmedTop(90.0f).withHeight(470.0f).reduced(90.0f, 0.0f);
    const auto word = textPath(display, "ZELKOR", wordArea);
    g.setColour(juce::Colours::white);
    g.fillPath(word);

    // Two thin cuts through the letters, so the mark reads as machined metal.
    const auto wb = word.getBounds();
    for (int i = 0; i < 2; ++i)
    {
        const float y = wb.getY() + wb.getHeight() * (0.52f + 0.07f * static_cast<float>(i));
        image.clear(juce::Rectangle<float>(wb.getX(), y, wb.getWidth(), 8.0f).getSmallestIntegerContainer());
    }

    // The acid line underneath, fading out towards both ends.
    const auto waveArea = juce::Rectangle<float>(140.0f, 610.0f, 1494.0f, 180.0f);
    juce::Path wave = acidWave(waveArea, 4);
    juce::Path stroke;
    juce::PathStrokeType(22.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(stroke, wave);
    juce::ColourGradient fade(juce::Colours::white.withAlpha(0.0f), waveArea.getX(), 0.0f,
                              juce::Colours::white.withAlpha(0.0f), waveArea.getRight(), 0.0f, false);
    fade.addColour(0.18, juce::Colours::white);
    fade.addColour(0.82, juce::Colours::white);
    g.setGradientFill(fade);
    g.fillPath(stroke);

    // A faint baseline under the wave.
    g.setColour(juce::Colours::lightgrey.withAlpha(0.45f));
    g.fillRoundedRectangle(juce::Rectangle<float>(140.0f, 822.0f, 1494.0f, 10.0f), 5.0f);
    return image;
}

juce::Image drawMakerLogo(juce::Typeface::Ptr marker)
{
    juce::Image image(juce::Image::ARGB, 600, 400, true);
    juce::Graphics g(image);

    const juce::Colour amber(0xFFE8A33A);
    const juce::Colour paper(0xFFF2EBDD);

    // Emblem: a ring with a tuning-fork stem.
    const juce::Point<float> centre(300.0f, 130.0f);
    const float radius = 92.0f;
    g.setColour(amber);
    g.drawEllipse(juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre), 16.0f);
    juce::Path fork;
    fork.startNewSubPath(centre.x - 34.0f, centre.y - 52.0f);
    fork.lineTo(centre.x - 34.0f, centre.y - 2.0f);
    fork.quadraticTo(centre.x - 34.0f, centre.y + 22.0f, centre.x, centre.y + 22.0f);
    fork.quadraticTo(centre.x + 34.0f, centre.y + 22.0f, centre.x + 34.0f, centre.y - 2.0f);
    fork.lineTo(centre.x + 34.0f, centre.y - 52.0f);
    fork.startNewSubPath(centre.x, centre.y + 22.0f);
    fork.lineTo(centre.x, centre.y + 64.0f);
    g.setColour(paper);
    g.strokePath(fork,
                 juce::PathStrokeType(15.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Name.
    g.setColour(paper);
    g.fillPath(textPath(marker, "Tollivane", juce::Rectangle<float>(40.0f, 252.0f, 520.0f, 120.0f)));
    return image;
}

// The logo as the window shows it: each pixel's alpha kept, its colour replaced.
juce::Image onBackground(const juce::Image& logo, bool tint)
{
    const juce::Colour background(0xFF0D0D0D), accent(0xFFFFD400);
    juce::Image shown(juce::Image::ARGB, logo.getWidth(), logo.getHeight(), true);
    juce::Graphics g(shown);
    g.fillAll(background);
    juce::Image art = logo.createCopy();
    if (tint)
        for (int y = 0; y < art.getHeight(); ++y)
            for (int x = 0; x < art.getWidth(); ++x)
                if (const auto a = art.getPixelAt(x, y).getAlpha(); a != 0)
                    art.setPixelAt(x, y, accent.withAlpha(a));
    g.drawImageAt(art, 0, 0);
    return shown;
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (!out.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream(image, out);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: logo-art <resources folder> [preview folder]\n";
        return 2;
    }
    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    auto display = loadTypeface(folder.getChildFile("BlackOpsOneRegular.ttf"));
    auto marker = loadTypeface(folder.getChildFile("PermanentMarkerRegular.ttf"));
    if (display == nullptr || marker == nullptr)
    {
        std::cerr << "logo-art: fonts not found in " << folder.getFullPathName() << "\n";
        return 1;
    }
    const auto product = drawProductLogo(display);
    const auto maker = drawMakerLogo(marker);
    bool ok = writePng(product, folder.getChildFile("zelkor_logo.png"))
              && writePng(maker, folder.getChildFile("tollivane_logo.png"));
    if (ok && argc == 3)
    {
        const juce::File preview(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
        ok = preview.createDirectory()
             && writePng(onBackground(product, true), preview.getChildFile("zelkor_logo_preview.png"))
             && writePng(onBackground(maker, false), preview.getChildFile("tollivane_logo_preview.png"));
    }
    if (!ok)
    {
        std::cerr << "logo-art: could not write the images\n";
        return 1;
    }
    return 0;
}
