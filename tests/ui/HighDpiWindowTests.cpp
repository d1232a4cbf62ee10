// The plug-in window on high-DPI screens, opened as a host opens it (support/PluginViewHost.h):
// whatever the host's scale, the desktop's Xft.dpi, the saved zoom and the screen, it opens
// inside the screen, a click lands on the control drawn under it, and the saved zoom stays the
// user's. Each check runs in a fresh run of this program on a screen of its own of the size it
// needs (support/ScreenOfSize.h): the framework stays on the screen it opened, and the desktop's
// settings belong to the whole screen.

#include "EditorFixture.h"
#include "RenderToPng.h"
#include "StepGridFixture.h"

#include "core/ParamIDs.h"
#include "support/PluginViewHost.h"
#include "support/ScreenOfSize.h"
#include "support/XSettingsDaemon.h"
#include "support/XftDpiResource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int baseWidth = QuarvoAudioProcessorEditor::baseWidth;
constexpr int baseHeight = QuarvoAudioProcessorEditor::baseHeight;

// Set in the run of this program that checks one screen: that screen's size, "WIDTHxHEIGHT".
constexpr char screenVariable[] = "ZELKOR_SCREEN_UNDER_TEST";
// Set in the run of this program on a screen with a desktop's settings daemon: the scale expected.
constexpr char daemonScaleVariable[] = "ZELKOR_DAEMON_SCALE_EXPECTED";

juce::Rectangle<int> screenArea()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

// Whether a window at `percent` and `scale` fits the screen with the 40 window pixels of height
// that a saved zoom leaves free for the host's title bar.
bool savedZoomFits(int percent, float scale, juce::Rectangle<int> screen)
{
    const float width = static_cast<float>(baseWidth * percent / 100) * scale;
    const float height = static_cast<float>(baseHeight * percent / 100 + 40) * scale;
    return width <= static_cast<float>(screen.getWidth()) && height <= static_cast<float>(screen.getHeight());
}

// The window as a host shows it: open, its view on the desktop, the host's scale passed (none
// when 0) and the refit that follows done.
struct HostedWindow
{
    explicit HostedWindow(float hostScale)
    {
        if (hostScale > 0.0f)
            view.setContentScaleFactor(hostScale);
        MessageLoop::drain();
    }

    int percent() const { return juce::roundToInt(100.0 * open.window->getWidth() / baseWidth); }

    QuarvoAudioProcessor processor;
    EditorFixture::OpenWindow open { processor };
    PluginViewHost view { *open.window };
};

// Opens the window with `savedZoom` remembered and the host's scale (none when 0), and checks
// the fit, a click on the first step's gate at the position worked out from zoom and scale, and
// that closing leaves the saved zoom as it was.
void checkOpening(int savedZoom, float hostScale, float desktopScale)
{
    const auto screen = screenArea();
    const float scale = hostScale > 0.0f ? hostScale : desktopScale;
    SCOPED_TRACE(juce::String("saved ") + juce::String(savedZoom) + " %, shown at " + juce::String(scale)
                 + ", screen " + screen.toString());
    EditorFixture::rememberZoom(savedZoom);
    {
        HostedWindow hosted(hostScale);
        EXPECT_FLOAT_EQ(hosted.open.window->getShownScale(), scale);

        // Inside the screen, in device pixels; the saved zoom when it fits, else the largest
        // step of 5 that does (or the smallest zoom there is).
        const auto shown = hosted.view.getBounds();
        EXPECT_LE(shown.getWidth(), screen.getWidth());
        EXPECT_LE(shown.getHeight(), screen.getHeight());
        EXPECT_NEAR(static_cast<float>(shown.getWidth()),
                    static_cast<float>(hosted.open.window->getWidth()) * scale, 1.0f);
        const int percent = hosted.percent();
        if (savedZoomFits(savedZoom, scale, screen))
            EXPECT_EQ(percent, savedZoom);
        else if (percent > 40)
        {
            EXPECT_LT(percent, savedZoom);
            EXPECT_TRUE(savedZoomFits(percent, scale, screen));
            EXPECT_FALSE(savedZoomFits(percent + 5, scale, screen));
        }

        // The first step's gate, where base layout x zoom x scale puts it.
        auto& gate = StepGridFixture::columnOf(hosted.open.probe().stepSequencer(), 0).gateButton;
        const auto inContent =
            hosted.open.editor().getLocalArea(&gate, gate.getLocalBounds()).toFloat().getCentre();
        const auto zoom = static_cast<float>(hosted.open.window->getWidth()) / static_cast<float>(baseWidth);
        const auto gateId = ParamIdBuilder::step(0, StepField::gate);
        const float before = hosted.processor.parameters.getRawParameterValue(gateId)->load();
        hosted.view.click(inContent * zoom * scale);
        MessageLoop::drain();
        EXPECT_NE(hosted.processor.parameters.getRawParameterValue(gateId)->load(), before)
            << "a click at " << (inContent * zoom * scale).toString() << " missed the gate";
    }
    EXPECT_EQ(Preferences::readZoomPercent(), savedZoom);
}

void checkThisScreen()
{
    for (const float hostScale : { 0.0f, 1.25f, 1.5f, 2.0f })
        for (const int savedZoom : { 75, 100, 150, 200 })
            checkOpening(savedZoom, hostScale, 1.0f);

    {
        const XftDpiResource desktopAt200(192);
        ASSERT_TRUE(desktopAt200.set());
        for (const int savedZoom : { 75, 200 })
            checkOpening(savedZoom, 0.0f, 2.0f);
    }

    // Pictures of the window as the host shows it, in device pixels, at the same total scale
    // reached two ways, for a person to compare.
    if (screenArea().getWidth() < 3840)
        return;
    const struct
    {
        float hostScale;
        int zoom;
        const char* name;
    } pictures[] { { 2.0f, 75, "window-host-scale-2-zoom-75" },
                   { 1.5f, 100, "window-host-scale-1.5-zoom-100" } };
    for (const auto& picture : pictures)
    {
        EditorFixture::rememberZoom(picture.zoom);
        HostedWindow hosted(picture.hostScale);
        ASSERT_EQ(hosted.percent(), picture.zoom);
        EXPECT_TRUE(RenderToPng::writeComponent(hosted.view, picture.name).existsAsFile());
    }
}

// Whether this is a run of the program that a test started on a screen of its own (below).
bool onAScreenOfItsOwn()
{
    return std::getenv(screenVariable) != nullptr;
}

// Runs the current test again, in a fresh run of this program on `screen` (a WIDTH x HEIGHT
// one), with `variables` ("NAME=value") set besides the screen's size.
void runThisTestOn(ScreenOfSize& screen, int width, int height, std::vector<std::string> variables = {})
{
    const auto size = std::to_string(width) + "x" + std::to_string(height);
    ASSERT_FALSE(screen.display().empty()) << "no Xvfb for " << size;
    variables.push_back(std::string(screenVariable) + "=" + size);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    EXPECT_EQ(screen.runThisProgram({ filter }, variables), 0)
        << "the checks on the " << size << " screen failed (their output is above)";
}

// The same on a new screen of that size with nothing else on it.
void runThisTestOnANewScreen(int width, int height)
{
    ScreenOfSize screen(width, height);
    runThisTestOn(screen, width, height);
}
} // namespace

TEST(HighDpiWindow, OpensInsideEveryScreenAtEveryHostScaleAndSavedZoomAndTakesClicksWhereItDraws)
{
    if (onAScreenOfItsOwn())
    {
        ASSERT_EQ(juce::String(screenArea().getWidth()) + "x" + juce::String(screenArea().getHeight()),
                  juce::String(std::getenv(screenVariable)));
        checkThisScreen();
        return;
    }
    runThisTestOnANewScreen(1920, 1080);
    runThisTestOnANewScreen(2560, 1600);
    runThisTestOnANewScreen(3840, 2160);
}

// The resource is the whole screen's: it is set on a screen no other program uses.
TEST(HighDpiWindow, TakesTheDesktopsXftDpiUntilTheHostPassesAScale)
{
    if (!onAScreenOfItsOwn())
    {
        runThisTestOnANewScreen(1920, 1080);
        return;
    }

    const struct
    {
        int dpi;
        float scale;
    } cases[] { { 144, 1.5f }, { 192, 2.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String("Xft.dpi ") + juce::String(c.dpi));
        const XftDpiResource desktop(c.dpi);
        ASSERT_TRUE(desktop.set());
        EditorFixture::rememberZoom(50);

        HostedWindow hosted(0.0f);
        EXPECT_FLOAT_EQ(hosted.open.window->getShownScale(), c.scale);
        EXPECT_EQ(hosted.percent(), 50);
        EXPECT_EQ(hosted.view.getWidth(), juce::roundToInt(660 * c.scale));

        // The host's scale replaces the desktop's, 1 included once the host has passed another.
        hosted.view.setContentScaleFactor(1.25f);
        MessageLoop::drain();
        EXPECT_FLOAT_EQ(hosted.open.window->getShownScale(), 1.25f);
        EXPECT_EQ(hosted.view.getWidth(), 825);
        hosted.view.setContentScaleFactor(1.0f);
        MessageLoop::drain();
        EXPECT_FLOAT_EQ(hosted.open.window->getShownScale(), 1.0f);
        EXPECT_EQ(hosted.view.getWidth(), 660);
    }

    // Without the resource the window is shown at the window's own pixels.
    EditorFixture::rememberZoom(50);
    HostedWindow hosted(0.0f);
    EXPECT_FLOAT_EQ(hosted.open.window->getShownScale(), 1.0f);
    EXPECT_EQ(hosted.view.getWidth(), 660);
}

TEST(HighDpiWindow, TakesTheScaleADesktopsSettingsDaemonPublishes)
{
    if (onAScreenOfItsOwn())
    {
        const float scale = juce::String(std::getenv(daemonScaleVariable)).getFloatValue();
        EditorFixture::rememberZoom(100);
        HostedWindow hosted(0.0f);
        EXPECT_FLOAT_EQ(hosted.open.window->getShownScale(), scale);
        EXPECT_EQ(hosted.percent(), 100);
        EXPECT_EQ(hosted.view.getWidth(), juce::roundToInt(1320.0f * scale));
        return;
    }

    const struct
    {
        const char* desktop;
        XSettingsDaemon::Settings settings;
        const char* scale;
    } cases[] {
        { "GNOME at 200 %",
          { { "Gdk/WindowScalingFactor", 2 }, { "Gdk/UnscaledDPI", 96 * 1024 }, { "Xft/DPI", 192 * 1024 } },
          "2" },
        { "KDE at 150 %", { { "Gdk/WindowScalingFactor", 1 }, { "Xft/DPI", 144 * 1024 } }, "1.5" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.desktop);
        ScreenOfSize screen(3840, 2160);
        const XSettingsDaemon daemon(screen.display(), c.settings);
        ASSERT_TRUE(daemon.isRunning());
        runThisTestOn(screen, 3840, 2160, { std::string(daemonScaleVariable) + "=" + c.scale });
    }
}
