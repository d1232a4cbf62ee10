/*
 * Checks the three sound sections, the master knobs, the filter panel and the limiter meter inside
 * an open editor. The checks cover where each control sits, its parent, the order in which it was
 * added, which parameter it is bound to, its tooltip and padlock style, and how the controls react
 * to host automation, to dropped modulation sources and to a real mouse drag of a source tab. The
 * fixture builds the saved zoom, the processor, the window, the editor reference and the probe as
 * members, in that order. Each test reads the controls through the probe and the panel fixtures.
 * The last test fills the live level and routing values and renders a PNG.
 */
#include "EditorFixture.h"
#include "FilterPanelFixture.h"
#include "LimiterMeterFixture.h"
#include "RenderToPng.h"

#include "core/ParamIDs.h"
#include "support/ProcessorHelpers.h"
#include "support/SyntheticMouse.h"
#include "ui/style/LockButtonLookAndFeel.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using EditorFixture::OpenWindow;

namespace
{
using Rect = juce::Rectangle<int>;

// A saved zoom before the window opens, so that no first start covers it with the overlay.
struct SavedZoom
{
    SavedZoom() { EditorFixture::rememberZoom(100); }
};

class EditorSoundSections : public ::testing::Test
{
protected:
    // Changes a parameter by its plain value: it is converted to the 0..1 range and set with host
    // notification, the same way a host's automation would arrive.
    void setPlain(const juce::String& id, float plainValue)
    {
        auto* param = processor.parameters.getParameter(id);
        param->setValueNotifyingHost(param->convertTo0to1(plainValue));
    }

    // Members are built in declaration order. The zoom is therefore stored before the processor
    // exists and before createEditor runs. The editor reference and the probe come after the
    // window that they read from.
    SavedZoom savedZoom;
    QuarvoAudioProcessor processor;
    OpenWindow open { processor };
    QuarvoAudioProcessorEditor& e = open.editor();
    const EditorProbe probe { e };
};

// Each listed control must have the given bounds in its parent's pixels, must be a direct child of
// the given parent and must be visible.
void expectPlaced(std::initializer_list<std::pair<juce::Component*, Rect>> placed, juce::Component& parent)
{
    for (const auto& [component, bounds] : placed)
    {
        EXPECT_EQ(component->getBounds(), bounds) << component->getName() << " " << component->getTitle();
        EXPECT_EQ(component->getParentComponent(), &parent);
        EXPECT_TRUE(component->isVisible());
    }
}
} // namespace

TEST_F(EditorSoundSections, OscillatorSectionsAtTheBaseSize)
{
    // The panels are 12 apart: 16 + 421 + 12 = 449, 449 + 421 + 12 = 882, and 882 + 422 = 1304
    // leaves 16 free on the right of 1320. The sub panel takes the odd pixel.
    EXPECT_EQ(probe.osc1Panel().getBounds(), Rect(16, 84, 421, 204));
    EXPECT_EQ(probe.osc2Panel().getBounds(), Rect(449, 84, 421, 204));
    EXPECT_EQ(probe.subPanel().getBounds(), Rect(882, 84, 422, 204));

    // These rectangles are in the panel's own pixels, not the editor's.
    expectPlaced({ { &probe.osc1LockButton(), Rect(388, 7, 26, 15) },
                   { &probe.osc1OnButton(), Rect(7, 25, 62, 20) },
                   { &probe.osc1WaveLabel(), Rect(69, 25, 62, 14) },
                   { &probe.osc1WaveBox(), Rect(69, 39, 62, 22) },
                   { &probe.osc1LevelKnob(), Rect(135, 25, 69, 84) },
                   { &probe.osc1DetuneKnob(), Rect(204, 25, 69, 84) },
                   { &probe.osc1PhaseKnob(), Rect(273, 25, 69, 84) },
                   { &probe.osc1PanKnob(), Rect(342, 25, 69, 84) },
                   { &probe.osc1LatencyKnob(), Rect(7, 113, 70, 84) },
                   { &probe.osc1SyncButton(), Rect(83, 113, 54, 20) },
                   { &probe.osc1RateBox(), Rect(143, 113, 74, 22) },
                   { &probe.osc1DecayKnob(), Rect(344, 113, 70, 84) } },
                 probe.osc1Panel());
    // The plate area is a plain field of the panel, so it is compared directly.
    EXPECT_EQ(probe.osc1Panel().fillerPlateArea, Rect(153, 143, 191, 46));

    // The second oscillator uses the same geometry as the first, so a subset of its controls is
    // enough.
    expectPlaced({ { &probe.osc2LockButton(), Rect(388, 7, 26, 15) },
                   { &probe.osc2OnButton(), Rect(7, 25, 62, 20) },
                   { &probe.osc2WaveBox(), Rect(69, 39, 62, 22) },
                   { &probe.osc2LevelKnob(), Rect(135, 25, 69, 84) },
                   { &probe.osc2PanKnob(), Rect(342, 25, 69, 84) },
                   { &probe.osc2LatencyKnob(), Rect(7, 113, 70, 84) },
                   { &probe.osc2RateBox(), Rect(143, 113, 74, 22) },
                   { &probe.osc2DecayKnob(), Rect(344, 113, 70, 84) } },
                 probe.osc2Panel());
    EXPECT_EQ(probe.osc2Panel().fillerPlateArea, Rect(153, 143, 191, 46));

    // The sub panel is one pixel wider, so its lock button sits one further right, at 389.
    expectPlaced({ { &probe.subLockButton(), Rect(389, 7, 26, 15) },
                   { &probe.subOnButton(), Rect(7, 25, 56, 20) },
                   { &probe.subWaveLabel(), Rect(63, 25, 72, 14) },
                   { &probe.subWaveBox(), Rect(63, 39, 72, 22) },
                   { &probe.subOctaveLabel(), Rect(141, 25, 64, 14) },
                   { &probe.subOctaveBox(), Rect(141, 39, 64, 22) },
                   { &probe.subLevelKnob(), Rect(211, 25, 102, 84) },
                   { &probe.subPanKnob(), Rect(313, 25, 102, 84) },
                   { &probe.subDecayKnob(), Rect(7, 113, 90, 84) } },
                 probe.subPanel());
    EXPECT_EQ(probe.subPanel().fillerPlateArea, Rect(107, 121, 308, 68));
}

// Knobs that share a row split it differently: the sub's last knob takes what the first leaves
// (205 pixels give 102 and 103), an oscillator's four knobs take a quarter each and leave the
// remainder empty (279 give 69 each).
TEST_F(EditorSoundSections, KnobsShareAnOddRowWidthAsTheirSectionSays)
{
    // Widening the editor by one pixel gives the change an odd remainder to share out.
    e.setSize(QuarvoAudioProcessorEditor::baseWidth + 1, QuarvoAudioProcessorEditor::baseHeight);
    // The extra pixel goes to the sub panel, 423 wide.
    ASSERT_EQ(probe.subPanel().getBounds(), Rect(882, 84, 423, 204));
    EXPECT_EQ(probe.subLevelKnob().getBounds(), Rect(211, 25, 102, 84));
    EXPECT_EQ(probe.subPanKnob().getBounds(), Rect(313, 25, 103, 84));
    // The oscillator's quarters of the row are unchanged, and the spare pixel stays empty.
    EXPECT_EQ(probe.osc2PanKnob().getBounds(), Rect(342, 25, 69, 84));
}

TEST_F(EditorSoundSections, MasterSectionAndPanelsAtTheBaseSize)
{
    // The master knobs are children of the editor itself, so their offsets within the master area
    // are moved by that area's corner.
    const auto master = probe.masterArea().getPosition();
    expectPlaced({ { &probe.masterLockButton(), Rect(496, 7, 26, 15) + master },
                   { &probe.tuneKnob(), Rect(7, 26, 103, 84) + master },
                   { &probe.decayKnob(), Rect(110, 26, 103, 84) + master },
                   { &probe.slideTimeKnob(), Rect(213, 26, 103, 84) + master },
                   { &probe.accentKnob(), Rect(316, 26, 103, 84) + master },
                   { &probe.volumeKnob(), Rect(419, 26, 103, 84) + master },
                   { &probe.filterPanel(), Rect(16, 294, 747, 180) },
                   { &probe.limiterMeter(), Rect(1094, 480, 210, 208) } },
                 e);
    // The master plate lies 11 right of and 114 below the master area's corner.
    EXPECT_EQ(probe.fillerPlateArea(), Rect(11, 114, 507, 59) + master);
}

// Each parent's children in the order they were added, which decides which of them lies on top:
// the sections were built in different orders (oscillator 2 makes its caption before its box,
// oscillator 1 its Phase knob first), and a rebuilt section must keep its own.
TEST_F(EditorSoundSections, SectionControlsAreAddedInTheirBuildOrder)
{
    // parentHoldsOnlyThese marks a list that is all of the parent's children. The editor also
    // holds the header and other panels, so for the editor only the run of children is checked.
    struct Case
    {
        juce::Component* parent;
        std::vector<juce::Component*> children;
        bool parentHoldsOnlyThese;
    };
    const Case cases[] {
        { &probe.osc1Panel(),
          { &probe.osc1OnButton(), &probe.osc1LockButton(), &probe.osc1WaveBox(), &probe.osc1WaveLabel(),
            &probe.osc1PhaseKnob(), &probe.osc1LevelKnob(), &probe.osc1PanKnob(), &probe.osc1DetuneKnob(),
            &probe.osc1LatencyKnob(), &probe.osc1DecayKnob(), &probe.osc1SyncButton(), &probe.osc1RateBox() },
          true },
        { &probe.osc2Panel(),
          { &probe.osc2OnButton(), &probe.osc2LockButton(), &probe.osc2WaveLabel(), &probe.osc2WaveBox(),
            &probe.osc2LevelKnob(), &probe.osc2DetuneKnob(), &probe.osc2PhaseKnob(), &probe.osc2PanKnob(),
            &probe.osc2LatencyKnob(), &probe.osc2DecayKnob(), &probe.osc2SyncButton(), &probe.osc2RateBox() },
          true },
        { &probe.subPanel(),
          { &probe.subOnButton(), &probe.subLockButton(), &probe.subWaveBox(), &probe.subWaveLabel(),
            &probe.subOctaveBox(), &probe.subOctaveLabel(), &probe.subLevelKnob(), &probe.subPanKnob(),
            &probe.subDecayKnob() },
          true },
        { &e,
          { &probe.osc1Panel(), &probe.osc2Panel(), &probe.subPanel(), &probe.masterLockButton(),
            &probe.tuneKnob(), &probe.decayKnob(), &probe.slideTimeKnob(), &probe.accentKnob(),
            &probe.volumeKnob(), &probe.filterPanel() },
          false },
    };
    for (const auto& c : cases)
    {
        // The case's position in the array, taken by pointer difference, labels any failure.
        SCOPED_TRACE(static_cast<int>(&c - cases));
        std::vector<int> indices;
        for (auto* child : c.children)
            indices.push_back(c.parent->getIndexOfChildComponent(child));
        // Indices that follow one another mean the children were added one after another in the
        // listed order, with nothing else between them.
        for (size_t i = 1; i < indices.size(); ++i)
            EXPECT_EQ(indices[i], indices[i - 1] + 1) << "child " << i;
        // For a panel, the run must also start at index 0 and cover every child, so that no other
        // control was added.
        if (c.parentHoldsOnlyThese)
        {
            EXPECT_EQ(indices.front(), 0);
            EXPECT_EQ(c.parent->getNumChildComponents(), static_cast<int>(c.children.size()));
        }
    }
}

TEST_F(EditorSoundSections, ControlsAreBoundToTheirParameters)
{
    // The IDs are held by pointer so that the array can point at the ParamIDs strings without
    // copying them.
    const std::pair<ModulatableKnob*, const juce::String*> knobs[] {
        { &probe.osc1PhaseKnob(), &ParamIDs::phase },
        { &probe.osc1LevelKnob(), &ParamIDs::osc1Level },
        { &probe.osc1PanKnob(), &ParamIDs::osc1Pan },
        { &probe.osc1DetuneKnob(), &ParamIDs::osc1Detune },
        { &probe.osc1LatencyKnob(), &ParamIDs::osc1Latency },
        { &probe.osc1DecayKnob(), &ParamIDs::osc1Decay },
        { &probe.osc2LevelKnob(), &ParamIDs::osc2Level },
        { &probe.osc2DetuneKnob(), &ParamIDs::osc2Detune },
        { &probe.osc2PhaseKnob(), &ParamIDs::osc2Phase },
        { &probe.osc2PanKnob(), &ParamIDs::osc2Pan },
        { &probe.osc2LatencyKnob(), &ParamIDs::osc2Latency },
        { &probe.osc2DecayKnob(), &ParamIDs::osc2Decay },
        { &probe.subLevelKnob(), &ParamIDs::subLevel },
        { &probe.subPanKnob(), &ParamIDs::subPan },
        { &probe.subDecayKnob(), &ParamIDs::subDecay },
        { &probe.tuneKnob(), &ParamIDs::tune },
        { &probe.decayKnob(), &ParamIDs::decay },
        { &probe.slideTimeKnob(), &ParamIDs::slideTime },
        { &probe.accentKnob(), &ParamIDs::accent },
        { &probe.volumeKnob(), &ParamIDs::volume },
    };
    for (const auto& [knob, id] : knobs)
        EXPECT_EQ(knob->getParamId(), *id);
    // Three master knobs carry their own arc colours from the theme, and the test checks them
    // here.
    EXPECT_EQ(probe.slideTimeKnob().getSlider().findColour(juce::Slider::rotarySliderFillColourId),
              Theme::cool);
    EXPECT_EQ(probe.accentKnob().getSlider().findColour(juce::Slider::rotarySliderFillColourId), Theme::warn);
    EXPECT_EQ(probe.tuneKnob().getSlider().findColour(juce::Slider::rotarySliderFillColourId), Theme::accent);

    // Toggles write through their attachments at once.
    const std::pair<juce::ToggleButton*, const juce::String*> toggles[] {
        { &probe.osc1OnButton(), &ParamIDs::osc1Enabled },
        { &probe.osc1LockButton(), &ParamIDs::osc1Locked },
        { &probe.osc1SyncButton(), &ParamIDs::osc1LatencySync },
        { &probe.osc2OnButton(), &ParamIDs::osc2Enabled },
        { &probe.osc2LockButton(), &ParamIDs::osc2Locked },
        { &probe.osc2SyncButton(), &ParamIDs::osc2LatencySync },
        { &probe.subOnButton(), &ParamIDs::subEnabled },
        { &probe.subLockButton(), &ParamIDs::subLocked },
        { &probe.masterLockButton(), &ParamIDs::masterLocked },
    };
    for (const auto& [toggle, id] : toggles)
    {
        // Each toggle is flipped from its current value: below 0.5 it is turned on and 1 is
        // expected, otherwise it is turned off and 0 is expected. The synchronous notification
        // lets the attachment write before the check.
        const float before = testing_support::plain(processor, *id);
        toggle->setToggleState(before < 0.5f, juce::sendNotificationSync);
        EXPECT_EQ(testing_support::plain(processor, *id), before < 0.5f ? 1.0f : 0.0f) << *id;
    }

    // Boxes list their parameter's choices as items 1..n and follow the host.
    EXPECT_EQ(probe.osc1RateBox().getNumItems(), 11);
    // Item text is read by 0-based index, while selection IDs start at 1.
    EXPECT_EQ(probe.osc1RateBox().getItemText(0), "32/1");
    EXPECT_EQ(probe.subOctaveBox().getItemText(2), "0");
    // A box's item ID is the choice index plus one, so plain choice 3 selects ID 4.
    setPlain(ParamIDs::waveform, 3.0f);
    EXPECT_EQ(probe.osc1WaveBox().getSelectedId(), 4);
    // In the other direction, ID 2 writes plain choice 1.
    probe.subWaveBox().setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(testing_support::plain(processor, ParamIDs::subWaveform), 1.0f);
}

TEST_F(EditorSoundSections, HostAutomationShowsWithinOneTimerPeriod)
{
    // The parameters are changed from another thread, as a host's automation would be. The
    // controls pick the changes up on the message thread, so the loop is settled before the
    // checks.
    std::thread automation([this] {
        setPlain(ParamIDs::osc2LatencyRate, 9.0f);
        setPlain(ParamIDs::osc1Level, 0.25f);
    });
    automation.join();
    MessageLoop::settle();
    // Plain choice 9 selects item ID 10, as the plus-one rule gives.
    EXPECT_EQ(probe.osc2RateBox().getSelectedId(), 10);
    EXPECT_EQ(probe.osc2RateBox().getText(), "1/16");
    EXPECT_NEAR(probe.osc1LevelKnob().getSlider().getValue(), 0.25, 1e-6);
}

TEST_F(EditorSoundSections, OnlyTheNamedControlsCarryTooltips)
{
    EXPECT_EQ(probe.osc1DecayKnob().getTooltip(),
              "Osc 1's own amp envelope decay - filtering now lives in the Filter panel.");
    EXPECT_EQ(probe.decayKnob().getTooltip(), "The shared final amp envelope's decay time.");
    EXPECT_EQ(probe.osc1OnButton().getTooltip(), "Turns Oscillator 1 on or off.");
    EXPECT_EQ(probe.osc1WaveBox().getTooltip(), "Osc 1's waveform shape.");
    EXPECT_EQ(probe.subOctaveBox().getTooltip(),
              "Whole-octave pitch shift for the sub, relative to the note played.");
    // The shared pointer gives the single shared style object, so comparing addresses shows that
    // every lock button uses that instance.
    const juce::SharedResourcePointer<LockButtonLookAndFeel> padlockStyle;
    for (auto* lock : { &probe.osc1LockButton(), &probe.osc2LockButton(), &probe.subLockButton(),
                        &probe.masterLockButton() })
    {
        EXPECT_EQ(lock->getTooltip(), "Locks this panel so the Randomizer never touches it.");
        EXPECT_EQ(&lock->getLookAndFeel(), &padlockStyle.getObject());
    }
    // The filter and limiter lock buttons must use the same padlock style. Only their style is
    // checked here.
    for (auto* lock : { &FilterPanelFixture(probe.filterPanel()).lockButton(),
                        &LimiterMeterFixture(probe.limiterMeter()).lockButton() })
        EXPECT_EQ(&lock->getLookAndFeel(), &padlockStyle.getObject());

    // Each of these controls must carry no tooltip at all, and any text it does carry is printed
    // on failure.
    for (auto* silent : std::initializer_list<juce::SettableTooltipClient*> {
             &probe.osc2OnButton(), &probe.osc2WaveBox(), &probe.osc1SyncButton(), &probe.osc2SyncButton(),
             &probe.osc1RateBox(), &probe.osc2RateBox(), &probe.osc1LevelKnob(), &probe.osc2DecayKnob(),
             &probe.subDecayKnob(), &probe.tuneKnob() })
        EXPECT_TRUE(silent->getTooltip().isEmpty()) << silent->getTooltip();
}

TEST_F(EditorSoundSections, PlatesShowTheirOscillatorsLevels)
{
    // uiOscLevel entries 0, 1 and 2 feed the plates of oscillator 1, oscillator 2 and the sub.
    processor.uiOscLevel[0] = 0.1f;
    processor.uiOscLevel[1] = 0.2f;
    processor.uiOscLevel[2] = 0.3f;
    EXPECT_FLOAT_EQ(probe.osc1Panel().levelSource(), 0.1f);
    EXPECT_FLOAT_EQ(probe.osc2Panel().levelSource(), 0.2f);
    EXPECT_FLOAT_EQ(probe.subPanel().levelSource(), 0.3f);
}

TEST_F(EditorSoundSections, ASourceDroppedOnASectionKnobIsRouted)
{
    // Each dropped payload names a source and adds one routing. The routings are read back in the
    // order of the drops.
    probe.accentKnob().handleDrop("MOD:3");
    probe.osc2PanKnob().handleDrop("MOD:1");
    // Section 1 is the filter panel's second section, so its cutoff maps to filterBCutoff.
    FilterPanelFixture(probe.filterPanel()).section(1).cutoffKnob->handleDrop("MOD:0");
    const auto routings = testing_support::routingsOf(processor);
    ASSERT_EQ(routings.size(), 3u);
    EXPECT_EQ(routings[0].targetId, ParamIDs::accent);
    EXPECT_EQ(routings[1].targetId, ParamIDs::osc2Pan);
    EXPECT_EQ(routings[2].targetId, ParamIDs::filterBCutoff);
}

TEST_F(EditorSoundSections, ASourceTabDraggedOntoAKnobRoutesThatSource)
{
    ASSERT_EQ(probe.onboarding(), nullptr);
    // The routings of sources 0 to 3 are emptied first, so that afterwards only the drag's own
    // routing exists.
    for (int source = 0; source < 4; ++source)
        processor.modMatrix.setSingleRouting(source, {}, 0.0f);

    DesktopMouse mouse(*open.window);
    // The point is in the source panel's pixels. DesktopMouse turns it into a desktop position on
    // the shown window.
    const juce::Point<float> lfo2Tab { 381.5f, 20.0f }; // in the panel's own pixels
    mouse.press(probe.modSourcePanel(), lfo2Tab);
    // Moving 4 pixels while the button is held starts the drag. The test stops here if no drag
    // began.
    mouse.moveTo(probe.modSourcePanel(), lfo2Tab + juce::Point<float>(4.0f, 0.0f));
    ASSERT_TRUE(e.isDragAndDropActive());

    auto& knob = *FilterPanelFixture(probe.filterPanel()).section(0).resonanceKnob;
    // The point is in the knob's own pixels, over its face.
    const juce::Point<float> overKnob { 38.0f, 45.0f };
    mouse.moveTo(knob, overKnob);
    EXPECT_TRUE(knob.isDragHovering());
    mouse.release(knob, overKnob);
    // The drop finishes asynchronously, so the test waits for the drag to end before it reads the
    // hover state and the routings.
    DesktopMouse::waitForDragToEnd(e);

    EXPECT_FALSE(knob.isDragHovering());
    const auto routings = testing_support::routingsOf(processor);
    ASSERT_EQ(routings.size(), 1u);
    EXPECT_EQ(routings[0].source, 1);
    EXPECT_EQ(routings[0].targetId, ParamIDs::filterAResonance);
    // A tab dropped on a knob makes a routing with depth 0.3 from the tab's source.
    EXPECT_FLOAT_EQ(routings[0].depth, 0.3f);
}

TEST_F(EditorSoundSections, RendersTheWindowWithLiveSoundControls)
{
    // The second oscillator is enabled and the sub route is changed so that the image shows these
    // states instead of the defaults.
    setPlain(ParamIDs::osc2Enabled, 1.0f);
    setPlain(ParamIDs::subRoute, 2.0f);
    testing_support::setRoutings(processor, { { 0, ParamIDs::filterACutoff, 0.6f },
                                              { 2, ParamIDs::filterACutoff, -0.3f },
                                              { 1, ParamIDs::osc1Detune, 0.3f },
                                              { 3, ParamIDs::volume, 1.0f } });
    // Live source values and meter levels are written straight into the processor's UI fields, and
    // the panels read them when they tick.
    processor.uiModSourceValue[0] = 0.7f;
    processor.uiModSourceValue[2] = -0.4f;
    processor.uiOscLevel[0] = 0.8f;
    processor.uiOscLevel[1] = 0.4f;
    processor.uiMasterLevel = 0.7f;
    processor.uiInputLevelDb = -1.5f;
    processor.uiOutputLevelDb = -3.1f;
    processor.uiGainReductionDb = 2.4f;
    // Six ticks let the plates and the master waveform move away from their starting state before
    // the render.
    for (int tick = 0; tick < 6; ++tick)
    {
        probe.osc1Panel().tick();
        probe.osc2Panel().tick();
        probe.subPanel().tick();
        probe.advanceMasterWaveform();
    }
    probe.limiterMeter().tick();
    // The route buttons are refreshed so that they show the sub route set above.
    probe.filterPanel().refreshRouteButtons();

    // The whole window is rendered, the wrapper included, at the saved 100.
    ASSERT_TRUE(RenderToPng::writeComponent(*open.window, "window-sound-controls").existsAsFile());
}
