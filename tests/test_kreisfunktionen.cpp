// The target view's own sine, cosine and inverses agree with the C library's
// to the last bits or so, in every quadrant and at its edges.

#include "zusatz/kreisfunktionen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(Kreisfunktionen, SineAndCosineAgreeWithTheLibraryOverSeveralTurns)
{
    std::mt19937_64 zufall(7);
    std::uniform_real_distribution<double> winkel(-6.0 * kPi, 6.0 * kPi);
    for (int k = 0; k < 200000; ++k) {
        const double x = k < 97 ? (k - 48) * kPi / 8.0 : winkel(zufall);
        ASSERT_NEAR(Sinus(x), std::sin(x), 1e-15) << x;
        ASSERT_NEAR(Kosinus(x), std::cos(x), 1e-15) << x;
    }
    EXPECT_EQ(Sinus(0.0), 0.0);
    EXPECT_EQ(Kosinus(0.0), 1.0);
}

TEST(Kreisfunktionen, TheAngleOfAPointAgreesWithAtan2InEveryQuadrant)
{
    std::mt19937_64 zufall(11);
    std::uniform_real_distribution<double> koordinate(-500.0, 500.0);
    for (int k = 0; k < 200000; ++k) {
        const double y = koordinate(zufall), x = k % 7 == 0 ? 0.0 : koordinate(zufall);
        ASSERT_NEAR(Arkustangens(y, x), std::atan2(y, x), 2e-15) << y << ", " << x;
    }
    // The axes and the diagonals, where the reductions meet.
    const double achsen[][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1e-300, 1}, {2, 1e-300}};
    for (const auto& [y, x] : achsen)
        EXPECT_NEAR(Arkustangens(y, x), std::atan2(y, x), 1e-15) << y << ", " << x;
    EXPECT_EQ(Arkustangens(0.0, 0.0), 0.0);
    EXPECT_EQ(Arkustangens(0.0, -3.0), kPi);
}

TEST(Kreisfunktionen, TheArcSineAgreesWithTheLibraryUpToItsEnds)
{
    for (int k = -10000; k <= 10000; ++k) {
        const double s = k / 10000.0;
        ASSERT_NEAR(Arkussinus(s), std::asin(s), 2e-15) << s;
    }
    EXPECT_NEAR(Arkussinus(1.0), kPi / 2.0, 1e-15);
    EXPECT_NEAR(Arkussinus(-1.0), -kPi / 2.0, 1e-15);
}

}  // namespace
