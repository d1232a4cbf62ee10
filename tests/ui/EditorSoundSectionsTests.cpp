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
    void setPlain(const juce::String& id, float plainValue)
    {
        auto* param = processor.parameters.getParameter(id);
        param->setValueNotifyingHost(param->convertTo0to1(plainValue));
    }

    SavedZoom savedZoom;
    QuarvoAudioProcessor processor;
    OpenWindow open { processor };
    QuarvoAudioProcessorEditor& e = open.editor();
};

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
    EXPECT_EQ(e.osc1Panel->getBounds(), Rect(16, 84, 421, 204));
    EXPECT_EQ(e.osc2Panel->getBounds(), Rect(449, 84, 421, 204));
    EXPECT_EQ(e.subPanel->getBounds(), Rect(882, 84, 422, 204));

    expectPlaced({ { &e.osc1LockButton, Rect(388, 7, 26, 15) },
                   { &e.osc1OnButton, Rect(7, 25, 62, 20) },
                   { &e.osc1WaveLabel, Rect(69, 25, 62, 14) },
                   { &e.osc1WaveBox, Rect(69, 39, 62, 22) },
                   { e.osc1LevelKnob.get(), Rect(135, 25, 69, 84) },
                   { e.osc1DetuneKnob.get(), Rect(204, 25, 69, 84) },
                   { e.osc1PhaseKnob.get(), Rect(273, 25, 69, 84) },
                   { e.osc1PanKnob.get(), Rect(342, 25, 69, 84) },
                   { e.osc1LatencyKnob.get(), Rect(7, 113, 70, 84) },
                   { &e.osc1SyncButton, Rect(83, 113, 54, 20) },
                   { &e.osc1RateBox, Rect(143, 113, 74, 22) },
                   { e.osc1DecayKnob.get(), Rect(344, 113, 70, 84) } },
                 *e.osc1Panel);
    EXPECT_EQ(e.osc1Panel->fillerPlateArea, Rect(153, 143, 191, 46));

    expectPlaced({ { &e.osc2LockButton, Rect(388, 7, 26, 15) },
                   { &e.osc2OnButton, Rect(7, 25, 62, 20) },
                   { &e.osc2WaveBox, Rect(69, 39, 62, 22) },
                   { e.osc2LevelKnob.get(), Rect(135, 25, 69, 84) },
                   { e.osc2PanKnob.get(), Rect(342, 25, 69, 84) },
                   { e.osc2LatencyKnob.get(), Rect(7, 113, 70, 84) },
                   { &e.osc2RateBox, Rect(143, 113, 74, 22) },
                   { e.osc2DecayKnob.get(), Rect(344, 113, 70, 84) } },
                 *e.osc2Panel);
    EXPECT_EQ(e.osc2Panel->fillerPlateArea, Rect(153, 143, 191, 46));

    expectPlaced({ { &e.subLockButton, Rect(389, 7, 26, 15) },
                   { &e.subOnButton, Rect(7, 25, 56, 20) },
                   { &e.subWaveLabel, Rect(63, 25, 72, 14) },
                   { &e.subWaveBox, Rect(63, 39, 72, 22) },
                   { &e.subOctaveLabel, Rect(141, 25, 64, 14) },
                   { &e.subOctaveBox, Rect(141, 39, 64, 22) },
                   { e.subLevelKnob.get(), Rect(211, 25, 102, 84) },
                   { e.subPanKnob.get(), Rect(313, 25, 102, 84) },
                   { e.subDecayKnob.get(), Rect(7, 113, 90, 84) } },
                 *e.subPanel);
    EXPECT_EQ(e.subPanel->fillerPlateArea, Rect(107, 121, 308, 68));
}

TEST_F(EditorSoundSections, MasterSectionAndPanelsAtTheBaseSize)
{
    const auto master = e.masterArea.getPosition();
    expectPlaced({ { &e.masterLockButton, Rect(496, 7, 26, 15) + master },
                   { e.tuneKnob.get(), Rect(7, 26, 103, 84) + master },
                   { e.decayKnob.get(), Rect(110, 26, 103, 84) + master },
                   { e.slideTimeKnob.get(), Rect(213, 26, 103, 84) + master },
                   { e.accentKnob.get(), Rect(316, 26, 103, 84) + master },
                   { e.volumeKnob.get(), Rect(419, 26, 103, 84) + master },
                   { e.filterPanel.get(), Rect(16, 294, 747, 180) },
                   { &e.limiterMeter, Rect(1094, 480, 210, 208) } },
                 e);
    EXPECT_EQ(e.fillerPlateArea, Rect(11, 114, 507, 59) + master);
}

TEST_F(EditorSoundSections, ControlsAreBoundToTheirParameters)
{
    const std::pair<ModulatableKnob*, const juce::String*> knobs[] {
        { e.osc1PhaseKnob.get(), &ParamIDs::phase },
        { e.osc1LevelKnob.get(), &ParamIDs::osc1Level },
        { e.osc1PanKnob.get(), &ParamIDs::osc1Pan },
        { e.osc1DetuneKnob.get(), &ParamIDs::osc1Detune },
        { e.osc1LatencyKnob.get(), &ParamIDs::osc1Latency },
        { e.osc1DecayKnob.get(), &ParamIDs::osc1Decay },
        { e.osc2LevelKnob.get(), &ParamIDs::osc2Level },
        { e.osc2DetuneKnob.get(), &ParamIDs::osc2Detune },
        { e.osc2PhaseKnob.get(), &ParamIDs::osc2Phase },
        { e.osc2PanKnob.get(), &ParamIDs::osc2Pan },
        { e.osc2LatencyKnob.get(), &ParamIDs::osc2Latency },
        { e.osc2DecayKnob.get(), &ParamIDs::osc2Decay },
        { e.subLevelKnob.get(), &ParamIDs::subLevel },
        { e.subPanKnob.get(), &ParamIDs::subPan },
        { e.subDecayKnob.get(), &ParamIDs::subDecay },
        { e.tuneKnob.get(), &ParamIDs::tune },
        { e.decayKnob.get(), &ParamIDs::decay },
        { e.slideTimeKnob.get(), &ParamIDs::slideTime },
        { e.accentKnob.get(), &ParamIDs::accent },
        { e.volumeKnob.get(), &ParamIDs::volume },
    };
    for (const auto& [knob, id] : knobs)
        EXPECT_EQ(knob->getParamId(), *id);
    EXPECT_EQ(e.slideTimeKnob->getSlider().findColour(juce::Slider::rotarySliderFillColourId), Theme::cool);
    EXPECT_EQ(e.accentKnob->getSlider().findColour(juce::Slider::rotarySliderFillColourId), Theme::warn);
    EXPECT_EQ(e.tuneKnob->getSlider().findColour(juce::Slider::rotarySliderFillColourId), Theme::accent);

    // Toggles write through their attachments at once.
    const std::pair<juce::ToggleButton*, const juce::String*> toggles[] {
        { &e.osc1OnButton, &ParamIDs::osc1Enabled },       { &e.osc1LockButton, &ParamIDs::osc1Locked },
        { &e.osc1SyncButton, &ParamIDs::osc1LatencySync }, { &e.osc2OnButton, &ParamIDs::osc2Enabled },
        { &e.osc2LockButton, &ParamIDs::osc2Locked },      { &e.osc2SyncButton, &ParamIDs::osc2LatencySync },
        { &e.subOnButton, &ParamIDs::subEnabled },         { &e.subLockButton, &ParamIDs::subLocked },
        { &e.masterLockButton, &ParamIDs::masterLocked },
    };
    for (const auto& [toggle, id] : toggles)
    {
        const float before = testing_support::plain(processor, *id);
        toggle->setToggleState(before < 0.5f, juce::sendNotificationSync);
        EXPECT_EQ(testing_support::plain(processor, *id), before < 0.5f ? 1.0f : 0.0f) << *id;
    }

    // Boxes list their parameter's choices as items 1..n and follow the host.
    EXPECT_EQ(e.osc1RateBox.getNumItems(), 11);
    EXPECT_EQ(e.osc1RateBox.getItemText(0), "32/1");
    EXPECT_EQ(e.subOctaveBox.getItemText(2), "0");
    setPlain(ParamIDs::waveform, 3.0f);
    EXPECT_EQ(e.osc1WaveBox.getSelectedId(), 4);
    e.subWaveBox.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(testing_support::plain(processor, ParamIDs::subWaveform), 1.0f);
}

TEST_F(EditorSoundSections, HostAutomationShowsWithinOneTimerPeriod)
{
    std::thread automation([this] {
        setPlain(ParamIDs::osc2LatencyRate, 9.0f);
        setPlain(ParamIDs::osc1Level, 0.25f);
    });
    automation.join();
    EditorFixture::pumpMessages(33);
    EXPECT_EQ(e.osc2RateBox.getSelectedId(), 10);
    EXPECT_EQ(e.osc2RateBox.getText(), "1/16");
    EXPECT_NEAR(e.osc1LevelKnob->getSlider().getValue(), 0.25, 1e-6);
}

TEST_F(EditorSoundSections, OnlyTheNamedControlsCarryTooltips)
{
    EXPECT_EQ(e.osc1DecayKnob->getTooltip(),
              "Osc 1's own amp envelope decay - filtering now lives in the Filter panel.");
    EXPECT_EQ(e.decayKnob->getTooltip(), "The shared final amp envelope's decay time.");
    EXPECT_EQ(e.osc1OnButton.getTooltip(), "Turns Oscillator 1 on or off.");
    EXPECT_EQ(e.osc1WaveBox.getTooltip(), "Osc 1's waveform shape.");
    EXPECT_EQ(e.subOctaveBox.getTooltip(),
              "Whole-octave pitch shift for the sub, relative to the note played.");
    const juce::SharedResourcePointer<LockButtonLookAndFeel> padlockStyle;
    for (auto* lock : { &e.osc1LockButton, &e.osc2LockButton, &e.subLockButton, &e.masterLockButton })
    {
        EXPECT_EQ(lock->getTooltip(), "Locks this panel so the Randomizer never touches it.");
        EXPECT_EQ(&lock->getLookAndFeel(), &padlockStyle.getObject());
    }
    for (auto* lock : { &FilterPanelFixture(*e.filterPanel).lockButton(),
                        &LimiterMeterFixture(e.limiterMeter).lockButton() })
        EXPECT_EQ(&lock->getLookAndFeel(), &padlockStyle.getObject());

    for (auto* silent : std::initializer_list<juce::SettableTooltipClient*> {
             &e.osc2OnButton, &e.osc2WaveBox, &e.osc1SyncButton, &e.osc2SyncButton, &e.osc1RateBox,
             &e.osc2RateBox, e.osc1LevelKnob.get(), e.osc2DecayKnob.get(), e.subDecayKnob.get(),
             e.tuneKnob.get() })
        EXPECT_TRUE(silent->getTooltip().isEmpty()) << silent->getTooltip();
}

TEST_F(EditorSoundSections, PlatesShowTheirOscillatorsLevels)
{
    processor.uiOscLevel[0] = 0.1f;
    processor.uiOscLevel[1] = 0.2f;
    processor.uiOscLevel[2] = 0.3f;
    EXPECT_FLOAT_EQ(e.osc1Panel->levelSource(), 0.1f);
    EXPECT_FLOAT_EQ(e.osc2Panel->levelSource(), 0.2f);
    EXPECT_FLOAT_EQ(e.subPanel->levelSource(), 0.3f);
}

TEST_F(EditorSoundSections, ASourceDroppedOnASectionKnobIsRouted)
{
    e.accentKnob->handleDrop("MOD:3");
    e.osc2PanKnob->handleDrop("MOD:1");
    FilterPanelFixture(*e.filterPanel).section(1).cutoffKnob->handleDrop("MOD:0");
    const auto routings = testing_support::routingsOf(processor);
    ASSERT_EQ(routings.size(), 3u);
    EXPECT_EQ(routings[0].targetId, ParamIDs::accent);
    EXPECT_EQ(routings[1].targetId, ParamIDs::osc2Pan);
    EXPECT_EQ(routings[2].targetId, ParamIDs::filterBCutoff);
}

TEST_F(EditorSoundSections, ASourceTabDraggedOntoAKnobRoutesThatSource)
{
    ASSERT_EQ(e.onboarding, nullptr);
    for (int source = 0; source < 4; ++source)
        processor.modMatrix.setSingleRouting(source, {}, 0.0f);

    DesktopMouse mouse(*open.window);
    const juce::Point<float> lfo2Tab { 381.5f, 20.0f }; // in the panel's own pixels
    mouse.press(e.modSourcePanel, lfo2Tab);
    mouse.moveTo(e.modSourcePanel, lfo2Tab + juce::Point<float>(4.0f, 0.0f));
    ASSERT_TRUE(e.isDragAndDropActive());

    auto& knob = *FilterPanelFixture(*e.filterPanel).section(0).resonanceKnob;
    const juce::Point<float> overKnob { 38.0f, 45.0f };
    mouse.moveTo(knob, overKnob);
    EXPECT_TRUE(knob.isDragHovering());
    mouse.release(knob, overKnob);
    for (int i = 0; i < 100 && e.isDragAndDropActive(); ++i)
        EditorFixture::pumpMessages(10);

    EXPECT_FALSE(knob.isDragHovering());
    const auto routings = testing_support::routingsOf(processor);
    ASSERT_EQ(routings.size(), 1u);
    EXPECT_EQ(routings[0].source, 1);
    EXPECT_EQ(routings[0].targetId, ParamIDs::filterAResonance);
    EXPECT_FLOAT_EQ(routings[0].depth, 0.3f);
}

TEST_F(EditorSoundSections, RendersTheWindowWithLiveSoundControls)
{
    setPlain(ParamIDs::osc2Enabled, 1.0f);
    setPlain(ParamIDs::subRoute, 2.0f);
    testing_support::setRoutings(processor, { { 0, ParamIDs::filterACutoff, 0.6f },
                                              { 2, ParamIDs::filterACutoff, -0.3f },
                                              { 1, ParamIDs::osc1Detune, 0.3f },
                                              { 3, ParamIDs::volume, 1.0f } });
    processor.uiModSourceValue[0] = 0.7f;
    processor.uiModSourceValue[2] = -0.4f;
    processor.uiOscLevel[0] = 0.8f;
    processor.uiOscLevel[1] = 0.4f;
    processor.uiMasterLevel = 0.7f;
    processor.uiInputLevelDb = -1.5f;
    processor.uiOutputLevelDb = -3.1f;
    processor.uiGainReductionDb = 2.4f;
    for (int tick = 0; tick < 6; ++tick)
    {
        e.osc1Panel->tick();
        e.osc2Panel->tick();
        e.subPanel->tick();
        e.advanceMasterWaveform();
    }
    e.limiterMeter.tick();
    e.filterPanel->refreshRouteButtons();

    ASSERT_TRUE(RenderToPng::writeComponent(*open.window, "window-sound-controls").existsAsFile());
}
