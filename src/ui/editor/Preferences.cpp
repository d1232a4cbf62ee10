#include "ui/editor/Preferences.h"

#include "core/DecimalPrefix.h"

namespace
{
const juce::Identifier zoomAttribute { "uiScalePercent" };

// Writes the document through a temporary file beside the target, which replaces the target
// only when every byte reached the disk.
bool replaceFileWithXml(const juce::File& target, const juce::XmlElement& root)
{
    const juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out(temporary.getFile(), 16384);
        if (!out.openedOk())
            return false;
        root.writeTo(out);
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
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
    return replaceFileWithXml(prefsFile(), *root);
}
} // namespace Preferences
