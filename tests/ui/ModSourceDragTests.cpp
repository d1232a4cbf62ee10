// Routing by dragging a source tab: the drag's description and the drop.

#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "support/ProcessorHelpers.h"
#include "ui/controls/ModSourceDrag.h"

#include <gtest/gtest.h>

namespace
{
using testing_support::routingsOf;

bool sameRoutings(const std::vector<ModRouting>& actual, const std::vector<ModRouting>& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i].source != expected[i].source || actual[i].targetId != expected[i].targetId
            || actual[i].depth != expected[i].depth)
            return false;
    return true;
}

TEST(ModSourceDrag, DescriptionNamesTheSourceAndReadsBack)
{
    for (int source = 0; source < 4; ++source)
    {
        const auto description = ModSourceDrag::descriptionFor(source);
        EXPECT_EQ(description.toString(), "MOD:" + juce::String(source));
        EXPECT_TRUE(ModSourceDrag::isModSource(description));
        EXPECT_EQ(ModSourceDrag::sourceIndexOf(description), source);
    }
}

TEST(ModSourceDrag, OnlyTheExactPrefixCarriesASource)
{
    const std::pair<const char*, bool> cases[] = {
        { "MOD:1", true }, { "MOD:", true },    { "mod:1", false },
        { "MOD1", false }, { " MOD:1", false }, { "", false },
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(ModSourceDrag::isModSource(juce::var(text)), accepted) << text;
    EXPECT_EQ(ModSourceDrag::sourceIndexOf(juce::var("MOD:x")), 0);
}

TEST(ModSourceDrag, DropTogglesOnlyThatSourcesRoutingToThatParameter)
{
    QuarvoAudioProcessor processor;
    auto& matrix = processor.modMatrix;
    matrix.setSingleRouting(0, {}, 0.0f);
    matrix.setSingleRouting(1, {}, 0.0f);
    matrix.setSingleRouting(2, {}, 0.0f);
    matrix.setSingleRouting(3, {}, 0.0f);
    matrix.toggleRouting(0, ParamIDs::filterACutoff, 0.5f);
    matrix.toggleRouting(2, ParamIDs::decay, 0.5f);

    ModSourceDrag::dropOnParameter(matrix, ModSourceDrag::descriptionFor(0), ParamIDs::decay);
    EXPECT_TRUE(sameRoutings(routingsOf(processor), { { 0, ParamIDs::filterACutoff, 0.5f },
                                                      { 2, ParamIDs::decay, 0.5f },
                                                      { 0, ParamIDs::decay, 0.3f } }));

    ModSourceDrag::dropOnParameter(matrix, ModSourceDrag::descriptionFor(0), ParamIDs::decay);
    ModSourceDrag::dropOnParameter(matrix, ModSourceDrag::descriptionFor(2), ParamIDs::decay);
    EXPECT_TRUE(sameRoutings(routingsOf(processor), { { 0, ParamIDs::filterACutoff, 0.5f } }));

    ModSourceDrag::dropOnParameter(matrix, juce::var("mod:1"), ParamIDs::decay);
    EXPECT_EQ(routingsOf(processor).size(), 1u);
}

} // namespace
