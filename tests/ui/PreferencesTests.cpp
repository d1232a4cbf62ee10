#include "ui/editor/Preferences.h"

#include "EditorFixture.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

namespace
{
class PreferencesFile : public ::testing::Test
{
protected:
    void SetUp() override { EditorFixture::forgetPreferences(); }

    static void writeRaw(const juce::String& text)
    {
        Preferences::settingsFolder().createDirectory();
        ASSERT_TRUE(Preferences::prefsFile().replaceWithText(text));
    }
};
} // namespace

TEST_F(PreferencesFile, FirstWriteMakesTheFolderAndAFreshDocument)
{
    EXPECT_EQ(Preferences::readZoomPercent(), 0);
    ASSERT_TRUE(Preferences::writeZoomPercent(75));

    EXPECT_EQ(Preferences::prefsFile().loadFileAsString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Prefs uiScalePercent=\"75\"/>\r\n");
    EXPECT_EQ(Preferences::readZoomPercent(), 75);
    // Nothing is left behind by the temporary file.
    EXPECT_EQ(Preferences::settingsFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories
                                                                  | juce::File::ignoreHiddenFiles),
              1);
}

TEST_F(PreferencesFile, ReadsTheAttributeAsADecimalPrefix)
{
    const std::pair<const char*, int> cases[] {
        { "125abc", 125 }, { "  80", 80 }, { "abc", 0 }, { "-20", -20 }, { "+90", 90 }, { "", 0 },
    };
    for (const auto& [text, expected] : cases)
    {
        writeRaw(juce::String("<Prefs uiScalePercent=\"") + text + "\"/>");
        EXPECT_EQ(Preferences::readZoomPercent(), expected) << text;
    }

    writeRaw("<Prefs other=\"1\"/>");
    EXPECT_EQ(Preferences::readZoomPercent(), 0);
}

TEST_F(PreferencesFile, KeepsTheRootsTagAndOtherContentWhenWriting)
{
    writeRaw("<Settings uiScalePercent=\"90\" theme=\"dark\"><Recent name=\"a\"/></Settings>");
    EXPECT_EQ(Preferences::readZoomPercent(), 90);

    ASSERT_TRUE(Preferences::writeZoomPercent(110));
    const auto root = juce::parseXML(Preferences::prefsFile());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTagName(), "Settings");
    EXPECT_EQ(root->getStringAttribute("theme"), "dark");
    EXPECT_EQ(root->getIntAttribute("uiScalePercent"), 110);
    ASSERT_NE(root->getChildByName("Recent"), nullptr);
}

TEST_F(PreferencesFile, ReplacesAFileThatIsNotXml)
{
    writeRaw("zoom is big");
    EXPECT_EQ(Preferences::readZoomPercent(), 0);

    ASSERT_TRUE(Preferences::writeZoomPercent(150));
    const auto root = juce::parseXML(Preferences::prefsFile());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTagName(), "Prefs");
    EXPECT_EQ(root->getNumAttributes(), 1);
    EXPECT_EQ(Preferences::readZoomPercent(), 150);
}

TEST_F(PreferencesFile, AFailedWriteLeavesNothingBehindAndReportsIt)
{
    // A folder where the file should be cannot be replaced by a file.
    EditorFixture::blockPreferencesFile();
    EXPECT_FALSE(Preferences::writeZoomPercent(90));
    EXPECT_TRUE(Preferences::prefsFile().isDirectory());
    EXPECT_EQ(Preferences::readZoomPercent(), 0);

    // A write that comes up short, as on a full disk, leaves the old file whole.
    EditorFixture::forgetPreferences();
    ASSERT_TRUE(Preferences::writeZoomPercent(90));
    const auto before = Preferences::prefsFile().loadFileAsString();
    {
        const FileSizeLimit limit(20);
        EXPECT_FALSE(Preferences::writeZoomPercent(110));
    }
    EXPECT_EQ(Preferences::prefsFile().loadFileAsString(), before);
    EXPECT_EQ(Preferences::settingsFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    // A file where the settings folder should be.
    EditorFixture::forgetPreferences();
    ASSERT_TRUE(Preferences::settingsFolder().replaceWithText("not a folder"));
    EXPECT_FALSE(Preferences::writeZoomPercent(90));
    EXPECT_EQ(Preferences::settingsFolder().loadFileAsString(), "not a folder");
    Preferences::settingsFolder().deleteFile();
}

// The file is the user's to edit: bytes that are not well-formed UTF-8 (here an overlong NUL, which
// the framework's decoder would copy past the text it allocated) make it unreadable, like any
// malformed file, and the next write replaces it; well-formed non-ASCII text reads as before.
TEST_F(PreferencesFile, AFileThatIsNotWellFormedUtf8IsUnreadableAndReplacedOnTheNextWrite)
{
    Preferences::settingsFolder().createDirectory();
    const std::string malformed =
        "<Prefs uiScalePercent=\"90\" note=\"bad\xC0\x80" + std::string(180, 'a') + "\"/>";
    ASSERT_TRUE(Preferences::prefsFile().replaceWithData(malformed.data(), malformed.size()));
    EXPECT_EQ(Preferences::readZoomPercent(), 0);
    ASSERT_TRUE(Preferences::writeZoomPercent(110));
    EXPECT_EQ(Preferences::readZoomPercent(), 110);

    const std::string wellFormed = "<Prefs uiScalePercent=\"90\" note=\"B\xC3\xA4sse \xF0\x9F\x8E\xB8\"/>";
    ASSERT_TRUE(Preferences::prefsFile().replaceWithData(wellFormed.data(), wellFormed.size()));
    EXPECT_EQ(Preferences::readZoomPercent(), 90);
}
