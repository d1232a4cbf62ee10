// The oscillator 1, oscillator 2, sub and MASTER sections: their toggles, boxes, captions and
// knobs, made from the section tables (SectionTables.cpp) and bound to their parameters. The
// layouts are in SectionLayout.cpp and PluginEditorLayout.cpp.
#include "ui/editor/PluginEditor.h"

#include "core/ChoiceLists.h"
#include "core/ParamIDs.h"
#include "ui/editor/SectionTables.h"
#include "ui/style/Theme.h"

#include <numeric>

namespace
{
const char* const lockTooltip = "Locks this panel so the Randomizer never touches it.";

// Toggles and boxes are shown before they are bound, so that the link finds a box's
// items in place and sets the control from the parameter.
void addToggle(juce::Component& parent, juce::ToggleButton& toggle, const juce::String& tooltip,
               juce::AudioProcessorValueTreeState& tree, const juce::String& paramId,
               std::unique_ptr<ButtonParameterLink>& link)
{
    toggle.setTooltip(tooltip);
    parent.addAndMakeVisible(toggle);
    // The link lands in the caller's unique_ptr member, which destroys any link it held before.
    link = std::make_unique<ButtonParameterLink>(tree, paramId, toggle);
}

void addPadlock(juce::Component& parent, PadlockToggle& lock, juce::AudioProcessorValueTreeState& tree,
                const juce::String& paramId)
{
    lock.setTooltip(lockTooltip);
    parent.addAndMakeVisible(lock);
    lock.attach(tree, paramId);
}

void addChoiceBox(juce::Component& parent, juce::ComboBox& box, ChoiceTexts items,
                  const juce::String& tooltip, juce::AudioProcessorValueTreeState& tree,
                  const juce::String& paramId, std::unique_ptr<ComboBoxParameterLink>& link)
{
    // Items get IDs 1..count in list order, so an item's ID is its choice index + 1.
    box.addItemList(juce::StringArray(items.texts, items.count), 1);
    box.setTooltip(tooltip);
    parent.addAndMakeVisible(box);
    link = std::make_unique<ComboBoxParameterLink>(tree, paramId, box);
}

void addCaption(juce::Component& parent, juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setColour(juce::Label::textColourId, Theme::text);
    label.setJustificationType(juce::Justification::centred);
    parent.addAndMakeVisible(label);
}

// 0, 1, ..., count - 1.
std::vector<size_t> listedOrder(size_t count)
{
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t { 0 });
    return order;
}

// Makes the knobs of `entries` into `slots` (entry for entry) in `order`, then shows them in the
// same order.
void addKnobs(QuarvoAudioProcessor& processor, juce::Component& parent, const std::vector<KnobEntry>& entries,
              const KnobSlots& slots, const std::vector<size_t>& order)
{
    // Entry i always fills slots[i]; order only sets the sequence. The sizes are checked only in
    // debug builds.
    jassert(slots.size() == entries.size() && order.size() == entries.size());
    for (const auto i : order)
    {
        const auto& entry = entries[i];
        // An entry without a tint passes a default-constructed colour.
        const auto tint = entry.tint != nullptr ? *entry.tint : juce::Colour();
        *slots[i] = std::make_unique<ModulatableKnob>(processor, *entry.paramId, entry.label, tint);
        // An empty tooltip text leaves the knob without a tooltip. entry.tooltip must not be null,
        // since it is dereferenced.
        if (*entry.tooltip != '\0')
            (*slots[i])->setTooltip(entry.tooltip);
    }
    // A second pass adds the knobs to the parent only after all of them exist, in the same order
    // as they were built.
    for (const auto i : order)
        parent.addAndMakeVisible(slots[i]->get());
}
} // namespace

void QuarvoAudioProcessorEditor::buildOscSection(const OscSectionMembers& section)
{
    const auto& table = section.table;
    // The members must mirror the table: one box member per table box, and delay members exactly
    // when the table names a delay sync parameter.
    jassert(section.boxes.size() == table.boxes.size());
    jassert(section.delay.has_value() == (table.delaySyncId != nullptr));

    // A new panel replaces any earlier one. Its level source reads the processor's meter slot
    // given by the table, with a relaxed load.
    section.panel = std::make_unique<OscPanel>(processor, *table.enabledId, table.title);
    section.panel->levelSource = [this, level = table.levelIndex] {
        return processor.uiOscLevel[level].load(std::memory_order_relaxed);
    };
    addAndMakeVisible(*section.panel);
    auto& panel = *section.panel;
    auto& tree = processor.parameters;

    addToggle(panel, section.on.button, table.onTooltip, tree, *table.enabledId, section.on.link);
    addPadlock(panel, section.lock, tree, *table.lockId);

    for (size_t i = 0; i < table.boxes.size(); ++i)
    {
        const auto& entry = table.boxes[i];
        const auto& members = section.boxes[i];
        // The flag changes only whether each caption is added before or after its box.
        if (table.captionsBeforeBoxes)
            addCaption(panel, members.caption, entry.caption);
        addChoiceBox(panel, members.box, entry.items, entry.tooltip, tree, *entry.paramId, members.link);
        if (!table.captionsBeforeBoxes)
            addCaption(panel, members.caption, entry.caption);
    }

    // The table sets the build order; slots still pair with entries by index.
    addKnobs(processor, panel, table.knobs, section.knobs, table.knobBuildOrder);

    // Only sections whose members carry Delay get the sync toggle and rate box. subMembers passes
    // none.
    if (const auto& delay = section.delay)
    {
        addToggle(panel, delay->sync.button, {}, tree, *table.delaySyncId, delay->sync.link);
        addChoiceBox(panel, delay->rate.box, choiceTexts(ChoiceLists::syncRates), {}, tree,
                     *table.delayRateId, delay->rate.link);
    }
}

void QuarvoAudioProcessorEditor::buildMasterSection()
{
    addPadlock(*this, masterLockButton, processor.parameters, ParamIDs::masterLocked);

    const auto& knobs = SectionTables::masterKnobs;
    // The master knobs are added to the editor itself, not to a panel, in table order.
    // layOutMasterSection places them.
    addKnobs(processor, *this, knobs, masterKnobMembers(), listedOrder(knobs.size()));
}

// The returned members refer to the editor's own fields, so they are built fresh on each call for
// both building and layout. The box and knob slot order must match the table's entries.
OscSectionMembers QuarvoAudioProcessorEditor::osc1Members()
{
    return { SectionTables::oscillator1,
             osc1Panel,
             { osc1OnButton, osc1OnLink },
             osc1LockButton,
             { { osc1WaveBox, osc1WaveLink, osc1WaveLabel } },
             { &osc1LevelKnob, &osc1DetuneKnob, &osc1PhaseKnob, &osc1PanKnob, &osc1LatencyKnob,
               &osc1DecayKnob },
             OscSectionMembers::Delay { { osc1SyncButton, osc1SyncLink }, { osc1RateBox, osc1RateLink } } };
}

OscSectionMembers QuarvoAudioProcessorEditor::osc2Members()
{
    return { SectionTables::oscillator2,
             osc2Panel,
             { osc2OnButton, osc2OnLink },
             osc2LockButton,
             { { osc2WaveBox, osc2WaveLink, osc2WaveLabel } },
             { &osc2LevelKnob, &osc2DetuneKnob, &osc2PhaseKnob, &osc2PanKnob, &osc2LatencyKnob,
               &osc2DecayKnob },
             OscSectionMembers::Delay { { osc2SyncButton, osc2SyncLink }, { osc2RateBox, osc2RateLink } } };
}

OscSectionMembers QuarvoAudioProcessorEditor::subMembers()
{
    return { SectionTables::sub,
             subPanel,
             { subOnButton, subOnLink },
             subLockButton,
             { { subWaveBox, subWaveLink, subWaveLabel }, { subOctaveBox, subOctaveLink, subOctaveLabel } },
             { &subLevelKnob, &subPanKnob, &subDecayKnob },
             std::nullopt };
}

KnobSlots QuarvoAudioProcessorEditor::masterKnobMembers()
{
    // addKnobs asserts one slot per entry of SectionTables::masterKnobs, and slot i receives entry
    // i.
    return { &tuneKnob, &decayKnob, &slideTimeKnob, &accentKnob, &volumeKnob };
}
