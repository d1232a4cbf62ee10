#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>

// The resource table's two lookups are exported from the built bundle beside its entry points.
// A host-side tool finds them under their C++ names as this platform's compiler writes them.
namespace
{
using NamedResource = const char* (*)(const char*, int&);
using OriginalFilename = const char* (*)(const char*);

juce::File bundleLibrary()
{
    const auto found = juce::File(ZELKOR_VST3_BUNDLE_PATH)
                           .getChildFile("Contents")
                           .findChildFiles(juce::File::findFiles, true, "*.so");
    return found.isEmpty() ? juce::File() : found.getFirst();
}
} // namespace

TEST(BundleExports, ResourceLookupsAnswerByResourceName)
{
    const auto library = bundleLibrary();
    ASSERT_TRUE(library.existsAsFile()) << ZELKOR_VST3_BUNDLE_PATH;
    juce::DynamicLibrary bundle;
    ASSERT_TRUE(bundle.open(library.getFullPathName()));

    const auto namedResource =
        reinterpret_cast<NamedResource>(bundle.getFunction("_ZN10BinaryData16getNamedResourceEPKcRi"));
    const auto originalFilename = reinterpret_cast<OriginalFilename>(
        bundle.getFunction("_ZN10BinaryData32getNamedResourceOriginalFilenameEPKc"));
    ASSERT_NE(namedResource, nullptr);
    ASSERT_NE(originalFilename, nullptr);

    int size = -1;
    const char* bytes = namedResource("zelkor_logo_png", size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_GT(size, 8);
    EXPECT_EQ(std::memcmp(bytes + 1, "PNG", 3), 0);
    EXPECT_EQ(namedResource("zelkor_logo.png", size), nullptr);
    EXPECT_EQ(size, 0);

    EXPECT_STREQ(originalFilename("tollivane_logo_png"), "tollivane_logo.png");
    EXPECT_EQ(originalFilename("nothing"), nullptr);
}
