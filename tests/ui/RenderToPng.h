#pragma once

// Writes pictures of what the tests draw, for a person to look at. They go to the folder
// named by ZELKOR_RENDER_DIR, or else to "renders" beside the test program.

#include <juce_gui_basics/juce_gui_basics.h>

namespace RenderToPng
{
inline juce::File outputDirectory()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable("ZELKOR_RENDER_DIR", {});
    if (fromEnvironment.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile(fromEnvironment);
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile)
        .getParentDirectory()
        .getChildFile("renders");
}

// Writes `image` as <name>.png and returns the file, or an invalid file if writing failed.
inline juce::File writeImage(const juce::Image& image, const juce::String& name)
{
    const auto folder = outputDirectory();
    if (!folder.createDirectory())
        return {};
    const auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    if (!out.openedOk() || !png.writeImageToStream(image, out))
        return {};
    return file;
}

// Paints `component` (and its children) at `scale` and writes it as <name>.png.
inline juce::File writeComponent(juce::Component& component, const juce::String& name, float scale = 1.0f)
{
    return writeImage(component.createComponentSnapshot(component.getLocalBounds(), true, scale), name);
}
} // namespace RenderToPng
