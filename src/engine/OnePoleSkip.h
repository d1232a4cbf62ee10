#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Closed forms for n steps of the one-pole y += (x - y) c, which the voice uses for its cutoff
// and drift smoothing, so that a silent stretch can move such a state on in one step. Worked in
// double: the result agrees with n single-precision steps up to their rounding.
namespace OnePoleSkip
{
// (1 - c)^n.
inline double decay(double c, double n) noexcept
{
    if (n <= 0.0)
        return 1.0;
    return c >= 1.0 ? 0.0 : std::exp(n * std::log1p(-c));
}

// decay(c, n) remembered with its inputs: a quiet voice is moved over stretches of one length (an
// interval of the modulation grid) again and again, at the same coefficients.
struct DecayMemo
{
    double c = std::numeric_limits<double>::quiet_NaN();
    double n = 0.0;
    double value = 1.0;

    double of(double newC, double newN) noexcept
    {
        if (newN <= 0.0)
            return 1.0;
        if (!(newC == c && newN == n))
        {
            c = newC;
            n = newN;
            value = decay(newC, newN);
        }
        return value;
    }
};

inline double decay(double c, double n, DecayMemo* memo) noexcept
{
    return memo != nullptr ? memo->of(c, n) : decay(c, n);
}

// n steps towards a constant x.
inline double towards(double y, double x, double c, double n, DecayMemo* memo = nullptr) noexcept
{
    return x + (y - x) * decay(c, n, memo);
}

// An input that moves in equal steps from `from` to `to` over `steps` samples (the k-th input
// from + (k + 1)(to - from) / steps) and then stays at `to`, as a linear smoother's values do.
struct Ramp
{
    double from = 0.0;
    double to = 0.0;
    int steps = 0;

    // The input of the n-th sample (counted from 1) of the stretch.
    double inputAt(int n) const noexcept
    {
        return n < steps ? from + static_cast<double>(n) * (to - from) / steps : to;
    }
};

// n steps driven by the ramp.
inline double along(double y, double c, const Ramp& ramp, int n, DecayMemo* memo = nullptr) noexcept
{
    if (!(c > 0.0))
        return y;
    const int m = std::min(n, ramp.steps);
    if (m > 0)
    {
        // y_k = p(k) + (y_0 - p(0)) (1 - c)^k with p(k) = from + B (k + 1) - B / c, B the step.
        const double b = (ramp.to - ramp.from) / ramp.steps;
        const double lag = b / c;
        const double start = ramp.from + b - lag;
        y = start + b * m + (y - start) * decay(c, m, memo);
    }
    return towards(y, ramp.to, c, n - m, memo);
}
} // namespace OnePoleSkip
