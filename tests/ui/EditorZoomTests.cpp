#include "ui/editor/EditorZoom.h"
#include "ui/editor/ZoomableEditor.h"

#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
struct ZoomCase
{
    const char* what;
    int saved;
    std::optional<juce::Rectangle<int>> userArea;
    int expected;
};

juce::Rectangle<int> area(int width, int height)
{
    return { 0, 0, width, height };
}
} // namespace

TEST(EditorZoom, InitialPercentFitsTheUserAreaAndSnapsToFives)
{
    const ZoomCase cases[] {
        { "first opening on a small laptop", 0, area(1280, 775), 65 },
        { "first opening never exceeds the default", 0, area(2560, 1440), 75 },
        { "first opening on a tiny display", 0, area(800, 600), 40 },
        { "negative saved percent counts as none", -5, area(1280, 775), 65 },
        { "saved zoom capped by the display", 200, area(1440, 875), 85 },
        { "saved zoom capped at a full display", 150, area(1920, 1055), 100 },
        { "saved zoom that fits is kept", 75, area(1920, 1055), 75 },
        { "saved zoom below 40 rises to 40", 10, area(1920, 1055), 40 },
        { "400 pixels high", 100, area(1920, 400), 40 },
        { "500 pixels high", 100, area(1920, 500), 45 },
        { "no display: saved zoom clamped", 250, std::nullopt, 200 },
        { "no display: saved zoom raised to 40", 30, std::nullopt, 40 },
        { "no display: the default", 0, std::nullopt, 75 },
        { "empty user area: the default", 0, area(0, 900), 75 },
        { "empty user area: the saved zoom", 120, area(1920, 0), 120 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorZoom::initialPercentForUserArea(c.saved, 75, 1320, 974, c.userArea, 1.0f), c.expected)
            << c.what;
}

TEST(EditorZoom, StepsAreTheTwelveOfferedZooms)
{
    EXPECT_EQ(EditorZoom::steps(),
              (std::vector<int> { 50, 60, 70, 75, 80, 90, 100, 110, 125, 150, 175, 200 }));
}

namespace
{
// Content that records what the wrapper reports.
class RecordingContent : public ZoomableEditor::Content
{
public:
    explicit RecordingContent(int saved)
        : savedPercent(saved)
    {
        setSize(1320, 974);
    }

    int getSavedZoomPercent() override { return savedPercent; }
    int getDefaultZoomPercent() override { return 75; }
    void zoomChanged(int percent, bool remember) override { reports.push_back({ percent, remember }); }

    int savedPercent;
    std::vector<std::pair<int, bool>> reports;
};

using Reports = std::vector<std::pair<int, bool>>;
} // namespace

TEST(ZoomableEditor, ReportsTheSizingZoomsUnrememberedThenEveryChangeRemembered)
{
    QuarvoAudioProcessor processor;
    auto owned = std::make_unique<RecordingContent>(100);
    auto& content = *owned;
    ZoomableEditor window(processor, std::move(owned));

    // The test display is 1920 x 1080, which fits a saved 100 %.
    EXPECT_EQ(content.reports, (Reports { { 40, false }, { 100, false } }));
    EXPECT_EQ(window.getWidth(), 1320);
    EXPECT_EQ(window.getHeight(), 974);
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, 1320, 974));

    content.reports.clear();
    window.setZoomPercent(125);
    window.setZoomPercent(125);
    EXPECT_EQ(content.reports, (Reports { { 125, true } }));
    EXPECT_EQ(window.getWidth(), 1650);

    // A host size a fraction off the aspect ratio fills the window.
    content.reports.clear();
    window.setSize(1000, 738);
    EXPECT_EQ(content.reports, (Reports { { 76, true } }));
    EXPECT_NEAR(content.getTransform().mat00, 738.0f / 974.0f, 1e-6f);

    // Far off the ratio, the content fits and the background shows beside it.
    content.reports.clear();
    window.setSize(1320, 487);
    EXPECT_EQ(content.reports, (Reports { { 50, true } }));

    window.setZoomPercent(500);
    EXPECT_EQ(window.getWidth(), 2640);
}

TEST(ZoomableEditor, LimitsTheHostToFortyAndTwoHundredPercentAtTheContentsRatio)
{
    QuarvoAudioProcessor processor;
    ZoomableEditor window(processor, std::make_unique<RecordingContent>(0));
    auto* constrainer = window.getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    EXPECT_EQ(constrainer->getMinimumWidth(), 528);
    EXPECT_EQ(constrainer->getMinimumHeight(), 389);
    EXPECT_EQ(constrainer->getMaximumWidth(), 2640);
    EXPECT_EQ(constrainer->getMaximumHeight(), 1948);
    EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), 1320.0 / 974.0);
    EXPECT_TRUE(window.isResizable());
}
