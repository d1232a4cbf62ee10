#include "ui/editor/Preferences.h"

#include "core/CheckedFileWrite.h"
#include "core/DecimalPrefix.h"

namespace
{
const juce::Identifier zoomAttribute { "uiScalePercent" };

// The document in the format the framework writes by default (declaration, "\r\n" line ends).
juce::MemoryBlock documentBytes(const juce::XmlElement& root)
{
    juce::MemoryOutputStream out;
    root.writeTo(out);
    return out.getMemoryBlock();
}
} // namespace

namespace Preferences
{
juce::File settingsFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("QuarvoClone");
}

juce::File prefsFile()
{
    return settingsFolder().getChildFile("prefs.xml");
}

int readZoomPercent()
{
    const auto root = juce::parseXML(prefsFile());
    if (root == nullptr || !root->hasAttribute(zoomAttribute))
        return 0;
    return readDecimalPrefix(root->getStringAttribute(zoomAttribute));
}

bool writeZoomPercent(int percent)
{
    settingsFolder().createDirectory();

    auto root = juce::parseXML(prefsFile());
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement>("Prefs");
    root->setAttribute(zoomAttribute, percent);
    const auto bytes = documentBytes(*root);
    return replaceFileContent(prefsFile(), bytes.getData(), bytes.getSize());
}
} // namespace Preferences
