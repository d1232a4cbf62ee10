#include "ui/editor/Preferences.h"

#include "core/CheckedFileWrite.h"
#include "core/DecimalPrefix.h"
#include "core/RegularFile.h"
#include "core/Utf8Text.h"

namespace
{
const juce::Identifier zoomAttribute { "uiScalePercent" };

// Ours holds one short element; anything larger is not our file.
constexpr juce::int64 maxPrefsBytes = 64 * 1024;

// The file's document, when the file is a regular one of at most maxPrefsBytes whose bytes are
// well-formed UTF-8 XML; null otherwise. The file is the user's to edit, and the framework's own
// file reading decodes whatever bytes it finds without checking them.
std::unique_ptr<juce::XmlElement> readDocument(const juce::File& file)
{
    const auto bytes = RegularFile::read(file, maxPrefsBytes);
    if (!bytes)
        return nullptr;
    const auto text = Utf8Text::decode(static_cast<const char*>(bytes->getData()), bytes->getSize());
    return text ? juce::parseXML(*text) : nullptr;
}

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
    const auto root = readDocument(prefsFile());
    if (root == nullptr || !root->hasAttribute(zoomAttribute))
        return 0;
    return readDecimalPrefix(root->getStringAttribute(zoomAttribute));
}

bool writeZoomPercent(int percent)
{
    settingsFolder().createDirectory();

    auto root = readDocument(prefsFile());
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement>("Prefs");
    root->setAttribute(zoomAttribute, percent);
    const auto bytes = documentBytes(*root);
    return replaceFileContent(prefsFile(), bytes.getData(), bytes.getSize());
}
} // namespace Preferences
