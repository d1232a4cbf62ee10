#include "engine/CustomCurve.h"

#include <algorithm>

namespace CustomCurve
{
int sortActiveSlots(const std::array<Point, maxPoints>& slots, std::array<int, maxPoints>& order) noexcept
{
    int count = 0;
    for (int slot = 0; slot < maxPoints; ++slot)
        if (slots[static_cast<std::size_t>(slot)].active)
            order[static_cast<std::size_t>(count++)] = slot;

    // Insertion sort: stable, allocation-free and safe with any float values.
    for (int i = 1; i < count; ++i)
    {
        const int slot = order[static_cast<std::size_t>(i)];
        const float x = slots[static_cast<std::size_t>(slot)].x;
        int j = i;
        for (; j > 0 && x < slots[static_cast<std::size_t>(order[static_cast<std::size_t>(j - 1)])].x; --j)
            order[static_cast<std::size_t>(j)] = order[static_cast<std::size_t>(j - 1)];
        order[static_cast<std::size_t>(j)] = slot;
    }
    return count;
}

float evaluate(const Point* sortedPoints, std::size_t count, float phase) noexcept
{
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return sortedPoints[0].y;

    const Point& first = sortedPoints[0];
    const Point& last = sortedPoints[count - 1];

    // Before the first point and after the last one the closing segment from
    // the last point to the first applies, so the loop is continuous.
    const Point* a = &last;
    const Point* b = &first;
    float xa = last.x;
    float xb = first.x + 1.0f;

    if (phase < first.x)
    {
        xa = last.x - 1.0f;
        xb = first.x;
    }
    else
    {
        // At a shared x the earlier segment wins.
        for (std::size_t i = 0; i + 1 < count; ++i)
        {
            if (sortedPoints[i].x <= phase && phase <= sortedPoints[i + 1].x)
            {
                a = &sortedPoints[i];
                b = &sortedPoints[i + 1];
                xa = a->x;
                xb = b->x;
                break;
            }
        }
    }

    const float t = xb > xa ? (phase - xa) / (xb - xa) : 0.0f;
    float bent = t + a->curve * (t - t * t);
    bent = bent < 0.0f ? 0.0f : std::min(1.0f, bent);
    return a->y + bent * (b->y - a->y);
}
} // namespace CustomCurve
