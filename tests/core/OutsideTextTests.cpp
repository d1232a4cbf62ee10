// Bytes from outside made into text: folder listings, state blobs and preset files. Run under the
// sanitizers, a malformed sequence that reached the framework's UTF-8 decoder would show as a read
// or write past a block; here each must be refused before, and each well-formed name must stay.
#include "core/PluginProcessor.h"
#include "core/PresetFile.h"
#include "core/PresetLibrary.h"
#include "core/RegularFile.h"
#include "core/Utf8Text.h"
#include "support/JuceTestEnvironment.h"
#include "support/ProcessorHelpers.h"
#include "support/RawNameFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{
struct Sequence
{
    const char* what;
    std::string bytes;
    bool wellFormed;
};

// clang-format off
const std::vector<Sequence> sequences {
    { "overlong NUL",                  "\xC0\x80",                 false },
    { "overlong '/' in two bytes",     "\xC0\xAF",                 false },
    { "overlong '/' in three bytes",   "\xE0\x80\xAF",             false },
    { "overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF",         false },
    { "cut short: lead byte alone",    "\xE2",                     false },
    { "cut short: two of three",       "\xE2\x82",                 false },
    { "cut short: three of four",      "\xF0\x9F\x8E",             false },
    { "lone continuation byte",        "\x80",                     false },
    { "lone continuation bytes",       "\xBF\xBF",                 false },
    { "high surrogate",                "\xED\xA0\x80",             false },
    { "low surrogate",                 "\xED\xBF\xBF",             false },
    { "above U+10FFFF",                "\xF4\x90\x80\x80",         false },
    { "five-byte form",                "\xF8\x88\x80\x80\x80",     false },
    { "six-byte form",                 "\xFC\x84\x80\x80\x80\x80", false },
    { "bytes FE and FF",               "\xFE\xFF",                 false },
    { "Latin-1 e acute",               "\xE9",                     false },
    { "NUL byte",                      std::string(1, '\0'),       false },
    { "German",                        "B\xC3\xA4sse",             true },
    { "Chinese",                       "\xE4\xBD\x8E\xE9\x9F\xB3", true },
    { "four-byte emoji",               "\xF0\x9F\x8E\xB8",         true },
    { "last before surrogates",        "\xED\x9F\xBF",             true },
    { "first after surrogates",        "\xEE\x80\x80",             true },
    { "U+10FFFF",                      "\xF4\x8F\xBF\xBF",         true },
};
// clang-format on

// The name a sequence makes: the shape, a short prefix, the sequence and a long tail.
std::string nameWith(const Sequence& s)
{
    return "bad" + s.bytes + std::string(180, 'a');
}

// A blob of the framework's layout whose text is exactly `text`: no terminating zero, and the
// block ends where the declared length does, so that a decoder reading on trips the sanitizer.
juce::MemoryBlock blobEndingWith(const std::string& text)
{
    juce::MemoryBlock block(8 + text.size());
    auto* bytes = static_cast<char*>(block.getData());
    const juce::uint32 header[] = { juce::ByteOrder::swapIfBigEndian(static_cast<juce::uint32>(0x21324356)),
                                    juce::ByteOrder::swapIfBigEndian(
                                        static_cast<juce::uint32>(text.size())) };
    std::memcpy(bytes, header, sizeof(header));
    std::copy(text.begin(), text.end(), bytes + 8);
    return block;
}

// A state that sets the volume to 0.25, with the sequence inside an attribute of its own.
std::string volumeStateWith(const std::string& sequence)
{
    return "<PARAMETERS note=\"" + sequence + "\"><PARAM id=\"volume\" value=\"0.25\"/></PARAMETERS>";
}

} // namespace

TEST(Utf8Text, AcceptsExactlyTheWellFormedSequencesAndDecodesThemUnchanged)
{
    for (const auto& s : sequences)
    {
        SCOPED_TRACE(s.what);
        // Alone, between ASCII, and at the very end of a longer range.
        for (const auto& bytes : { s.bytes, "x" + s.bytes + "y", std::string(40, 'z') + s.bytes })
        {
            EXPECT_EQ(Utf8Text::isWellFormed(bytes.data(), bytes.size()), s.wellFormed);
            const auto text = Utf8Text::decode(bytes.data(), bytes.size());
            ASSERT_EQ(text.has_value(), s.wellFormed);
            if (text)
            {
                EXPECT_EQ(std::string(text->toRawUTF8()), bytes);
            }
        }
    }
    EXPECT_TRUE(Utf8Text::decode("", 0).has_value());
}

// Text cut to a byte limit ends between two characters: a cut that falls inside a character of
// two, three or four bytes drops that character whole.
TEST(Utf8Text, CutsToAByteLimitBetweenTwoCharacters)
{
    const auto text = [](const char* utf8) { return juce::String::fromUTF8(utf8); };
    const struct
    {
        const char* what;
        juce::String text;
        size_t maxBytes;
        juce::String expected;
    } cases[] {
        { "fits", text("abc"), 3, text("abc") },
        { "ASCII", text("abcd"), 3, text("abc") },
        { "nothing fits", text("abc"), 0, {} },
        { "just before a two-byte character", text("B\xC3\xA4sse"), 1, text("B") },
        { "inside a two-byte character", text("B\xC3\xA4sse"), 2, text("B") },
        { "just after a two-byte character", text("B\xC3\xA4sse"), 3, text("B\xC3\xA4") },
        { "inside a three-byte character", text("\xE4\xBD\x8E\xE9\x9F\xB3"), 5, text("\xE4\xBD\x8E") },
        { "after a three-byte character", text("\xE4\xBD\x8E\xE9\x9F\xB3"), 6,
          text("\xE4\xBD\x8E\xE9\x9F\xB3") },
        { "one byte into a four-byte character", text("a\xF0\x9F\x8E\xB8"), 2, text("a") },
        { "three bytes into a four-byte character", text("a\xF0\x9F\x8E\xB8"), 4, text("a") },
        { "a whole four-byte character",
          text("a\xF0\x9F\x8E\xB8"
               "b"),
          5, text("a\xF0\x9F\x8E\xB8") },
    };
    for (const auto& c : cases)
    {
        const auto cut = Utf8Text::cutToBytes(c.text, c.maxBytes);
        EXPECT_EQ(cut, c.expected) << c.what;
        EXPECT_LE(cut.getNumBytesAsUTF8(), c.maxBytes) << c.what;
        EXPECT_TRUE(Utf8Text::isWellFormed(cut.toRawUTF8(), cut.getNumBytesAsUTF8())) << c.what;
    }
}

// Every name of the table in one folder, each holding a state that marks it: the well-formed names
// are listed under their own text and load, the others are left out, and nothing is read or written
// past a block (the sanitizer tree would stop here).
TEST(OutsideText, AFolderOfMalformedAndWellFormedNamesListsTheWellFormedOnesWhichLoad)
{
    RawNameFolder temporary;
    std::set<std::string> expected;
    for (size_t i = 0; i < sequences.size(); ++i)
    {
        const auto& s = sequences[i];
        if (s.bytes.find('\0') != std::string::npos)
            continue; // no file name holds a NUL
        QuarvoAudioProcessor marker;
        // The step count marks which file a state came from.
        marker.setParamNormalized("patternLength", static_cast<float>(i + 1));
        ASSERT_TRUE(temporary.write(nameWith(s) + PresetFile::extension, saveState(marker))) << s.what;
        if (s.wellFormed)
            expected.insert(nameWith(s));
    }

    const PresetLibrary library(temporary.folder);
    std::set<std::string> listed;
    for (const auto& entry : library.list())
    {
        const std::string name = entry.name.toRawUTF8();
        listed.insert(name);
        const auto content = library.readListed(entry.file);
        ASSERT_TRUE(content.has_value()) << name;
        QuarvoAudioProcessor loaded;
        restoreState(loaded, *content);
        for (size_t i = 0; i < sequences.size(); ++i)
        {
            if (nameWith(sequences[i]) == name)
            {
                EXPECT_EQ(plain(loaded, "patternLength"), static_cast<float>(i + 1)) << sequences[i].what;
            }
        }
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(RegularFile::filesIn(temporary.folder).size(), expected.size());
}

// A state or preset text that is not well-formed is refused like any malformed state (the volume
// keeps its value), also when the malformed bytes end the block; a well-formed one is restored.
TEST(OutsideText, AStateWhoseTextIsNotWellFormedIsRefusedWithoutReadingPastIt)
{
    RawNameFolder temporary;
    QuarvoAudioProcessor direct, fromFile;
    for (const auto& s : sequences)
    {
        SCOPED_TRACE(s.what);
        const auto inside = blobEndingWith(volumeStateWith(s.bytes));
        const auto atTheEnd = blobEndingWith(volumeStateWith("") + s.bytes);
        for (const auto* blob : { &inside, &atTheEnd })
        {
            // Each starts from the default volume, which a refused state leaves as it is.
            for (auto* processor : { &direct, &fromFile })
                processor->setParamNormalized("volume", 0.8f);
            restoreState(direct, *blob);

            // The same bytes as a preset file, read back as the window reads a listed preset.
            ASSERT_TRUE(temporary.write("state.quarvopreset", *blob));
            const auto read = PresetLibrary(temporary.folder).read("state");
            ASSERT_TRUE(read.has_value());
            restoreState(fromFile, *read);

            // A NUL ends the text where the framework's reading ends it: what precedes it counts.
            const bool restores = s.wellFormed || (blob == &atTheEnd && s.bytes[0] == '\0');
            for (auto* processor : { &direct, &fromFile })
                EXPECT_FLOAT_EQ(plain(*processor, "volume"), restores ? 0.25f : 0.8f);
        }
    }
}
