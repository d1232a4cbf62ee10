#include "engine/DoubleSine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// The oscillators' sine against the library's: within a few double ulps over whole cycles (and
// relatively close even at the zero crossings), so that the single-precision samples match.
TEST(DoubleSine, AgreesWithTheLibrarySineToSinglePrecisionEverywhere)
{
    std::mt19937_64 generator(17);
    std::uniform_real_distribution<double> phases(0.0, 1.0);
    for (int i = 0; i < 3000000; ++i)
    {
        const double p = i < 1000000 ? i / 1000000.0 : phases(generator);
        const double x = 2.0 * p * 3.14159265358979323846;
        const double expected = std::sin(x);
        const double actual = DoubleSine::of(x);
        ASSERT_NEAR(actual, expected, 1.0e-9 * std::abs(expected) + 4.0e-16) << p;
        ASSERT_EQ(static_cast<float>(actual), static_cast<float>(expected)) << p;
    }
    for (const double x : { 1.0e7, -3.0e9, 1.0e300 })
        EXPECT_EQ(DoubleSine::of(x), std::sin(x));
    EXPECT_TRUE(std::isnan(DoubleSine::of(std::nan(""))));
}
