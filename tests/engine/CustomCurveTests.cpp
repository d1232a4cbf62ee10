/*
 * Tests CustomCurve, a breakpoint shape over phase 0 to 1 that wraps from its last point back to
 * its first. sortActiveSlots orders the active slots of a fixed array by x and keeps slot order
 * for equal x. evaluate then interpolates between the sorted points, with a bend set per point.
 * evaluateSlots runs these two steps in that order, so each case can list its points in any slot
 * order.
 */
#include "engine/CustomCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Point = CustomCurve::Point;

// Sorts the given slots the way the engine and the editor do, then evaluates.
float evaluateSlots(const std::vector<Point>& points, float phase)
{
    // The points fill the first slots and the rest stay value-initialized, hence inactive. Passing
    // more than maxPoints points would write past the array.
    std::array<Point, CustomCurve::maxPoints> slots {};
    for (std::size_t i = 0; i < points.size(); ++i)
        slots[i] = points[i];
    std::array<int, CustomCurve::maxPoints> order {};
    const int count = CustomCurve::sortActiveSlots(slots, order);
    std::vector<Point> sorted;
    for (int i = 0; i < count; ++i)
        sorted.push_back(slots[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
    return CustomCurve::evaluate(sorted.data(), sorted.size(), phase);
}

Point on(float x, float y, float curve = 0.0f)
{
    return { x, y, curve, true };
}
Point off(float x, float y)
{
    return { x, y, 0.0f, false };
}

struct Case
{
    const char* name;
    std::vector<Point> slots;
    float phase;
    float expected;
};
} // namespace

TEST(CustomCurve, ValuesAtPhases)
{
    // Wrap example with points (0.2, 0) and (0.8, 1): at phase 0.9 the closing segment runs from
    // 0.8 to 1.2, and a quarter of the way along gives 0.75. Phase 0.1 is read as 1.1, three
    // quarters along, which gives 0.25.
    const std::vector<Case> cases {
        { "no point", {}, 0.4f, 0.0f },
        { "only inactive points", { off(0.2f, 0.5f), off(0.7f, -0.5f) }, 0.4f, 0.0f },
        { "one point before it", { on(0.3f, 0.6f) }, 0.0f, 0.6f },
        { "one point on it", { on(0.3f, 0.6f) }, 0.3f, 0.6f },
        { "one point after it", { on(0.3f, 0.6f), off(0.9f, -1.0f) }, 0.95f, 0.6f },
        { "inner segment", { on(0.2f, 0.0f), on(0.8f, 1.0f) }, 0.5f, 0.5f },
        { "wrap after the last point", { on(0.2f, 0.0f), on(0.8f, 1.0f) }, 0.9f, 0.75f },
        { "wrap before the first point", { on(0.2f, 0.0f), on(0.8f, 1.0f) }, 0.1f, 0.25f },
        { "slot order does not matter", { on(0.8f, 1.0f), on(0.2f, 0.0f) }, 0.1f, 0.25f },
        { "on a point", { on(0.2f, 0.0f), on(0.5f, -0.4f), on(0.8f, 1.0f) }, 0.5f, -0.4f },
        { "curve +1 bends early", { on(0.0f, 0.0f, 1.0f), on(1.0f, 1.0f) }, 0.5f, 0.75f },
        { "curve -1 bends late", { on(0.0f, 0.0f, -1.0f), on(1.0f, 1.0f) }, 0.5f, 0.25f },
        { "the end point's curve is not used", { on(0.0f, 0.0f), on(1.0f, 1.0f, 1.0f) }, 0.5f, 0.5f },
        { "the closing segment bends by the last point",
          { on(0.25f, 0.0f), on(0.75f, 1.0f, 1.0f) },
          1.0f,
          0.25f },
        { "bend beyond the segment is clamped", { on(0.0f, 0.0f, 3.0f), on(1.0f, 1.0f) }, 0.5f, 1.0f },
        // Equal x: the segment into the pair ends at the first in slot order,
        // the shape goes on from the second.
        { "equal x, at the step", { on(0.0f, 0.0f), on(0.5f, -1.0f), on(0.5f, 1.0f) }, 0.5f, -1.0f },
        { "equal x, after the step", { on(0.0f, 0.0f), on(0.5f, -1.0f), on(0.5f, 1.0f) }, 0.75f, 0.5f },
        { "equal x, slots swapped", { on(0.0f, 0.0f), on(0.5f, 1.0f), on(0.5f, -1.0f) }, 0.75f, -0.5f },
        { "all points at one x", { on(0.5f, 0.2f), on(0.5f, 0.8f) }, 0.5f, 0.2f },
        { "all points at one x, elsewhere", { on(0.5f, 0.2f), on(0.5f, 0.8f) }, 0.1f, 0.44f },
    };

    // A bend of +1 halfway along a segment from 0 to 1 gives 0.75, and -1 gives 0.25. With both
    // points at x 0.5, phase 0.1 (read as 1.1) lies 0.6 along the closing segment from y 0.8 to y
    // 0.2, which gives 0.44.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(evaluateSlots(c.slots, c.phase), c.expected) << c.name;
}

TEST(CustomCurve, DefaultBreakpointsTraceAStraightLinedSine)
{
    std::vector<Point> slots;
    for (int k = 0; k < 16; ++k)
    {
        // Eight active points at k/7, so the last one sits at x 1; slots 8 to 15 are inactive.
        const float q = static_cast<float>(k) / 7.0f;
        slots.push_back(k < 8 ? on(q, std::sin(q * 6.2831855f)) : off(0.5f, 0.0f));
    }

    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(evaluateSlots(slots, slots[static_cast<std::size_t>(k)].x),
                    slots[static_cast<std::size_t>(k)].y, 1e-6f)
            << k;

    // The last segment runs from x 6/7 to x 1 itself, not round the loop.
    const float mid = (slots[6].x + slots[7].x) * 0.5f;
    EXPECT_NEAR(evaluateSlots(slots, mid), (slots[6].y + slots[7].y) * 0.5f, 1e-5f);
}

TEST(CustomCurve, SortKeepsSlotOrderForEqualX)
{
    std::array<Point, CustomCurve::maxPoints> slots {};
    // The active slots are 0, 2, 5, 9 and 15. Slot 3 is inactive and is dropped even though it has
    // the second-lowest x.
    slots[0] = on(0.9f, 0.0f);
    slots[2] = on(0.3f, 0.0f);
    slots[3] = off(0.1f, 0.0f);
    slots[5] = on(0.3f, 0.0f);
    slots[9] = on(0.0f, 0.0f);
    slots[15] = on(0.3f, 0.0f);

    std::array<int, CustomCurve::maxPoints> order {};
    ASSERT_EQ(CustomCurve::sortActiveSlots(slots, order), 5);
    // x 0 comes first, then the three points at 0.3 in slot order 2, 5 and 15, then the point at
    // 0.9.
    EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 5)), (std::vector<int> { 9, 2, 5, 15, 0 }));
}
