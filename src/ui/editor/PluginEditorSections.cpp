// The oscillator 1, oscillator 2, sub and MASTER sections: their toggles, boxes, captions and
// knobs, bound to their parameters. The layouts are in PluginEditorLayout.cpp.
#include "ui/editor/PluginEditor.h"

#include "core/ChoiceLists.h"
#include "core/ParamIDs.h"
#include "ui/style/Theme.h"

namespace
{
using ButtonAttachment = QuarvoAudioProcessorEditor::ButtonAttachment;
using ComboBoxAttachment = QuarvoAudioProcessorEditor::ComboBoxAttachment;

const char* const lockTooltip = "Locks this panel so the Randomizer never touches it.";

// Toggles and boxes are shown before they are bound, so that the attachment finds a box's
// items in place and sets the control from the parameter.
void addToggle(juce::Component& parent, juce::ToggleButton& toggle, const juce::String& tooltip,
               juce::AudioProcessorValueTreeState& tree, const juce::String& paramId,
               std::unique_ptr<ButtonAttachment>& attachment)
{
    toggle.setTooltip(tooltip);
    parent.addAndMakeVisible(toggle);
    attachment = std::make_unique<ButtonAttachment>(tree, paramId, toggle);
}

void addPadlock(juce::Component& parent, PadlockToggle& lock, juce::AudioProcessorValueTreeState& tree,
                const juce::String& paramId)
{
    lock.setTooltip(lockTooltip);
    parent.addAndMakeVisible(lock);
    lock.attach(tree, paramId);
}

template <size_t N>
void addChoiceBox(juce::Component& parent, juce::ComboBox& box, const char* const (&items)[N],
                  const juce::String& tooltip, juce::AudioProcessorValueTreeState& tree,
                  const juce::String& paramId, std::unique_ptr<ComboBoxAttachment>& attachment)
{
    box.addItemList(juce::StringArray(items, static_cast<int>(N)), 1);
    box.setTooltip(tooltip);
    parent.addAndMakeVisible(box);
    attachment = std::make_unique<ComboBoxAttachment>(tree, paramId, box);
}

void addCaption(juce::Component& parent, juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setColour(juce::Label::textColourId, Theme::text);
    label.setJustificationType(juce::Justification::centred);
    parent.addAndMakeVisible(label);
}

// Knobs are all made first and then shown in the same order.
void addKnobs(juce::Component& parent, std::initializer_list<ModulatableKnob*> knobs)
{
    for (auto* knob : knobs)
        parent.addAndMakeVisible(knob);
}
} // namespace

void QuarvoAudioProcessorEditor::buildOscillator1Section()
{
    osc1Panel = std::make_unique<OscPanel>(processor, ParamIDs::osc1Enabled, "OSC 1");
    osc1Panel->levelSource = [this] { return processor.uiOscLevel[0].load(std::memory_order_relaxed); };
    addAndMakeVisible(*osc1Panel);
    auto& panel = *osc1Panel;
    auto& tree = processor.parameters;

    addToggle(panel, osc1OnButton, "Turns Oscillator 1 on or off.", tree, ParamIDs::osc1Enabled,
              osc1OnAttachment);
    addPadlock(panel, osc1LockButton, tree, ParamIDs::osc1Locked);
    addChoiceBox(panel, osc1WaveBox, ChoiceLists::waveforms, "Osc 1's waveform shape.", tree,
                 ParamIDs::waveform, osc1WaveAttachment);
    addCaption(panel, osc1WaveLabel, "Wave");

    osc1PhaseKnob = std::make_unique<ModulatableKnob>(processor, ParamIDs::phase, "Phase", juce::Colour());
    osc1LevelKnob =
        std::make_unique<ModulatableKnob>(processor, ParamIDs::osc1Level, "Level", juce::Colour());
    osc1PanKnob = std::make_unique<ModulatableKnob>(processor, ParamIDs::osc1Pan, "Pan", juce::Colour());
    osc1DetuneKnob =
        std::make_unique<ModulatableKnob>(processor, ParamIDs::osc1Detune, "Detune", juce::Colour());
    osc1LatencyKnob =
        std::make_unique<ModulatableKnob>(processor, ParamIDs::osc1Latency, "Latency", juce::Colour());
    osc1DecayKnob =
        std::make_unique<ModulatableKnob>(processor, ParamIDs::osc1Decay, "Decay", juce::Colour());
    osc1DecayKnob->setTooltip("Osc 1's own amp envelope decay - filtering now lives in the Filter panel.");
    addKnobs(panel, { osc1PhaseKnob.get(), osc1LevelKnob.get(), osc1PanKnob.get(), osc1DetuneKnob.get(),
                      osc1LatencyKnob.get(), osc1DecayKnob.get() });

    addToggle(panel, osc1SyncButton, {}, tree, ParamIDs::osc1LatencySync, osc1SyncAttachment);
    addChoiceBox(panel, osc1RateBox, ChoiceLists::syncRates, {}, tree, ParamIDs::osc1LatencyRate,
                 osc1RateAttachment);
}

void QuarvoAudioProcessorEditor::buildOscillator2Section()
{
    osc2Panel = std::make_unique<OscPanel>(processor, ParamIDs::osc2Enabled, "OSC 2");
    osc2Panel->levelSource = [this] { return processor.uiOscLevel[1].load(std::memory_order_relaxed); };
    addAndMakeVisible(*osc2Panel);
    auto& panel = *osc2Panel;
    auto& tree = processor.parameters;

    addToggle(panel, osc2OnButton, {}, tree, ParamIDs::osc2Enabled, osc2OnAttachment);
    addPadlock(panel, osc2LockButton, tree, ParamIDs::osc2Locked);
    addCaption(panel, osc2WaveLabel, "Wave");
    addChoiceBox(panel, osc2WaveBox, ChoiceLists::waveforms, {}, tree, ParamIDs::osc2Waveform,
                 osc2WaveAttachment);

    osc2LevelKnob =
        std::make_unique<ModulatableKnob>(processor, ParamIDs::osc2Level, "Level", juce::Colour());
    osc2DetuneKnob =
        std::make_unique<ModulatableKnob>(processor, ParamIDs::osc2Detune, "Detune", juce::Colour());
    osc2PhaseKnob =
        std::make_unique<ModulatableKnob>(processor, ParamIDs::osc2Phase, "Phase", juce::Colour());
    osc2PanKnob = std::make_unique<ModulatableKnob>(processor, ParamIDs::osc2Pan, "Pan", juce::Colour());
    osc2LatencyKnob =
        std::make_unique<ModulatableKnob>(processor, ParamIDs::osc2Latency, "Latency", juce::Colour());
    osc2DecayKnob =
        std::make_unique<ModulatableKnob>(processor, ParamIDs::osc2Decay, "Decay", juce::Colour());
    addKnobs(panel, { osc2LevelKnob.get(), osc2DetuneKnob.get(), osc2PhaseKnob.get(), osc2PanKnob.get(),
                      osc2LatencyKnob.get(), osc2DecayKnob.get() });

    addToggle(panel, osc2SyncButton, {}, tree, ParamIDs::osc2LatencySync, osc2SyncAttachment);
    addChoiceBox(panel, osc2RateBox, ChoiceLists::syncRates, {}, tree, ParamIDs::osc2LatencyRate,
                 osc2RateAttachment);
}

void QuarvoAudioProcessorEditor::buildSubSection()
{
    subPanel = std::make_unique<OscPanel>(processor, ParamIDs::subEnabled, "SUB");
    subPanel->levelSource = [this] { return processor.uiOscLevel[2].load(std::memory_order_relaxed); };
    addAndMakeVisible(*subPanel);
    auto& panel = *subPanel;
    auto& tree = processor.parameters;

    addToggle(panel, subOnButton, "Turns the Sub oscillator on or off - a simple dedicated low-end layer.",
              tree, ParamIDs::subEnabled, subOnAttachment);
    addPadlock(panel, subLockButton, tree, ParamIDs::subLocked);
    addChoiceBox(panel, subWaveBox, ChoiceLists::subWaveforms, {}, tree, ParamIDs::subWaveform,
                 subWaveAttachment);
    addCaption(panel, subWaveLabel, "Wave");
    addChoiceBox(panel, subOctaveBox, ChoiceLists::subOctaves,
                 "Whole-octave pitch shift for the sub, relative to the note played.", tree,
                 ParamIDs::subOctave, subOctaveAttachment);
    addCaption(panel, subOctaveLabel, "Octave");

    subLevelKnob = std::make_unique<ModulatableKnob>(processor, ParamIDs::subLevel, "Level", juce::Colour());
    subPanKnob = std::make_unique<ModulatableKnob>(processor, ParamIDs::subPan, "Pan", juce::Colour());
    subDecayKnob = std::make_unique<ModulatableKnob>(processor, ParamIDs::subDecay, "Decay", juce::Colour());
    addKnobs(panel, { subLevelKnob.get(), subPanKnob.get(), subDecayKnob.get() });
}

void QuarvoAudioProcessorEditor::buildMasterSection()
{
    addPadlock(*this, masterLockButton, processor.parameters, ParamIDs::masterLocked);

    tuneKnob = std::make_unique<ModulatableKnob>(processor, ParamIDs::tune, "Tune", juce::Colour());
    decayKnob = std::make_unique<ModulatableKnob>(processor, ParamIDs::decay, "Decay", juce::Colour());
    decayKnob->setTooltip("The shared final amp envelope's decay time.");
    slideTimeKnob =
        std::make_unique<ModulatableKnob>(processor, ParamIDs::slideTime, "Slide Time", Theme::cool);
    accentKnob = std::make_unique<ModulatableKnob>(processor, ParamIDs::accent, "Accent", Theme::warn);
    volumeKnob = std::make_unique<ModulatableKnob>(processor, ParamIDs::volume, "Volume", juce::Colour());
    addKnobs(*this,
             { tuneKnob.get(), decayKnob.get(), slideTimeKnob.get(), accentKnob.get(), volumeKnob.get() });
}
