/*
 * Checks the embedded resources against the files they were built from. The local `table` holds
 * each resource's identifier, original file name, data pointer and size. The tests compare it with
 * the generated name arrays, with the bytes read from the source tree, and with the two name
 * lookups. They also cover unknown names and names that reach a resource only through a matching
 * hash.
 */
#include <BinaryData.h>

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// One resource as the tests expect it. `size` is an int because the generated size constants and
// the lookup's out-parameter are ints.
struct Entry
{
    const char* name;
    const char* fileName;
    const char* data;
    int size;
};

// The order matters: the first test compares index i here with index i of the generated arrays.
// Adding or reordering a resource means changing this table and the count 6 together.
const Entry table[] = {
    { "RobotoCondensedVariable_ttf", "RobotoCondensedVariable.ttf", BinaryData::RobotoCondensedVariable_ttf,
      BinaryData::RobotoCondensedVariable_ttfSize },
    { "PermanentMarkerRegular_ttf", "PermanentMarkerRegular.ttf", BinaryData::PermanentMarkerRegular_ttf,
      BinaryData::PermanentMarkerRegular_ttfSize },
    { "BlackOpsOneRegular_ttf", "BlackOpsOneRegular.ttf", BinaryData::BlackOpsOneRegular_ttf,
      BinaryData::BlackOpsOneRegular_ttfSize },
    { "RubikMonoOneRegular_ttf", "RubikMonoOneRegular.ttf", BinaryData::RubikMonoOneRegular_ttf,
      BinaryData::RubikMonoOneRegular_ttfSize },
    { "zelkor_logo_png", "zelkor_logo.png", BinaryData::zelkor_logo_png, BinaryData::zelkor_logo_pngSize },
    { "tollivane_logo_png", "tollivane_logo.png", BinaryData::tollivane_logo_png,
      BinaryData::tollivane_logo_pngSize },
};

// ZELKOR_SOURCE_DIR must be defined when this file is compiled, and the files on disk are read
// from its src/resources folder.
juce::File resourcesFolder()
{
    return juce::File(ZELKOR_SOURCE_DIR).getChildFile("src/resources");
}

TEST(ResourceTable, ListsTheSixEntriesInOrder)
{
    // This is an ASSERT so that a wrong count stops the test before the loop indexes past either
    // array.
    ASSERT_EQ(BinaryData::namedResourceListSize, 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(BinaryData::namedResourceList[i], table[i].name) << i;
        EXPECT_STREQ(BinaryData::originalFilenames[i], table[i].fileName) << i;
    }
}

TEST(ResourceTable, EachEntryHoldsItsFileBytes)
{
    for (const auto& entry : table)
    {
        juce::MemoryBlock onDisk;
        ASSERT_TRUE(resourcesFolder().getChildFile(entry.fileName).loadFileAsData(onDisk)) << entry.fileName;
        // The sizes are asserted equal before the memcmp, so it never reads past the end of either
        // buffer.
        ASSERT_EQ(static_cast<size_t>(entry.size), onDisk.getSize()) << entry.name;
        EXPECT_EQ(std::memcmp(entry.data, onDisk.getData(), onDisk.getSize()), 0) << entry.name;

        // Starting at -1 lets the check after the lookup prove that the lookup wrote the size.
        int size = -1;
        EXPECT_EQ(BinaryData::getNamedResource(entry.name, size), entry.data) << entry.name;
        EXPECT_EQ(size, entry.size) << entry.name;
        EXPECT_STREQ(BinaryData::getNamedResourceOriginalFilename(entry.name), entry.fileName) << entry.name;
    }
}

TEST(ResourceTable, UnknownNamesFindNothing)
{
    // The cases are a null name, an empty name, a file name in place of an identifier, an
    // identifier missing its suffix, and a name in the wrong case. Each must return null and set
    // the size to 0.
    const char* unknown[] = { nullptr, "", "RobotoCondensedVariable.ttf", "zelkor_logo", "ZELKOR_LOGO_PNG" };
    for (const auto* name : unknown)
    {
        int size = -1;
        EXPECT_EQ(BinaryData::getNamedResource(name, size), nullptr) << (name ? name : "(null)");
        EXPECT_EQ(size, 0) << (name ? name : "(null)");
    }
    EXPECT_EQ(BinaryData::getNamedResourceOriginalFilename("RobotoCondensedVariable.ttf"), nullptr);
    EXPECT_EQ(BinaryData::getNamedResourceOriginalFilename("no_such_png"), nullptr);
}

TEST(ResourceTable, LookupGoesByTheNameHashWithSignedBytes)
{
    // Each name hashes like "zelkor_logo_png" (hash = hash x 31 + byte): the last two bytes are
    // traded so that 31 x b1 + b2 stays the same. The second needs byte 0xEB to count as -21.
    const char* sameHash[] = { "zelkor_logo_poH", "zelkor_logo_pr\xEB" };
    for (const auto* name : sameHash)
    {
        int size = -1;
        // These expect getNamedResource to match on the hash alone, while
        // getNamedResourceOriginalFilename still rejects the name.
        EXPECT_EQ(BinaryData::getNamedResource(name, size), BinaryData::zelkor_logo_png) << name;
        EXPECT_EQ(size, BinaryData::zelkor_logo_pngSize) << name;
        EXPECT_EQ(BinaryData::getNamedResourceOriginalFilename(name), nullptr) << name;
    }
}
} // namespace
