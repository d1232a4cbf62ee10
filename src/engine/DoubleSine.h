#pragma once

#include <cmath>
#include <cstdint>

// The oscillators' sine in double precision: the argument reduced to [-pi/4, pi/4] and the
// classic minimax kernels of sine and cosine there. Within a few double ulps of the library's
// std::sin, so that the single-precision samples come out the same, at a third of its cost.
namespace DoubleSine
{
inline double sinKernel(double x) noexcept
{
    const double z = x * x;
    const double r = 8.33333333332248946124e-03
                     + z
                           * (-1.98412698298579493134e-04
                              + z
                                    * (2.75573137070700676789e-06
                                       + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
    return x + x * z * (-1.66666666666666324348e-01 + z * r);
}

inline double cosKernel(double x) noexcept
{
    const double z = x * x;
    const double r = z
                     * (4.16666666666666019037e-02
                        + z
                              * (-1.38888888888741095749e-03
                                 + z
                                       * (2.48015872894767294178e-05
                                          + z
                                                * (-2.75573143513906633035e-07
                                                   + z
                                                         * (2.08757232129817482790e-09
                                                            + z * -1.13596475577881948265e-11)))));
    const double half = 0.5 * z;
    const double w = 1.0 - half;
    return w + (((1.0 - w) - half) + z * r);
}

// sin(x) for the oscillators' argument x = 2 p pi: the quadrant by rounding x / (pi / 2), the
// rest by a two-part pi / 2 so that it keeps its bits near the zero crossings.
__attribute__((always_inline)) inline double of(double x) noexcept
{
    if (!(std::fabs(x) < 1.0e6))
        return std::sin(x);
    constexpr double shifter = 6755399441055744.0; // 1.5 x 2^52: adding it rounds to a whole number
    const double n = (x * 6.36619772367581382433e-01 + shifter) - shifter;
    const double y = (x - n * 1.57079632673412561417e+00) - n * 6.07710050650619224932e-11;
    switch (static_cast<int64_t>(n) & 3)
    {
        case 0:
            return sinKernel(y);
        case 1:
            return cosKernel(y);
        case 2:
            return -sinKernel(y);
        default:
            return -cosKernel(y);
    }
}
} // namespace DoubleSine
