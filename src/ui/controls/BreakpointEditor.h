#pragma once

#include "engine/CustomCurve.h"
#include "ui/controls/BreakpointPlot.h"
#include "ui/controls/LivePicture.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/controls/ProcessorViews.h"
#include "ui/controls/SharedTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>
#include <vector>

class QuarvoAudioProcessor;

// Editor of one LFO's "Custom" shape: a closed loop through up to 16 breakpoints, each with a
// bend for the segment it starts. Shows the curve, the segment handles, the breakpoints and a
// dot at the LFO's phase.
// Reads: through its view, the 64 breakpoint parameters of its LFO (raw values) on every tick,
// paint and mouse event, and the LFO's published phase. Draws through the engine's CustomCurve,
// so the curve shown is the curve the LFO plays.
// Writes: breakpoint x, y, curve and active, directly (listeners and host notified, no gesture),
// through writers found once per slot and field.
// Message thread only; checks every 50 ms, repainting the whole editor when the shape or the
// dragged point changed and only the dot's old and new places when just the phase did.
class BreakpointEditor : public juce::Component, private SharedTimer
{
public:
    BreakpointEditor(QuarvoAudioProcessor& processor, int lfoIndex);
    // `view` holds the values of LFO lfoIndex; the index names its parameters and picks the
    // colour.
    BreakpointEditor(const BreakpointView& view, int lfoIndex);
    ~BreakpointEditor() override;

    // "lfo<n>_pt<slot>" + field, field one of LfoPointField's.
    juce::String paramID(int slot, const char* field) const;

    // The active slots, sorted by ascending x (equal x keep slot order, as in the engine).
    std::vector<int> getSortedActiveSlots() const;

    // The shape's value at a phase, over slots sorted as getSortedActiveSlots returns them.
    float evaluateAtPhase(const std::vector<int>& sortedSlots, float phase) const;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

private:
    friend class BreakpointEditorTest; // the tests' one way in

    using Point = CustomCurve::Point;

    // One reading of the parameters: the active points sorted by x, with their slots.
    struct Shape
    {
        std::array<Point, CustomCurve::maxPoints> sorted {};
        std::array<int, CustomCurve::maxPoints> slots {};
        int count = 0;

        float valueAt(float phase) const;
        bool operator==(const Shape& other) const;
    };

    // What the picture under the phase dot shows: the shape and the point being dragged.
    struct Picture
    {
        Shape shape;
        int dragSlot = -1;

        bool operator==(const Picture& other) const
        {
            return shape == other.shape && dragSlot == other.dragSlot;
        }
    };

    // The handle in the middle of the segment that starts at a breakpoint.
    struct SegmentHandle
    {
        int startSlot = -1;
        juce::Point<float> centre;
    };

    void timerCallback() override;

    Point readSlot(int slot) const;
    Shape readShape() const;
    static std::vector<SegmentHandle> segmentHandles(const Shape& shape, const BreakpointPlot& plot);
    int countActiveSlots() const;
    // Everything but the phase dot.
    void paintPicture(juce::Graphics& g, const Picture& shown) const;
    std::optional<juce::Point<float>> dotCentre(const Shape& shape) const;
    // Each clamps its value to the field's range (x 0..1, y and curve -1..1) and writes it.
    void setX(int slot, float x);
    void setY(int slot, float y);
    void setCurve(int slot, float curve);
    void setActive(int slot, bool active);

    // What one breakpoint slot writes.
    struct SlotWriters
    {
        ParameterAccess::WritableParameter x, y, curve, active;
    };

    BreakpointView view;
    int lfoIndex;
    std::vector<SlotWriters> slotWriters; // one per slot
    int dragSlot = -1;
    int curveSlot = -1;
    float curveDragStartY = 0.0f;
    float curveDragStartValue = 0.0f;
    LivePicture<Picture> picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BreakpointEditor)
};
