#pragma once

#include "ui/controls/ButtonParameterLink.h"
#include "ui/controls/ComboBoxParameterLink.h"
#include "ui/controls/ModulatableKnob.h"
#include "ui/controls/OscPanel.h"
#include "ui/controls/PadlockToggle.h"
#include "ui/editor/SectionTables.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

// The editor's owned knobs, by where each is kept, so that a builder can make them in place.
using KnobSlots = std::vector<std::unique_ptr<ModulatableKnob>*>;

// One oscillator section as the editor holds it: its table and references to the editor's members
// that make it up, so that one builder and one layout serve all three sections. `boxes` follow the
// table's boxes and `knobs` its knobs, entry for entry; a section without a delay has no `delay`.
// It lives only as long as the call it is made for.
struct OscSectionMembers
{
    // A control with the link that binds it to its parameter.
    struct Toggle
    {
        juce::ToggleButton& button;
        std::unique_ptr<ButtonParameterLink>& link;
    };
    struct Box
    {
        juce::ComboBox& box;
        std::unique_ptr<ComboBoxParameterLink>& link;
    };
    struct CaptionedBox
    {
        juce::ComboBox& box;
        std::unique_ptr<ComboBoxParameterLink>& link;
        juce::Label& caption;
    };
    // The Sync toggle and the rate box of an oscillator's delay.
    struct Delay
    {
        Toggle sync;
        Box rate;
    };

    const OscSectionTable& table;
    std::unique_ptr<OscPanel>& panel;
    Toggle on;
    PadlockToggle& lock;
    std::vector<CaptionedBox> boxes;
    KnobSlots knobs;
    std::optional<Delay> delay;
};
