#include "ui/editor/EditorZoom.h"
#include "ui/editor/ZoomableEditor.h"

#include "core/PluginProcessor.h"
#include "support/MessageLoop.h"
#include "support/PluginViewHost.h"
#include "support/XTestInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// The window measures base x zoom x scale device pixels; the margins are window pixels.
TEST(EditorZoom, InitialPercentCountsTheScaleTheWindowIsShownAt)
{
    const struct
    {
        const char* what;
        int saved;
        juce::Rectangle<int> userArea;
        float scale;
        int expected;
    } cases[] {
        { "host 2, saved 150 %, 4K", 150, area(3840, 2160), 2.0f, 105 },
        { "host 2, saved 200 %, 4K", 200, area(3840, 2160), 2.0f, 105 },
        { "host 1.5, saved 200 %, 4K", 200, area(3840, 2160), 1.5f, 140 },
        { "host 2, saved 100 %, 2560 x 1600", 100, area(2560, 1600), 2.0f, 75 },
        { "host 1, saved 100 %, 4K", 100, area(3840, 2160), 1.0f, 100 },
        { "host 1.25, saved 150 %, 1920 x 1080", 150, area(1920, 1080), 1.25f, 80 },
        { "host 2, saved 100 %, 1920 x 1080", 100, area(1920, 1080), 2.0f, 50 },
        { "host 4, saved 100 %, 1920 x 1080: as small as the window goes", 100, area(1920, 1080), 4.0f, 40 },
        { "first opening at 2 on 4K: the default", 0, area(3840, 2160), 2.0f, 75 },
        { "first opening at 2 on 2560 x 1600", 0, area(2560, 1600), 2.0f, 70 },
        { "a scale of 0 counts as 1", 150, area(1920, 1055), 0.0f, 100 },
        { "a negative scale counts as 1", 150, area(1920, 1055), -2.0f, 100 },
        { "not-a-number counts as 1", 150, area(1920, 1055), std::numeric_limits<float>::quiet_NaN(), 100 },
        { "an infinite scale counts as 1", 150, area(1920, 1055), std::numeric_limits<float>::infinity(),
          100 },
    };
    for (const auto& c : cases)
    {
        const int percent =
            EditorZoom::initialPercentForUserArea(c.saved, 75, 1320, 974, c.userArea, c.scale);
        EXPECT_EQ(percent, c.expected) << c.what;
        if (std::isfinite(c.scale) && c.scale >= 1.0f && percent > EditorZoom::minimumPercent)
        {
            EXPECT_LE(static_cast<float>(1320 * percent / 100) * c.scale,
                      static_cast<float>(c.userArea.getWidth()))
                << c.what;
            EXPECT_LE(static_cast<float>(974 * percent / 100) * c.scale,
                      static_cast<float>(c.userArea.getHeight()))
                << c.what;
        }
    }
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

TEST(ZoomableEditor, ReportsTheSizingZoomsUnrememberedAndTheZoomBoxsRemembered)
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

    // A host size a fraction off the aspect ratio fills the window. (The window is on no screen:
    // the size is the host's own, shown and not remembered.)
    content.reports.clear();
    window.setSize(1000, 738);
    EXPECT_EQ(content.reports, (Reports { { 76, false } }));
    EXPECT_NEAR(content.getTransform().mat00, 738.0f / 974.0f, 1e-6f);

    // Far off the ratio, the content fits and the background shows beside it.
    content.reports.clear();
    window.setSize(1320, 487);
    EXPECT_EQ(content.reports, (Reports { { 50, false } }));

    window.setZoomPercent(500);
    EXPECT_EQ(window.getWidth(), 2640);
}

// On the screen, as the host shows it (support/PluginViewHost.h), every zoom is reported and only
// the user's are remembered: the zoom box's and a drag of the window's edge (a button held outside
// the window, through the X server). The host's own sizes, its late answers to sizes the window
// asked for and the fit to the screen at the host's scale are not, and each later fit aims at the
// zoom the user chose last.
TEST(ZoomableEditor, RemembersTheZoomBoxAndAnEdgeDragButNotTheHostsOwnSizesOrAFit)
{
    XTestInput input;
    ASSERT_TRUE(input.available());
    QuarvoAudioProcessor processor;
    auto owned = std::make_unique<RecordingContent>(100);
    auto& content = *owned;
    ZoomableEditor window(processor, std::move(owned));
    PluginViewHost view(window);
    MessageLoop::drain();
    content.reports.clear();

    window.setSize(1000, 738); // a default of the host's while the window opens
    window.setSize(1320, 974); // its answer to the size the window asked for
    EXPECT_EQ(content.reports, (Reports { { 76, false }, { 100, false } }));

    content.reports.clear();
    window.setZoomPercent(125);
    input.moveTo({ 1900, 1060 }); // the host's frame, outside the window
    input.press();
    window.setSize(1200, 886);
    window.setSize(1100, 812);
    input.release();
    EXPECT_EQ(content.reports, (Reports { { 125, true }, { 91, true }, { 83, true } }));

    // The host passes 2: the window asks for its size at 2, then fits the screen, and the host
    // answers both, late.
    content.reports.clear();
    view.setContentScaleFactor(2.0f);
    ASSERT_TRUE(MessageLoop::waitUntil([&] { return window.getWidth() == 660; }, "the fit at 2"));
    window.setSize(1100, 812);
    window.setSize(660, 487);
    EXPECT_EQ(content.reports, (Reports { { 50, false }, { 83, false }, { 50, false } }));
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
