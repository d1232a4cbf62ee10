// Several instances of the plug-in in one process, each window in a window of its host's, as a
// host with several tracks has them (support/HostWindow.h): the real pointer, moved and clicked
// through the X server (support/XTestInput.h), reaches the instance whose window is under it,
// wherever the host put, moved, stacked or re-parented the windows after they opened.

#include "HostedTrack.h"
#include "RenderToPng.h"

#include "core/ParamIDs.h"
#include "support/XTestInput.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// At the 50 % the tests open at, a window is 660 x 487.
constexpr int windowWidth = QuarvoAudioProcessorEditor::baseWidth / 2;
constexpr int windowHeight = QuarvoAudioProcessorEditor::baseHeight / 2;

// One track, its window shown in the host's at first at `topLeft`.
struct Track : HostedTrack
{
    using HostedTrack::HostedTrack;

    // Oscillator 1's Decay: a knob with a tooltip, inside the left 350 pixels of the window.
    ModulatableKnob& knob() const { return open.probe().osc1DecayKnob(); }
    float value() const { return processor.parameters.getRawParameterValue(ParamIDs::osc1Decay)->load(); }
    juce::Point<int> knobOnScreen() const { return hostWindow.onScreen(knob(), knob().getDial().centre); }
    bool showsTooltip() const { return open.probe().tooltipWindow().isVisible(); }
};

// Four tracks whose windows open where a host first puts them, all at the same place.
struct FourTracks
{
    FourTracks()
    {
        EditorFixture::rememberZoom(50);
        for (int i = 0; i < 4; ++i)
            tracks.push_back(std::make_unique<Track>(host, juce::Point<int>(0, 0)));
        MessageLoop::settle();
    }

    std::vector<float> values() const
    {
        std::vector<float> v;
        for (const auto& t : tracks)
            v.push_back(t->value());
        return v;
    }

    XlibAtRunTime host;
    XTestInput pointer { host };
    std::vector<std::unique_ptr<Track>> tracks;
};

// How the host or its window manager arranges the four windows after they opened. The knob of
// each stays uncovered: overlapping windows overlap right of it.
struct Arrangement
{
    const char* name;
    const char* picture;
    std::function<void(FourTracks&)> arrange;
};

const Arrangement arrangements[] {
    { "side by side", "side-by-side",
      [](FourTracks& f) {
          for (int i = 0; i < 4; ++i)
              f.tracks[static_cast<size_t>(i)]->hostWindow.moveTo(
                  { (i % 2) * (windowWidth + 40), (i / 2) * (windowHeight + 40) });
      } },
    { "350 pixels apart, each over the one before", "stacked",
      [](FourTracks& f) {
          for (int i = 0; i < 4; ++i)
          {
              auto& window = f.tracks[static_cast<size_t>(i)]->hostWindow;
              window.moveTo({ 350 * i, 60 + 40 * i });
              window.raise();
          }
      } },
    { "each over the one after, in a window manager's frames", "framed",
      [](FourTracks& f) {
          for (int i = 3; i >= 0; --i)
          {
              auto& window = f.tracks[static_cast<size_t>(i)]->hostWindow;
              window.putInNewFrame({ 1200 - 350 * i, 500 - 100 * i });
              window.raise();
          }
      } },
};

// Moves the pointer onto a point in small steps from a little left of it, as a hand does.
void moveInSmallSteps(const XTestInput& pointer, juce::Point<int> to)
{
    for (int dx = -12; dx <= 0; dx += 3)
        pointer.moveTo(to.x + dx, to.y);
}

// Waits for the track's value to leave `before`, then checks that no other track's moved.
void expectOnlyTrackMoved(FourTracks& f, size_t track, const std::vector<float>& before,
                          const std::string& what)
{
    SCOPED_TRACE(what + " on track " + std::to_string(track + 1));
    MessageLoop::waitUntil([&] { return f.tracks[track]->value() != before[track]; },
                           what + " to reach track " + std::to_string(track + 1));
    MessageLoop::drain();
    for (size_t other = 0; other < f.tracks.size(); ++other)
    {
        if (other != track)
        {
            EXPECT_EQ(f.tracks[other]->value(), before[other]) << what << " moved track " << other + 1;
        }
    }
}
} // namespace

TEST(SeveralWindows, TheWheelDragsAndTooltipsReachTheInstanceUnderThePointerWhereverTheHostMovedTheWindows)
{
    FourTracks f;
    ASSERT_TRUE(f.pointer.available()) << "no XTEST on this X server";

    for (const auto& arrangement : arrangements)
    {
        SCOPED_TRACE(arrangement.name);
        arrangement.arrange(f);
        MessageLoop::settle();
        // What the screen shows, for a person to look at.
        RenderToPng::writeImage(pictureOnScreen(f.host, f.host.root(), 1920, 1080),
                                juce::String("several-windows-") + arrangement.picture);

        // A click in the last window first, which leaves the framework's pointer in it.
        auto& last = *f.tracks.back();
        const auto logo = last.hostWindow.onScreen(last.hostWindow.getView(), { 20.0f, 20.0f });
        f.pointer.moveTo(logo.x, logo.y);
        f.pointer.press();
        f.pointer.release();
        MessageLoop::drain();

        for (const size_t track : { 0u, 2u, 1u, 3u })
        {
            auto& t = *f.tracks[track];
            const auto knob = t.knobOnScreen();
            moveInSmallSteps(f.pointer, knob);

            // Six notches of the wheel, towards the middle of the range.
            auto before = f.values();
            f.pointer.turnWheel(
                t.knob().getSlider().valueToProportionOfLength(t.knob().getSlider().getValue()) > 0.5 ? -6
                                                                                                      : 6);
            expectOnlyTrackMoved(f, track, before, "the wheel");

            // The tooltip of the knob under the pointer, in this window and no other.
            MessageLoop::waitUntil([&] { return t.showsTooltip(); },
                                   "the tooltip in track " + std::to_string(track + 1));
            for (size_t other = 0; other < f.tracks.size(); ++other)
            {
                if (other != track)
                {
                    EXPECT_FALSE(f.tracks[other]->showsTooltip()) << "a tooltip in track " << other + 1;
                }
            }

            // A drag up the knob.
            before = f.values();
            f.pointer.press();
            for (int dy = 4; dy <= 40; dy += 4)
                f.pointer.moveTo(knob.x, knob.y - dy);
            f.pointer.release();
            expectOnlyTrackMoved(f, track, before, "a drag");
        }
    }
}
