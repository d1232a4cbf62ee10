#include "BundleInstance.h"
#include "ScreenOfItsOwn.h"
#include "support/JuceTestEnvironment.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/XTestInput.h"
#include "support/XftDpiResource.h"
#include "ui/editor/Preferences.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The zoom the plug-in window remembers (prefs.xml) through JUCE's VST3 hosting of the built
// bundle: only the user's hand changes it. The host sizes the window on its own as well: when it
// passes its scale the plug-in asks for its size at that scale and then for a size that fits the
// screen, and a host that answers late applies both, in that order; while the window opens a host
// applies a default size, or the size it kept from an earlier session, in device pixels under a
// desktop scale that may have changed since. Each run has a 1920 x 1080 screen of its own (its
// Xft.dpi and its pointer are the whole screen's), in a fresh run of this program (ScreenOfItsOwn.h).
namespace
{
constexpr int baseWidth = 1320;

// The percent the host's window shows at `scale` device pixels per window pixel.
int percentShown(const juce::Component& hostWindow, float scale)
{
    return juce::roundToInt(100.0f * static_cast<float>(hostWindow.getWidth()) / (baseWidth * scale));
}

struct Opening
{
    int desktopDpi; // Xft.dpi; 0 for none
    int saved;
    int opensAt;
    float scale;
};

// A size the host gives the window, in its (device) pixels; 0 x 0 for "the host passes its scale".
struct HostSize
{
    int width;
    int height;
};

struct Sequence
{
    const char* name;
    Opening opening;
    // Held down as the window is shown: the click that opened it.
    bool openingClickHeld;
    // Clicked once in the window, after it showed and before the host's sizes.
    bool clickedInTheWindow;
    std::vector<HostSize> sizes;
};

void PrintTo(const Sequence& s, std::ostream* out)
{
    *out << s.name;
}

constexpr HostSize hostPassesScale2 { 0, 0 };

// clang-format off
const Sequence sequences[] {
    // The host passes 2 on a screen the saved 100 % does not fit at 2: the plug-in asks for
    // 2640 x 1948, then fits 50 % and asks for 1320 x 974; the host answers both late.
    { "AFitAtTheHostsScaleThenTheHostsLateAnswers", { 0, 100, 100, 1.0f }, false, false,
      { hostPassesScale2, { 2640, 1948 }, { 1320, 974 } } },
    // Xft.dpi 192: the window opens at 50 % already; the host first shows it at a default size of
    // its own, then at the size the plug-in asked for.
    { "XftDpi192AndADefaultSizeWhileTheWindowOpens", { 192, 100, 50, 2.0f }, false, false,
      { { 1200, 886 }, { 1320, 974 } } },
    // The desktop's scale went from 1 to 1.5 since the host kept the window's size, 100 %.
    { "TheSizeKeptFromBeforeTheDesktopScaleChanged", { 144, 100, 65, 1.5f }, false, false,
      { { 1320, 974 } } },
    { "TheSizeKeptWhileTheClickThatOpenedTheWindowIsHeld", { 144, 100, 65, 1.5f }, true, false,
      { { 1320, 974 } } },
    // Opened at 75 %, 990 x 730, clicked once; then the host makes its window 30 % larger on its
    // own (a tiling window manager, a layout restored), and later once more.
    { "AClickInTheWindowThenTheHostsOwnResizes", { 0, 75, 75, 1.0f }, false, true,
      { { 1287, 949 }, { 1100, 811 } } },
};
// clang-format on

// Opens the window as a host does, with the saved zoom and the desktop's dpi, on the desktop.
class HostedWindow
{
public:
    explicit HostedWindow(const Opening& opening, bool clickHeld = false)
    {
        if (opening.desktopDpi > 0)
        {
            dpi.emplace(opening.desktopDpi);
            EXPECT_TRUE(dpi->set());
        }
        EXPECT_TRUE(Preferences::writeZoomPercent(opening.saved));
        instance = bundleInstance();
        if (instance == nullptr)
            return;
        editor.reset(instance->createEditor());
        if (editor == nullptr)
            return;
        if (clickHeld)
        {
            // Over the screen's far corner, where no window lies.
            input.moveTo({ 1919, 1079 });
            input.press();
        }
        editor->addToDesktop(0);
        editor->setVisible(true);
        MessageLoop::settle();
    }

    ~HostedWindow()
    {
        editor.reset();
        MessageLoop::drain();
    }

    HostedWindow(const HostedWindow&) = delete;
    HostedWindow& operator=(const HostedWindow&) = delete;

    // The host applies a size to its window, which passes it to the plug-in.
    void applySize(HostSize size)
    {
        editor->setSize(size.width, size.height);
        MessageLoop::drain();
    }

    // A click, pressed and released, near the window's top left corner, on its plate and no control.
    void clickInTheWindow()
    {
        input.tapAt(editor->getScreenPosition() + juce::Point<int>(12, 12));
        MessageLoop::settle();
    }

    std::optional<XftDpiResource> dpi;
    XTestInput input;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

class Vst3Zoom : public ::testing::TestWithParam<Sequence>
{
};

TEST_P(Vst3Zoom, TheHostsOwnSizesAreShownButLeaveTheRememberedZoom)
{
    if (!onAScreenOfItsOwn())
    {
        runOnAScreenOfItsOwn();
        return;
    }
    const auto& s = GetParam();
    TemporaryHome home;
    {
        HostedWindow hosted(s.opening, s.openingClickHeld);
        ASSERT_NE(hosted.editor, nullptr);
        float scale = s.opening.scale;
        EXPECT_EQ(percentShown(*hosted.editor, scale), s.opening.opensAt);
        if (s.clickedInTheWindow)
            hosted.clickInTheWindow();

        for (const auto& size : s.sizes)
        {
            if (size.width == 0)
            {
                scale = 2.0f;
                hosted.editor->setScaleFactor(scale);
                MessageLoop::waitUntil([&] { return percentShown(*hosted.editor, scale) == 50; },
                                       "the window fitted at the host's scale");
                continue;
            }
            hosted.applySize(size);
            EXPECT_NEAR(hosted.editor->getWidth(), size.width, 2) << "shown at the host's size";
        }
        if (s.openingClickHeld)
            hosted.input.release();
    }
    EXPECT_EQ(Preferences::readZoomPercent(), s.opening.saved);
}

INSTANTIATE_TEST_SUITE_P(Table, Vst3Zoom, ::testing::ValuesIn(sequences),
                         [](const ::testing::TestParamInfo<Sequence>& testCase) {
                             return testCase.param.name;
                         });

// The user drags the window's edge (the host's frame, outside the plug-in's window, with the
// button held): the zoom it ends at is remembered. So is the zoom box's choice.
TEST(Vst3ZoomByHand, AnEdgeDragIsRemembered)
{
    if (!onAScreenOfItsOwn())
    {
        runOnAScreenOfItsOwn();
        return;
    }
    TemporaryHome home;
    int draggedTo = 0;
    {
        HostedWindow hosted({ 0, 100, 100, 1.0f });
        ASSERT_NE(hosted.editor, nullptr);
        ASSERT_TRUE(hosted.input.available());
        hosted.input.moveTo({ 1919, 1079 });
        hosted.input.press();
        for (const int width : { 1300, 1200, 1100 })
            hosted.applySize({ width, width * 974 / 1320 });
        hosted.input.release();
        draggedTo = percentShown(*hosted.editor, 1.0f);
        EXPECT_NE(draggedTo, 100);
    }
    EXPECT_EQ(Preferences::readZoomPercent(), draggedTo);
}
