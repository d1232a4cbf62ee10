#pragma once

#include "engine/ModMatrix.h"
#include "ui/controls/KnobSlider.h"
#include "ui/controls/ProcessorViews.h"
#include "ui/controls/SharedTimer.h"
#include "ui/controls/SliderParameterLink.h"
#include "ui/style/CachedPainting.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QuarvoAudioProcessor;

// A labelled rotary knob bound to one parameter, which is also where modulation is routed.
//
// Shows: the parameter (through a SliderParameterLink: a value a host sets on another thread shows
//   on the next 33 ms tick, however often it changed) and, over it, one arc per routing onto the
//   parameter with a dot at the position the source gives it now.
// Reads: its own copy of its routings, read again (under the list's lock) only when the list's
//   revision moved, and the engine's published source values, without a lock, on its 33 ms
//   timer while it is shown and at each paint.
// Writes: the parameter, through the link; the routing list, only through ModMatrix's
//   edits (a "MOD:n" drop toggles source n, the right-click menu re-weights or removes). It
//   never writes the route parameters, so a rebuild of the default routings undoes its edits.
// Message thread only.
class ModulatableKnob : public juce::Component,
                        public juce::DragAndDropTarget,
                        public juce::SettableTooltipClient,
                        private SharedTimer
{
public:
    // A colour of 0x00000000 stands for the accent colour.
    ModulatableKnob(QuarvoAudioProcessor& processor, const juce::String& paramId,
                    const juce::String& labelText, juce::Colour colour);
    ModulatableKnob(const KnobView& view, const juce::String& paramId, const juce::String& labelText,
                    juce::Colour colour);
    ~ModulatableKnob() override;

    // The depths the routing menu offers, in menu order.
    static constexpr std::array<float, 6> depthOptions { 1.0f, 0.6f, 0.3f, -0.3f, -0.6f, -1.0f };

    // Toggles the routing from the description's source to this knob's parameter (a
    // description without the "MOD:" prefix changes nothing; see ModSourceDrag).
    void handleDrop(const juce::String& description);

    // The routing menu: one sub-menu per routing, in list order, whose items re-weight or
    // remove that routing; empty when the knob has no routings. The items' actions hold the
    // knob through a safe pointer, so a choice made after the knob is gone does nothing.
    juce::PopupMenu buildRoutingMenu();

    // Where the routings are drawn: the dial's centre, the outermost arc's radius, the value's
    // angle and the rotary span (radians clockwise from 12 o'clock), in knob coordinates.
    struct Dial
    {
        juce::Point<float> centre;
        float radius = 0.0f;
        float valueAngle = 0.0f;
        float span = 0.0f;
    };
    Dial getDial();

    // One routing's arc (depth x half the span either side of the value) and live dot (moved
    // by source value x depth x half the span), for the routing at `index` in list order.
    // Neither is clamped to the rotary range.
    struct RoutingArc
    {
        float radius = 0.0f;
        float fromAngle = 0.0f;
        float toAngle = 0.0f;
        juce::Point<float> dot;
    };
    static RoutingArc routingArc(const Dial& dial, int index, float depth, float sourceValue);

    // Sets the tip on the knob and on its slider, text box and label too: the tooltip window
    // asks only the component right under the mouse, which is nearly always one of those.
    void setTooltip(const juce::String& newTooltip) override;

    const juce::String& getParamId() const noexcept { return paramId; }
    juce::Slider& getSlider() noexcept { return slider; }
    juce::Label& getLabel() noexcept { return label; }
    bool isDragHovering() const noexcept { return dragHover; }

    void mouseDown(const juce::MouseEvent& e) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

private:
    void timerCallback() override;
    // Reads this knob's routings again (under the list's lock) if the list changed since the
    // last read.
    void refreshRoutings();
    // The published value of each source this knob shows a dot for (0 for the others).
    std::array<float, 4> shownSourceValues() const;
    void showRoutingMenu();
    void setRoutingDepth(int source, float depth);
    void removeRouting(int source);

    KnobView view;
    juce::String paramId;
    KnobSlider slider;
    juce::Label label;
    std::unique_ptr<SliderParameterLink> parameterLink;
    bool dragHover = false;
    // This knob's routings as last read, and the list's revision then.
    std::vector<ModRouting> routings;
    std::optional<std::uint32_t> routingsRevision;
    // What the tick last asked the screen to show: the routings of this revision, the dots here.
    RequestedState<std::uint32_t> requestedRevision;
    RequestedState<std::array<float, 4>> requestedDots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModulatableKnob)
};
