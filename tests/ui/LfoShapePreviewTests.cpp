// The LFO shape preview: where each standard waveform's curve runs, the names shown for the
// random ones, and the live dot.

#include "LfoShapePreviewFixture.h"
#include "TestImages.h"
#include "support/BareParameterTree.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
TEST_F(LfoShapePreviewTest, StandardWaveformsRunThroughTheirValues)
{
    struct Case
    {
        int waveform;
        float t, value;
    };
    // Each case pairs a time t in the cycle with the value the curve should have there, so x and
    // row follow the fixture's mapping.
    const Case cases[] = {
        { 0, 0.25f, 1.0f },     { 0, 0.75f, -1.0f },   // sine
        { 1, 0.0625f, -0.75f }, { 1, 0.5f, 1.0f },     // triangle: bottom at both ends, top in the middle
        { 2, 0.25f, -0.5f },    { 2, 0.875f, 0.75f },  // saw rises
        { 3, 0.25f, 0.5f },     { 3, 0.875f, -0.75f }, // saw down falls
        { 4, 0.25f, 1.0f },     { 4, 0.75f, -1.0f },   // square
    };
    for (const auto& c : cases)
    {
        const auto image = renderWaveform(c.waveform);
        // The curve's 256 columns start at x 6: t 0.25 lands on 6 + 64 = 70, and t 0.0625 on 22.
        const int x = 6 + static_cast<int>(c.t * 256.0f);
        const auto rows = rowsIn(image, x, Theme::modLfo2);
        ASSERT_FALSE(rows.empty()) << "waveform " << c.waveform << " at " << c.t;
        // Pixel row y covers y to y + 1, so the line's centre lies halfway between rows.front()
        // and rows.back() + 1; rows 7 and 8 give 8.
        const float middleRow = static_cast<float>(rows.front() + rows.back() + 1) / 2.0f;
        // A value of 1 gives row 56 - 48 = 8 and -1 gives 104; the 1.5 rows of slack allow for the
        // stroke's width and its blending.
        EXPECT_NEAR(middleRow, 56.0f - 48.0f * c.value, 1.5f) << "waveform " << c.waveform << " at " << c.t;
    }
}

TEST_F(LfoShapePreviewTest, SquareJumpsInOneSteepLineAtHalfTheCycle)
{
    const auto image = renderWaveform(4);
    // Between t = 63/128 (x 132) and 64/128 (x 134).
    auto rows = rowsIn(image, 132, Theme::modLfo2);
    // The two columns are pooled, since the jump may be drawn in either one.
    const auto secondColumn = rowsIn(image, 133, Theme::modLfo2);
    rows.insert(rows.end(), secondColumn.begin(), secondColumn.end());
    ASSERT_FALSE(rows.empty());
    // The top sits at row 8 and the bottom at 104, so colour near both is one steep jump across
    // the full height, not a slope.
    EXPECT_LE(*std::min_element(rows.begin(), rows.end()), 9);
    EXPECT_GE(*std::max_element(rows.begin(), rows.end()), 103);
}

TEST_F(LfoShapePreviewTest, RandomWaveformsShowTheirNameInsteadOfACurveAndDot)
{
    // Phase 0.5 puts the dot mid-curve, away from the fixture's right edge, so finding no dot
    // colour below means no dot is drawn at all.
    processor.uiLfoPhase[1].store(0.5f);
    for (const int waveform : { 5, 6, 7 })
    {
        const auto image = renderWaveform(waveform);
        EXPECT_FALSE(anyPixelIn(image, Theme::modLfo2)) << waveform;
        EXPECT_FALSE(anyPixelIn(image, Theme::playIndicator)) << waveform;
        int textPixels = 0;
        // Columns 60 to 207 span the middle of the 268-pixel width, where the name is drawn.
        for (int x = 60; x < 208; ++x)
            textPixels += static_cast<int>(rowsIn(image, x, Theme::textDim).size());
        EXPECT_GT(textPixels, 50) << "text over the centre, waveform " << waveform;
    }

    // Different names: "SAMPLE & HOLD" and "SMOOTH RANDOM".
    EXPECT_FALSE(TestImages::samePixels(renderWaveform(5), renderWaveform(6)));
    EXPECT_TRUE(TestImages::samePixels(renderWaveform(6), renderWaveform(7)));
}

TEST_F(LfoShapePreviewTest, DotSitsOnTheCurveAtThePublishedPhase)
{
    processor.uiLfoPhase[1].store(0.25f);
    // Had this phase been used, the dot would sit at column 198, which is checked empty below.
    processor.uiLfoPhase[0].store(0.75f); // the other LFO's phase plays no part
    const auto image = renderWaveform(0);
    // Phase 0.25 on the sine gives x 70 and row 56 - 48 = 8; a distance of at most 2 means the dot
    // itself covers that pixel.
    EXPECT_LE(TestImages::channelDistance(image.getPixelAt(70, 8), Theme::playIndicator), 2);
    EXPECT_FALSE(rowsIn(image, 198, Theme::playIndicator).size() > 0);
}

TEST_F(LfoShapePreviewTest, NeedsOnlyItsViewABareTreeAndAPhaseWillDo)
{
    BareParameterTree tree;
    std::atomic<float> phase { 0.25f };
    // The preview reads only a raw waveform value and a phase atomic, so a bare tree stands in for
    // a processor.
    LfoShapePreview bare(
        { tree.parameters.getRawParameterValue(ParamIdBuilder::lfo(1, LfoField::waveform)), phase }, 1);
    bare.setSize(268, 112);
    tree.setParam(ParamIdBuilder::lfo(1, LfoField::waveform), 0.0f);

    const auto image = bare.createComponentSnapshot(bare.getLocalBounds(), true, 1.0f);
    EXPECT_LE(TestImages::channelDistance(image.getPixelAt(70, 8), Theme::playIndicator), 2)
        << "the dot at the given phase, on the sine's top";
    // Column 198 is t 0.75, where the sine's bottom sits at row 104.
    EXPECT_FALSE(rowsIn(image, 198, Theme::modLfo2).empty()) << "the sine's bottom in the LFO's colour";
}
} // namespace
