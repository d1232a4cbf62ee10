// After any change the window shows what a freshly opened window on the same state shows, even
// though the screen only ever gets the parts that were asked to be repainted, in the order the
// views' timers ask for them (a button's own repaint, a tick's waveform strip, an expose after a
// popup closed). Each case runs at 100 % and at 75 %, where the zoom is not a whole number.

#include "EditorFixture.h"
#include "FilterPanelFixture.h"
#include "RenderToPng.h"
#include "ScreenReplica.h"

#include "core/ParamIDs.h"
#include "support/PeerPaints.h"
#include "ui/controls/ModSourceDrag.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using EditorFixture::OpenWindow;

namespace
{
// A window on the desktop (so that every live view ticks) whose screen is a ScreenReplica.
struct ShownWindow
{
    explicit ShownWindow(int zoomPercent)
    {
        EditorFixture::rememberZoom(zoomPercent);
        open = std::make_unique<OpenWindow>(processor);
        open->show();
        {
            PeerPaints realPeer(*open->window);
            MessageLoop::settle(realPeer); // the window opened and painted by the real peer
        }
        screen = std::make_unique<ScreenReplica>(*open->window);
    }

    ~ShownWindow()
    {
        screen.reset();
        open->window->removeFromDesktop();
    }

    QuarvoAudioProcessorEditor& editor() const { return open->editor(); }
    EditorProbe probe() const { return open->probe(); }

    // What a window opened now on the same processor shows first.
    juce::Image freshWindowPicture()
    {
        OpenWindow fresh(processor);
        MessageLoop::settle();
        return ScreenReplica::wholePicture(*fresh.window);
    }

    QuarvoAudioProcessor processor;
    std::unique_ptr<OpenWindow> open;
    std::unique_ptr<ScreenReplica> screen;
};

// Where a component lies in the window's own coordinates.
juce::Rectangle<int> inWindow(ShownWindow& w, juce::Component& c)
{
    return w.open->window->getLocalArea(&c, c.getLocalBounds());
}

// Until every repaint that the change and the ticks after it asked for is on the screen. Twice:
// the modulation panel's tick shows a view whose own tick then draws it.
void settle(ShownWindow& w)
{
    MessageLoop::settle(*w.screen, 2);
}

void clickAndSettle(ShownWindow& w, juce::Button& button)
{
    button.triggerClick();
    settle(w);
}

// The live waveforms scroll while the sources sound, so that their ticks repaint the filler
// plates between the other repaints. What a window shows then depends on how long it has been
// open, so these cases compare the screen with the same window painted whole.
void whileSounding(ShownWindow& w, const std::function<void()>& change)
{
    for (auto& level : w.processor.uiOscLevel)
        level.store(0.6f);
    w.processor.uiMasterLevel.store(0.6f);
    settle(w);
    change();
}

// Clicks a section's On switch off, on and off again (or on, off, on) while the sources sound.
void switchThriceWhileSounding(ShownWindow& w, juce::Button& onSwitch)
{
    whileSounding(w, [&] {
        for (int click = 0; click < 3; ++click)
            clickAndSettle(w, onSwitch);
    });
}

void setPlain(QuarvoAudioProcessor& p, const juce::String& id, float plainValue)
{
    p.setParamNormalized(id, plainValue);
}

struct Change
{
    const char* name;
    std::function<void(ShownWindow&)> make;
    // Live motion (sounding sources) makes a fresh window show another waveform phase.
    bool comparedWithFreshWindow = true;
};

void PrintTo(const Change& change, std::ostream* os)
{
    *os << change.name;
}

const Change changes[] {
    { "Osc1SwitchedOffAndOn", [](ShownWindow& w) { switchThriceWhileSounding(w, w.probe().osc1OnButton()); },
      false },
    { "Osc2SwitchedOnAndOff", [](ShownWindow& w) { switchThriceWhileSounding(w, w.probe().osc2OnButton()); },
      false },
    { "SubSwitchedOffAndOn", [](ShownWindow& w) { switchThriceWhileSounding(w, w.probe().subOnButton()); },
      false },
    { "PresetsThenNew",
      [](ShownWindow& w) {
          const auto probe = w.probe();
          for (int item = 0; item < std::min(6, probe.presetBox().getNumItems()); ++item)
          {
              probe.presetBox().setSelectedItemIndex(item, juce::sendNotificationSync);
              settle(w);
          }
          w.editor().newPatchClicked();
          settle(w);
      } },
    { "KnobDragHoverAndTurn",
      [](ShownWindow& w) {
          auto& knob = w.probe().osc1DetuneKnob();
          const juce::DragAndDropTarget::SourceDetails details(ModSourceDrag::descriptionFor(0), nullptr, {});
          knob.itemDragEnter(details);
          settle(w);
          knob.getSlider().setValue(knob.getSlider().getValue() + 20.0, juce::sendNotificationSync);
          settle(w);
          knob.itemDragExit(details);
          settle(w);
          auto& cutoff = *FilterPanelFixture(w.probe().filterPanel()).section(0).cutoffKnob;
          cutoff.getSlider().setValue(cutoff.getSlider().getMinimum(), juce::sendNotificationSync);
          settle(w);
      } },
    { "KnobRoutedThenUnrouted",
      [](ShownWindow& w) {
          auto& knob = w.probe().volumeKnob();
          w.processor.uiModSourceValue[1].store(0.7f);
          knob.handleDrop(ModSourceDrag::descriptionFor(1).toString());
          settle(w);
          knob.handleDrop(ModSourceDrag::descriptionFor(1).toString());
          settle(w);
      } },
    { "FilterTabs",
      [](ShownWindow& w) {
          const FilterPanelFixture panel(w.probe().filterPanel());
          clickAndSettle(w, panel.tab(1));
          setPlain(w.processor, ParamIDs::subRoute, 2.0f);
          settle(w);
          clickAndSettle(w, panel.tab(0));
          setPlain(w.processor, ParamIDs::osc1Route, 0.0f);
          settle(w);
      } },
    { "ModulationTabsAndShapes",
      [](ShownWindow& w) {
          auto& panel = w.probe().modSourcePanel();
          w.processor.uiLfoPhase[0].store(0.3f);
          setPlain(w.processor, "lfo0_waveform", 1.0f);
          settle(w);
          w.processor.uiLfoPhase[0].store(0.8f);
          setPlain(w.processor, "lfo0_waveform", 7.0f);
          settle(w);
          for (const int source : { 2, 1, 3, 0 })
          {
              panel.selectSource(source);
              settle(w);
          }
          setPlain(w.processor, "env0_sustain", 0.2f);
          setPlain(w.processor, "lfo0_waveform", 2.0f);
          settle(w);
      } },
    { "StepPagesWhileTheBandMoves",
      [](ShownWindow& w) {
          auto& clock = w.processor.seqClock;
          auto& grid = w.probe().stepSequencer();
          clock.running.store(true);
          for (int step = 0; step < 40; step += 3)
          {
              clock.currentStep.store(step);
              if (step % 9 == 0)
                  grid.switchToPage(step / 16);
              settle(w);
          }
          clock.running.store(false);
          clock.currentStep.store(-1);
          grid.switchToPage(0);
          settle(w);
      } },
    { "PopupOverThePlatesClosed",
      [](ShownWindow& w) {
          const auto probe = w.probe();
          // The sub goes off while a drop-down's menu covers part of its plate; closing the
          // menu exposes what lay beneath.
          setPlain(w.processor, ParamIDs::subEnabled, 0.0f);
          w.screen->expose(
              inWindow(w, probe.subWaveBox()).getUnion(inWindow(w, probe.subOctaveBox())).withHeight(120));
          w.screen->paintPending();
          settle(w);
          setPlain(w.processor, ParamIDs::subEnabled, 1.0f);
          w.screen->expose(inWindow(w, probe.subOctaveBox()).withHeight(60));
          settle(w);
      } },
    { "GuideOpenedAndClosed",
      [](ShownWindow& w) {
          auto& e = w.editor();
          const EditorProbe probe { e };
          e.showOnboarding();
          settle(w);
          setPlain(w.processor, ParamIDs::osc2Enabled, 0.0f);
          settle(w);
          clickAndSettle(w, probe.onboarding()->getDismissButton());
      } },
};

class PartialRepaint : public ::testing::TestWithParam<std::tuple<Change, int>>
{
};

// Sub-pixel blends where two repainted parts meet may round a channel one or two levels apart
// from a whole paint; a stale picture differs by far more.
constexpr int roundingLevels = 2;

TEST_P(PartialRepaint, TheScreenEndsAsAFreshWindowShowsIt)
{
    const auto& [change, zoom] = GetParam();
    ShownWindow window(zoom);
    change.make(window);

    const auto truth = change.comparedWithFreshWindow ? window.freshWindowPicture()
                                                      : ScreenReplica::wholePicture(*window.open->window);
    const auto& screen = window.screen->screen();
    const auto differing = ScreenReplica::differingArea(screen, truth, roundingLevels);
    if (!differing.isEmpty())
    {
        const juce::String name = juce::String("partial-repaint-") + change.name + "-" + juce::String(zoom);
        RenderToPng::writeImage(screen, name + "-screen");
        RenderToPng::writeImage(truth, name + "-truth");
        RenderToPng::writeImage(ScreenReplica::markedDifferences(screen, truth, roundingLevels),
                                name + "-diff");
    }
    EXPECT_TRUE(differing.isEmpty()) << "the screen differs from a whole picture of the same state in "
                                     << differing.toString();
}

INSTANTIATE_TEST_SUITE_P(Changes, PartialRepaint,
                         ::testing::Combine(::testing::ValuesIn(changes), ::testing::Values(100, 75)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "At"
                                    + std::to_string(std::get<1>(param.param));
                         });
} // namespace
