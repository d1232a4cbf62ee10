/*
 * Turns one LFO's breakpoint parameters into an editable closed curve. readShape reads every
 * slot's raw values through the view and keeps the active ones sorted by x. Those points go to
 * CustomCurve, which draws the curve, places the handles and places the phase dot. A press is
 * resolved in a fixed order: right-click removal, then a breakpoint, then a segment handle, then a
 * new point in a free slot. The press leaves dragSlot or curveSlot set for the drags that follow,
 * and mouseUp clears both. Every write goes through the per-slot writers built once in the
 * constructor, after clamping to the field's range.
 */
#include "ui/controls/BreakpointEditor.h"

#include "core/ParamIDs.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

#include <cmath>

namespace
{
// In pixels. A press hits a breakpoint or segment handle only when strictly nearer than this to
// its centre, so a centre exactly 12 pixels away is missed.
constexpr float hitRadius = 12.0f;
// A vertical curve drag of 100 pixels changes the bend by 1, so sweeping the whole -1..1 range
// takes 200 pixels.
constexpr float pixelsPerUnitOfBend = 100.0f;

// Which of count centres (centreOf(i)) lies nearest the mouse and closer than hitRadius; the
// earlier one on a tie; -1 for none.
template <typename CentreOf>
int nearestWithinReach(int count, juce::Point<float> mouse, CentreOf centreOf)
{
    int best = -1;
    // Seeding the best distance with hitRadius drops every centre out of reach without a separate
    // test.
    float bestDistance = hitRadius;
    for (int i = 0; i < count; ++i)
    {
        const float distance = centreOf(i).getDistanceFrom(mouse);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}
} // namespace

float BreakpointEditor::Shape::valueAt(float phase) const
{
    // Only the first count sorted points are passed on. Callers here draw the curve or the dot
    // only when count is at least 2.
    return CustomCurve::evaluate(sorted.data(), static_cast<size_t>(count), phase);
}

BreakpointEditor::BreakpointEditor(QuarvoAudioProcessor& processor, int lfo)
    : BreakpointEditor(ProcessorViews::breakpoints(processor, lfo), lfo)
{
}

BreakpointEditor::BreakpointEditor(const BreakpointView& breakpointView, int lfo)
    : view(breakpointView),
      lfoIndex(lfo)
{
    // All writers are made up front, so the mouse handlers index slotWriters by slot and never
    // look a parameter up.
    slotWriters.reserve(CustomCurve::maxPoints);
    for (int slot = 0; slot < CustomCurve::maxPoints; ++slot)
    {
        // The lambda captures slot by reference, but it runs within the same iteration, so each
        // call sees the current slot.
        const auto writer = [&](const char* field) {
            return ParameterAccess::WritableParameter(view.parameters, paramID(slot, field));
        };
        // The brace order must match SlotWriters' member order: x, y, curve, active.
        slotWriters.push_back({ writer(LfoPointField::x), writer(LfoPointField::y),
                                writer(LfoPointField::curve), writer(LfoPointField::active) });
    }
    setSize(340, 170);
    // Every 50 ms timerCallback re-reads the parameters. The destructor stops the timer first.
    startTimer(50);
}

BreakpointEditor::~BreakpointEditor()
{
    stopTimer();
}

juce::String BreakpointEditor::paramID(int slot, const char* field) const
{
    return ParamIdBuilder::lfoPoint(lfoIndex, slot, field);
}

BreakpointEditor::Point BreakpointEditor::readSlot(int slot) const
{
    // slot must lie in 0..maxPoints-1; it is not checked here.
    const auto& values = view.slots[static_cast<size_t>(slot)];
    Point point;
    point.x = ParameterAccess::plainValue(values.x);
    point.y = ParameterAccess::plainValue(values.y);
    point.curve = ParameterAccess::plainValue(values.curve);
    point.active = ParameterAccess::isOn(values.active);
    return point;
}

BreakpointEditor::Shape BreakpointEditor::readShape() const
{
    std::array<Point, CustomCurve::maxPoints> all;
    for (int slot = 0; slot < CustomCurve::maxPoints; ++slot)
        all[static_cast<size_t>(slot)] = readSlot(slot);

    Shape shape;
    // sortActiveSlots fills shape.slots with active slot indices in x order and returns how many
    // there are. sorted then copies the matching points, so both arrays stay index-aligned. For
    // example, active slots 3 (x 0.7) and 5 (x 0.2) give slots {5, 3} and count 2.
    shape.count = CustomCurve::sortActiveSlots(all, shape.slots);
    for (int i = 0; i < shape.count; ++i)
        shape.sorted[static_cast<size_t>(i)] = all[static_cast<size_t>(shape.slots[static_cast<size_t>(i)])];
    return shape;
}

std::vector<int> BreakpointEditor::getSortedActiveSlots() const
{
    const Shape shape = readShape();
    // Only the first count entries are meaningful; the rest of the array is left as default.
    return { shape.slots.begin(), shape.slots.begin() + shape.count };
}

float BreakpointEditor::evaluateAtPhase(const std::vector<int>& sortedSlots, float phase) const
{
    // Each listed slot is re-read, so CustomCurve sees the caller's order exactly as given.
    std::vector<Point> points;
    points.reserve(sortedSlots.size());
    for (const int slot : sortedSlots)
        points.push_back(readSlot(slot));
    return CustomCurve::evaluate(points.data(), points.size(), phase);
}

std::vector<BreakpointEditor::SegmentHandle> BreakpointEditor::segmentHandles(const Shape& shape,
                                                                              const BreakpointPlot& plot)
{
    std::vector<SegmentHandle> handles;
    // With fewer than two points there is no segment, so there are no handles.
    if (shape.count < 2)
        return handles;

    for (int i = 0; i < shape.count; ++i)
    {
        // The last point's segment wraps round to the first point, closing the loop.
        const bool closing = i == shape.count - 1;
        const Point& a = shape.sorted[static_cast<size_t>(i)];
        const Point& b = shape.sorted[closing ? 0 : static_cast<size_t>(i + 1)];
        // Adding 1 to the wrap target's x keeps the midpoint after a. For example, a.x 0.8 with
        // the first point at 0.1 gives (0.8 + 1.1) / 2 = 0.95.
        const float endX = closing ? b.x + 1.0f : b.x;
        // fmod folds a midpoint past 1 back into range. For example, a.x 0.9 with the first point
        // at 0.3 gives 1.1, which becomes 0.1.
        const float phase = std::fmod((a.x + endX) / 2.0f, 1.0f);
        // The handle sits on the curve at that phase and carries the slot that starts the segment,
        // which is the slot a curve drag writes.
        handles.push_back({ shape.slots[static_cast<size_t>(i)], plot.toPixel(phase, shape.valueAt(phase)) });
    }
    return handles;
}

int BreakpointEditor::countActiveSlots() const
{
    // This counts the raw active flags as they stand now, rather than a Shape read earlier.
    int active = 0;
    for (int slot = 0; slot < CustomCurve::maxPoints; ++slot)
        if (ParameterAccess::isOn(view.slots[static_cast<size_t>(slot)].active))
            ++active;
    return active;
}

void BreakpointEditor::setX(int slot, float x)
{
    // Clamps x to 0..1, so -0.2 writes 0 and 1.3 writes 1.
    slotWriters[static_cast<size_t>(slot)].x.setPlain(x < 0.0f ? 0.0f : juce::jmin(1.0f, x));
}

void BreakpointEditor::setY(int slot, float y)
{
    // Clamps y to -1..1 before writing the plain value.
    slotWriters[static_cast<size_t>(slot)].y.setPlain(y < -1.0f ? -1.0f : juce::jmin(1.0f, y));
}

void BreakpointEditor::setCurve(int slot, float curve)
{
    slotWriters[static_cast<size_t>(slot)].curve.setPlain(curve < -1.0f ? -1.0f : juce::jmin(1.0f, curve));
}

void BreakpointEditor::setActive(int slot, bool active)
{
    // The active flag is written as a normalised 0 or 1, not as a plain value.
    slotWriters[static_cast<size_t>(slot)].active.setNormalised(active ? 1.0f : 0.0f);
}

void BreakpointEditor::mouseDown(const juce::MouseEvent& e)
{
    // The plot, shape and hit tests are rebuilt from the current size and parameters on every
    // press.
    const auto plot = BreakpointPlot::forSize(getWidth(), getHeight());
    const Shape shape = readShape();
    const auto mouse = e.position;

    const int hitPoint = nearestWithinReach(shape.count, mouse, [&](int i) {
        const Point& point = shape.sorted[static_cast<size_t>(i)];
        return plot.toPixel(point.x, point.y);
    });
    // Maps the index in sorted order back to the parameter slot.
    const int hitSlot = hitPoint >= 0 ? shape.slots[static_cast<size_t>(hitPoint)] : -1;

    // A right-click never starts a drag, whether or not it removes a point.
    if (e.mods.isRightButtonDown())
    {
        // Removing leaves at least two breakpoints, so there is always a shape.
        if (hitSlot >= 0 && countActiveSlots() >= 3)
            setActive(hitSlot, false);
        return;
    }

    // A breakpoint within reach takes precedence over any segment handle.
    if (hitSlot >= 0)
    {
        dragSlot = hitSlot;
        return;
    }

    if (shape.count >= 2)
    {
        const auto handles = segmentHandles(shape, plot);
        const int hitHandle = nearestWithinReach(static_cast<int>(handles.size()), mouse, [&](int i) {
            return handles[static_cast<size_t>(i)].centre;
        });
        if (hitHandle >= 0)
        {
            // The curve drag is relative. It keeps the press height and the bend at press time,
            // and mouseDrag adds the vertical movement to them.
            curveSlot = handles[static_cast<size_t>(hitHandle)].startSlot;
            curveDragStartY = mouse.y;
            curveDragStartValue =
                ParameterAccess::plainValue(view.slots[static_cast<size_t>(curveSlot)].curve);
            return;
        }
    }

    // When every slot is active, a click on empty space does nothing.
    if (countActiveSlots() >= CustomCurve::maxPoints)
        return;
    const auto value = plot.fromMouse(mouse);
    // A plot with no area yields no value, so nothing is added.
    if (!value)
        return;

    // The new point takes the lowest inactive slot and a flat bend. It becomes the drag target, so
    // the same press goes on to move it. x and y are written before the point is switched on.
    for (int slot = 0; slot < CustomCurve::maxPoints; ++slot)
    {
        if (ParameterAccess::isOn(view.slots[static_cast<size_t>(slot)].active))
            continue;
        setX(slot, value->x);
        setY(slot, value->y);
        setCurve(slot, 0.0f);
        setActive(slot, true);
        dragSlot = slot;
        return;
    }
}

void BreakpointEditor::mouseDrag(const juce::MouseEvent& e)
{
    // A point drag is checked before a curve drag.
    if (dragSlot >= 0)
    {
        if (const auto value = BreakpointPlot::forSize(getWidth(), getHeight()).fromMouse(e.position))
        {
            setX(dragSlot, value->x);
            setY(dragSlot, value->y);
        }
    }
    else if (curveSlot >= 0)
    {
        // Moving up raises the bend. For example, a start of 0.2 dragged 30 pixels up gives 0.2 +
        // 30/100 = 0.5. setCurve then clamps the result to -1..1.
        setCurve(curveSlot, curveDragStartValue + (curveDragStartY - e.position.y) / pixelsPerUnitOfBend);
    }
}

void BreakpointEditor::mouseUp(const juce::MouseEvent&)
{
    // Clearing both ends any drag, so later drags do nothing until the next press.
    dragSlot = -1;
    curveSlot = -1;
}

bool BreakpointEditor::Shape::operator==(const Shape& other) const
{
    // Floats are compared exactly, so any change in a read value counts as a new shape. Only the
    // first count entries are compared.
    if (count != other.count)
        return false;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    {
        const Point& a = sorted[i];
        const Point& b = other.sorted[i];
        if (slots[i] != other.slots[i] || a.x != b.x || a.y != b.y || a.curve != b.curve)
            return false;
    }
    return true;
}

void BreakpointEditor::timerCallback()
{
    // Each tick builds a fresh Picture and gives LivePicture a way to find the dot's centre for
    // it.
    picture.tick(
        *this,
        [this] {
            return Picture { readShape(), dragSlot };
        },
        [this](const Picture& now) { return dotCentre(now.shape); });
}

std::optional<juce::Point<float>> BreakpointEditor::dotCentre(const Shape& shape) const
{
    if (shape.count < 2)
        return std::nullopt;
    // The phase is loaded once, so the dot's position and its value use the same phase.
    const float phase = view.phase.load();
    return BreakpointPlot::forSize(getWidth(), getHeight()).toPixel(phase, shape.valueAt(phase));
}

void BreakpointEditor::paint(juce::Graphics& g)
{
    // paint re-reads the parameters rather than reusing the last tick's Picture.
    const Picture now { readShape(), dragSlot };
    picture.paint(
        g, *this, now, [this](juce::Graphics& pg, const Picture& shown) { paintPicture(pg, shown); },
        dotCentre(now.shape));
}

void BreakpointEditor::paintPicture(juce::Graphics& g, const Picture& shown) const
{
    const Shape& shape = shown.shape;
    const int w = getWidth();
    const int h = getHeight();
    const auto plot = BreakpointPlot::forSize(w, h);

    SkeuoPanel::paintRecessedWell(g, getLocalBounds().toFloat(), 4.0f);

    g.setColour(Theme::textDim);
    g.setFont(juce::Font(10.0f, juce::Font::bold));
    // The hint goes in a row at most 14 pixels tall. Sizes are floored at 0, so a tiny component
    // gets an empty rectangle rather than a negative one.
    g.drawText("Click to add, drag to move, right-click to remove, drag mid-segment to curve",
               juce::Rectangle<int>(4, 4, juce::jmax(0, w - 8), juce::jmin(14, juce::jmax(0, h - 8))),
               juce::Justification::centred, true);

    // A plot with zero width skips the midline.
    if (plot.width > 0.0f)
    {
        g.setColour(Theme::textDim.withAlpha(static_cast<juce::uint8>(0x4C)));
        // The line marks y = 0. floor puts the 1-pixel rectangle on a whole pixel row.
        g.fillRect(
            juce::Rectangle<float>(plot.left, std::floor(plot.top + plot.height / 2.0f), plot.width, 1.0f));
    }

    const juce::Colour colour = Theme::modSourceColour(lfoIndex);

    if (shape.count >= 2)
    {
        juce::Path curve;
        // 201 samples across phase 0..1, joined by straight lines, approximate the curve.
        constexpr int segments = 200;
        for (int i = 0; i <= segments; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(segments);
            const auto pixel = plot.toPixel(t, shape.valueAt(t));
            if (i == 0)
                curve.startNewSubPath(pixel);
            else
                curve.lineTo(pixel);
        }
        g.setColour(colour);
        g.strokePath(curve,
                     juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        g.setColour(colour.withAlpha(static_cast<juce::uint8>(0x8C)));
        // Each segment handle is drawn as a half-opaque diamond, 4 pixels from its centre to each
        // point.
        for (const auto& handle : segmentHandles(shape, plot))
        {
            const auto c = handle.centre;
            juce::Path diamond;
            diamond.addQuadrilateral(c.x, c.y - 4.0f, c.x + 4.0f, c.y, c.x, c.y + 4.0f, c.x - 4.0f, c.y);
            g.fillPath(diamond);
        }
    }

    for (int i = 0; i < shape.count; ++i)
    {
        const auto& point = shape.sorted[static_cast<size_t>(i)];
        // Compares the slot, not the sorted index, with the dragged slot, so the dragged point is
        // drawn in the text colour.
        g.setColour(shape.slots[static_cast<size_t>(i)] == shown.dragSlot ? Theme::text : colour);
        g.fillEllipse(juce::Rectangle<float>(10.0f, 10.0f).withCentre(plot.toPixel(point.x, point.y)));
    }
}
