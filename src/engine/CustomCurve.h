#pragma once

#include <array>
#include <cstddef>

// The drawn LFO shape: a closed loop through breakpoints over one cycle.
// The engine plays it and the breakpoint editor draws it, so both go through
// these functions and cannot drift apart.
namespace CustomCurve
{
constexpr int maxPoints = 16;

struct Point
{
    float x = 0.0f;     // position in the cycle, 0..1
    float y = 0.0f;     // value, -1..1
    float curve = 0.0f; // bend of the segment that starts here; 0 is straight
    bool active = false;
};

// Writes the indices of the active slots into order, sorted by ascending x;
// slots with equal x keep their slot order. Returns how many there are.
// Allocates nothing, so the audio thread can call it.
int sortActiveSlots(const std::array<Point, maxPoints>& slots, std::array<int, maxPoints>& order) noexcept;

// The shape's value at phase over count points already sorted by x
// (their active flags are not looked at). 0 without points.
float evaluate(const Point* sortedPoints, std::size_t count, float phase) noexcept;
} // namespace CustomCurve
