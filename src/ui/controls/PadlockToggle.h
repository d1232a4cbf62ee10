#pragma once

#include "ui/controls/ButtonParameterLink.h"
#include "ui/style/LockButtonLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A panel's "Lock" toggle, drawn as a padlock and bound to the panel's lock parameter, which
// keeps the randomizer away from the panel. Every padlock draws with one shared style, made with
// the first padlock and released with the last; each padlock takes the style off itself before
// it goes, so the style never outlives a toggle that still points at it.
// Reads and writes: its parameter, only through the link it owns. Message thread only.
class PadlockToggle : public juce::ToggleButton
{
public:
    PadlockToggle();
    ~PadlockToggle() override;

    // Binds the toggle to `paramId` of `tree` (the toggle takes the parameter's value at once).
    // Done after the toggle is shown, as every other toggle's binding is.
    void attach(juce::AudioProcessorValueTreeState& tree, const juce::String& paramId);

private:
    juce::SharedResourcePointer<LockButtonLookAndFeel> style;
    // Declared last: it goes first, while the toggle it binds still exists.
    std::unique_ptr<ButtonParameterLink> link;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadlockToggle)
};
