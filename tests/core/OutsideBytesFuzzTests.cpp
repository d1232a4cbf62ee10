// Mutated state blobs, preset files and file names, taken the ways a host and the window take
// them: the host's setStateInformation, the custom-presets listing and the read of a listed
// preset. A fixed seed and a few hundred cases, a few seconds under the sanitizers, which stop
// the program at any read or write past a block; no parameter may end up without a number.

#include "core/PluginProcessor.h"
#include "core/PresetFile.h"
#include "core/PresetLibrary.h"
#include "support/JuceTestEnvironment.h"
#include "support/ProcessorHelpers.h"
#include "support/RawNameFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace testing_support;

namespace
{
constexpr int cases = 1500;

// Bytes that matter to UTF-8 (continuation, overlong and out-of-range leads) and to XML.
constexpr unsigned char telling[] = { 0x00, 0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4,
                                      0xF5, 0xF8, 0xFC, 0xFE, 0xFF, '<',  '>',  '&',  ';',  '"',  '=',  '/' };

char tellingByte(juce::Random& random)
{
    return static_cast<char>(telling[random.nextInt(static_cast<int>(sizeof(telling)))]);
}

// One change: a byte replaced by a telling one or a random one, a telling byte inserted, a byte
// removed, or the tail cut off. The header is fair game: a length may come to point past the end.
void mutate(std::string& bytes, juce::Random& random)
{
    if (bytes.empty())
    {
        bytes.push_back(tellingByte(random));
        return;
    }
    const auto at = static_cast<size_t>(random.nextInt(static_cast<int>(bytes.size())));
    switch (random.nextInt(5))
    {
        case 0:
            bytes[at] = tellingByte(random);
            break;
        case 1:
            bytes[at] = static_cast<char>(random.nextInt(256));
            break;
        case 2:
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), tellingByte(random));
            break;
        case 3:
            bytes.erase(at, 1);
            break;
        default:
            bytes.resize(at);
            break;
    }
}

std::string mutated(std::string bytes, juce::Random& random)
{
    for (int n = 1 + random.nextInt(6); n > 0; --n)
        mutate(bytes, random);
    return bytes;
}

// A file name can hold any byte but NUL and '/'.
std::string asFileName(std::string name)
{
    for (auto& c : name)
        if (c == '\0' || c == '/')
            c = '_';
    return name.empty() ? "_" : name;
}

std::string bytesOf(const juce::MemoryBlock& block)
{
    return { static_cast<const char*>(block.getData()), block.getSize() };
}

// A block of exactly these bytes, so that reading past them trips the sanitizer.
juce::MemoryBlock exactBlock(const std::string& bytes)
{
    return { bytes.data(), bytes.size() };
}
} // namespace

TEST(OutsideBytesFuzz, MutatedStatesPresetFilesAndNamesAreReadWithinTheirBytes)
{
    juce::Random random(0x51a7e);
    QuarvoAudioProcessor source;
    const auto whole = bytesOf(saveState(source));
    // Most cases mutate a short state, which restores quickly under the sanitizers.
    const auto small =
        bytesOf(blobAround("<PARAMETERS><PARAM id=\"volume\" value=\"0.25\"/>"
                           "<PARAM id=\"waveform\" value=\"2\"/><PARAM id=\"n\xC3\xA4me\" value=\"1\"/>"
                           "</PARAMETERS>"));
    const std::string name = "Bass B\xC3\xA4sse \xF0\x9F\x8E\xB8";

    QuarvoAudioProcessor target;
    const RawNameFolder folder;
    const PresetLibrary library(folder.folder);
    int listed = 0;
    for (int i = 0; i < cases; ++i)
    {
        const auto state = exactBlock(mutated(i % 25 == 0 ? whole : small, random));
        restoreState(target, state);

        // The same bytes as a preset file under a mutated name, listed and loaded as the window does.
        folder.clear();
        ASSERT_TRUE(folder.write(asFileName(mutated(name, random)) + PresetFile::extension, state));
        ASSERT_TRUE(folder.write(name + PresetFile::extension, state));
        for (const auto& entry : library.list())
        {
            ++listed;
            if (const auto content = library.readListed(entry.file))
                restoreState(target, exactBlock(bytesOf(*content)));
        }
    }
    // The well-formed name was listed every time.
    EXPECT_GE(listed, cases);
    for (auto* p : target.getParameters())
        EXPECT_TRUE(std::isfinite(p->getValue())) << p->getName(100);
}
