#pragma once

#include "ui/controls/BreakpointEditor.h"
#include "ui/controls/ButtonParameterLink.h"
#include "ui/controls/ComboBoxParameterLink.h"
#include "ui/controls/EnvelopeCurveView.h"
#include "ui/controls/LfoShapePreview.h"
#include "ui/controls/PadlockToggle.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/controls/ProcessorViews.h"
#include "ui/controls/SharedTimer.h"
#include "ui/controls/SliderParameterLink.h"
#include "ui/style/CachedPainting.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QuarvoAudioProcessor;

// The modulation row's panel: tabs "LFO1", "LFO2", "ENV1", "ENV2" with the panel's padlock;
// under them the selected source's view (envelope curve, LFO preview, or the breakpoint editor
// while the LFO's waveform is "Custom") and its controls (four envelope knobs, or the LFO's
// waveform box, switches and rate). Dragging a tab onto a modulatable knob routes that source.
// Reads: through its view, "lfo<n>_waveform" and "lfo<n>_sync" (raw values) every 66 ms, to
// show the matching view and rate control; the controls follow their parameters through
// parameter links, and the curve views read what their own views hold.
// Writes: the LFO and envelope settings and "modLocked" through parameter links; the views write
// their own parameters. Message thread only.
class ModSourcePanel : public juce::Component, private SharedTimer
{
public:
    explicit ModSourcePanel(QuarvoAudioProcessor& processor);
    explicit ModSourcePanel(const ModSourcePanelView& view);
    ~ModSourcePanel() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Shows the selected source's view and controls for the current waveform and sync settings.
    void updateVisibility();

    // Makes a source (clamped to 0..3) the selected one; what the tab clicks do.
    void selectSource(int index);

    // A source tab: a radio toggle that also starts the source's routing drag.
    class SourceTabButton : public juce::TextButton
    {
    public:
        SourceTabButton(const juce::String& tabText, int sourceIndex);
        ~SourceTabButton() override;

        void mouseDrag(const juce::MouseEvent& e) override;

        const int sourceIndex;
    };

    // The widgets of one envelope; children of the panel.
    struct EnvControls
    {
        EnvControls();

        juce::Slider attack, decay, sustain, release;
        juce::Label attackLabel, decayLabel, sustainLabel, releaseLabel;
        std::unique_ptr<SliderParameterLink> attackLink, decayLink, sustainLink, releaseLink;
    };

    // The widgets of one LFO; children of the panel.
    struct LfoControls
    {
        LfoControls();

        juce::ComboBox waveformBox;
        juce::ToggleButton syncToggle { "Sync" }, retrigToggle { "Retrig" }, tripletToggle { "Triplet" };
        juce::Slider rateKnob;
        juce::ComboBox syncRateBox;
        juce::Label rateLabel, waveformLabel;
        std::unique_ptr<ComboBoxParameterLink> waveformLink;
        std::unique_ptr<ButtonParameterLink> syncLink, retrigLink, tripletLink;
        std::unique_ptr<SliderParameterLink> rateLink;
        std::unique_ptr<ComboBoxParameterLink> syncRateLink;
    };

private:
    friend class ModSourcePanelTest; // the tests' one way in

    void timerCallback() override;
    void setLfoControlsVisible(LfoControls& controls, int lfoIndex, bool visible);
    void setupEnvControls(EnvControls& controls, int envIndex);
    void setupLfoControls(LfoControls& controls, int lfoIndex);

    juce::AudioProcessorValueTreeState& parameters;
    // What decides, each check, which LFO view and rate control to show.
    std::array<const std::atomic<float>*, 2> lfoWaveforms, lfoSyncs;
    int selectedSource = 0;
    std::array<std::unique_ptr<SourceTabButton>, 4> tabs;
    std::array<std::unique_ptr<EnvelopeCurveView>, 2> envViews;
    std::array<std::unique_ptr<LfoShapePreview>, 2> lfoPreviews;
    std::array<std::unique_ptr<BreakpointEditor>, 2> breakpointEditors;
    std::array<std::unique_ptr<EnvControls>, 2> envControls;
    std::array<std::unique_ptr<LfoControls>, 2> lfoControls;
    juce::Rectangle<int> editorArea;
    juce::Rectangle<int> controlsArea;
    PadlockToggle lockButton;
    // The plate behind everything, which the views' repaints would otherwise paint again.
    CachedPainting plate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModSourcePanel)
};
