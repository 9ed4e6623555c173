// The extended-precision arrays, the sign transfer and the eigen solver.
// Every solve runs under the run's floating-point rule, so a division by zero,
// an invalid operation or an overflow inside the solver fails the test.

#include "testhilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/eigen.h"
#include "numerics/fmath.h"
#include "numerics/matrices.h"
#include "basis/gleitkomma.h"
#include "basis/erweitert.h"

namespace {

using Rows = std::vector<std::vector<erweitert>>;

// The 1-based matrix of order rows.size(); row 0 and column 0 stay 0.
TMatrix FromRows(const Rows& rows)
{
    // The order comes from the number of rows alone, so each row must hold at least n entries; a
    // shorter one would be read past its end.
    const int n = static_cast<int>(rows.size());
    TMatrix a;
    AllocMatrix(a, n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            a[i][j] = rows[i - 1][j - 1];
    }
    return a;
}

// What one solve returns: code is 0 on success, wr and wi hold the real and imaginary parts at
// 1..n, and column j of z belongs to eigenvalue j. For a complex pair, columns j and j+1 are the
// real and imaginary part of one vector.
struct Solution {
    int code = 0;
    TVector wr;
    TVector wi;
    TMatrix z;
};

// Solves a copy of a, allocated as the analysis run does it.
Solution Solve(const TMatrix& a, int n, const std::atomic<bool>* anhalten = nullptr)
{
    Solution s;
    // The solver gets its own matrix to work in, so the caller's a is still intact for the
    // residual and trace checks afterwards.
    TMatrix work = a;
    AllocVector(s.wr, n);
    AllocVector(s.wi, n);
    AllocMatrix(s.z, n, n);
    // A named object, so that it outlives the EigenSolve call below; a temporary would be gone
    // before the solver starts.
    FloatingPointRule rule;
    s.code = EigenSolve(work, 1, n, s.wr, s.wi, s.z, anhalten);
    return s;
}

// Copies entries 1..n of column j and leaves index 0 at 0, the layout that MaxNorm and Times rely
// on.
TVector Column(const TMatrix& z, int j, int n)
{
    TVector v(static_cast<std::size_t>(n) + 1, erweitert(0.0L));
    for (int i = 1; i <= n; ++i)
        v[i] = z[i][j];
    return v;
}

// Largest absolute entry, with index 0 included. That is harmless for vectors from Column and
// Times, whose entry 0 is 0; an empty vector gives 0.
erweitert MaxNorm(const TVector& v)
{
    erweitert m = 0;
    for (erweitert x : v)
        m = std::max(m, erw::fabs(x));
    return m;
}

// |actual - expected| <= tolerance, compared in extended precision.
::testing::AssertionResult Near(erweitert actual, erweitert expected, erweitert tolerance)
{
    // A NaN on either side makes this comparison false and so ends in the failure branch.
    if (erw::fabs(actual - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    // 21 significant digits are enough to tell any two values with a 64-bit significand apart, so
    // a failure in the last bit is visible in the message.
    text.precision(21);
    text << actual << " differs from " << expected << " by more than " << tolerance;
    return ::testing::AssertionFailure() << text.str();
}

// Column j of z is a nonzero multiple of expected (1-based entries 1..n).
void ExpectMultipleOf(const TMatrix& z, int j, const std::vector<erweitert>& expected)
{
    const int n = static_cast<int>(expected.size());
    const TVector c = Column(z, j, n);
    // alpha = (c . e) / (e . e) is the factor that brings alpha * expected closest to the column.
    // With expected {10, 1} and a column {20, 2}, ce = 202 and ee = 101, so alpha = 2 and both
    // differences vanish. An expected vector of zeros would make ee 0 and must not be passed.
    erweitert ce = 0;
    erweitert ee = 0;
    for (int i = 1; i <= n; ++i) {
        ce += c[i] * expected[i - 1];
        ee += expected[i - 1] * expected[i - 1];
    }
    const erweitert alpha = ce / ee;
    // A failed ASSERT leaves this helper but not the test that called it. It also needs a function
    // returning void, which is why the helper reports nothing back.
    ASSERT_GT(erw::fabs(alpha), erweitert(0.0L)) << "column " << j << " is zero";
    // The tolerance is relative to the largest entry of the column, because the solver leaves its
    // vectors at whatever length they come out with.
    for (int i = 1; i <= n; ++i)
        EXPECT_LE(erw::fabs(c[i] - alpha * expected[i - 1]), erweitert(1e-17L) * MaxNorm(c)) << "column " << j << ", row " << i;
}

// Largest absolute row sum. It is the matrix norm that belongs to MaxNorm, so ||A v|| <= ||A||
// ||v|| holds and the quotient in WorstResidual is a true relative error.
erweitert MatrixNorm(const TMatrix& a, int n)
{
    erweitert m = 0;
    for (int i = 1; i <= n; ++i) {
        erweitert row = 0;
        for (int j = 1; j <= n; ++j)
            row += erw::fabs(a[i][j]);
        m = std::max(m, row);
    }
    return m;
}

// The product over indices 1..n; r[0] stays 0, so MaxNorm can be applied to the result.
TVector Times(const TMatrix& a, const TVector& v, int n)
{
    TVector r(static_cast<std::size_t>(n) + 1, erweitert(0.0L));
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j)
            r[i] += a[i][j] * v[j];
    }
    return r;
}

// The largest relative residual ||A v - lambda v|| / (||A|| ||v||) over all
// eigenpairs, complex pairs taken as the complex vector of columns j, j+1.
erweitert WorstResidual(const TMatrix& a, int n, const Solution& s)
{
    const erweitert norm = MatrixNorm(a, n);
    erweitert worst = 0;
    for (int j = 1; j <= n; ++j) {
        // A negative imaginary part marks the second member of a pair, which was already checked
        // together with the first at j - 1.
        if (s.wi[j] < 0)
            continue;
        TVector x = Column(s.z, j, n);
        // The comparison is exact: a real eigenvalue must carry an imaginary part of precisely 0,
        // otherwise its column would be paired with the next one.
        if (s.wi[j] == 0) {
            const TVector ax = Times(a, x, n);
            erweitert r = 0;
            for (int i = 1; i <= n; ++i)
                r = std::max(r, erw::fabs(ax[i] - s.wr[j] * x[i]));
            EXPECT_GT(MaxNorm(x), erweitert(0.0L)) << "column " << j;
            worst = std::max(worst, r / (norm * MaxNorm(x)));
            continue;
        }
        // A positive wi[j] promises a partner at j + 1; at j = n this would read past the last
        // column.
        const TVector y = Column(s.z, j + 1, n);
        const TVector ax = Times(a, x, n);
        const TVector ay = Times(a, y, n);
        const erweitert re = s.wr[j];
        const erweitert im = s.wi[j];
        erweitert r = 0;
        for (int i = 1; i <= n; ++i) {
            // A(x + iy) = (re + i im)(x + iy), split into its real part here and its imaginary
            // part in the next line. For {{0, -1}, {1, 0}} with re = 0, im = 1, x = (1, 0) and y =
            // (0, -1): A x = (0, 1) = -y and A y = (1, 0) = x, so both differences are 0.
            r = std::max(r, erw::fabs(ax[i] - (re * x[i] - im * y[i])));
            r = std::max(r, erw::fabs(ay[i] - (im * x[i] + re * y[i])));
        }
        // The larger norm of the two parts stands for the complex vector, since one part alone may
        // be tiny or zero.
        const erweitert v = std::max(MaxNorm(x), MaxNorm(y));
        EXPECT_GT(v, erweitert(0.0L)) << "columns " << j << ", " << j + 1;
        worst = std::max(worst, r / (norm * v));
    }
    return worst;
}

} // namespace

TEST(Alloc, VectorsGetExactlyTheIndicesZeroToNAllZero)
{
    // The vector starts longer than needed and filled with nonzero values, so leftovers of an
    // earlier use would show. AllocVector(v, n) has to leave n + 1 entries: three for 2, one for
    // 0, none for -1.
    TVector v{1, 2, 3, 4, 5};
    AllocVector(v, 2);
    EXPECT_EQ(v, (TVector{0, 0, 0}));
    AllocVector(v, 0);
    EXPECT_EQ(v, (TVector{0}));
    AllocVector(v, -1);
    EXPECT_TRUE(v.empty());

    TIntVector iv{7, -7, 7, -7, 7};
    AllocIntVector(iv, 2);
    EXPECT_EQ(iv, (TIntVector{0, 0, 0}));
    AllocIntVector(iv, -1);
    EXPECT_TRUE(iv.empty());
}

TEST(Alloc, MatrixRowsAllGetTheSameLengthAndZeros)
{
    // Too many rows, each of another length, so both the row count and every row length have to
    // change.
    TMatrix a{{1, 2, 3, 4}, {5}, {6, 7}, {8, 9, 10, 11, 12}};
    AllocMatrix(a, 2, 2);
    EXPECT_EQ(a, (TMatrix{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    // The first bound counts rows and the second columns: 1 and 3 give two rows of four entries.
    AllocMatrix(a, 1, 3);
    EXPECT_EQ(a, (TMatrix{{0, 0, 0, 0}, {0, 0, 0, 0}}));
    // A column bound of -1 must leave no rows at all, rather than four empty ones.
    AllocMatrix(a, 3, -1);
    EXPECT_TRUE(a.empty());
    // Refilled first, so that the emptiness checked below is the work of the next call and not
    // left from the previous one.
    a = {{1}};
    AllocMatrix(a, -1, 3);
    EXPECT_TRUE(a.empty());
}

TEST(SmallFunctions, TransferSignDecidesByComparisonWithZero)
{
    // expected is the magnitude of x with a minus sign if y < 0 and a plus sign otherwise. A y of
    // -0 is not below zero, so (-3, -0) gives 3, where copying the sign bit would give -3.
    struct Case {
        erweitert x, y, expected;
    };
    const erweitert negativeZero = -erweitert(0.0L);
    // 1e-4000 is an ordinary extended value but becomes 0 as a double; the fifth case fails if y
    // is narrowed before the comparison.
    const Case cases[] = {
        {3, -erweitert(0.5L), -3}, {-3, 2, 3}, {-3, 0, 3}, {-3, negativeZero, 3}, {3, -erweitert(1e-4000L), -3}, {0, -1, negativeZero},
    };
    for (const Case& c : cases) {
        const erweitert r = TransferSign(c.x, c.y);
        EXPECT_EQ(r, c.expected) << "TransferSign(" << static_cast<double>(c.x) << ", " << static_cast<double>(c.y)
                                 << ")";
        // 0 and -0 compare equal, so the check above cannot tell them apart; the last case, (0,
        // -1), needs the sign bit.
        EXPECT_EQ(erw::signbit(r), erw::signbit(c.expected))
            << "TransferSign(" << static_cast<double>(c.x) << ", " << static_cast<double>(c.y) << ")";
    }
}

TEST(Balance, SplitOffsExchangesAndScaling)
{
    // low and high bound the block that is left after the split-offs. scale holds the scaling
    // factor for an index inside the block, and for an index outside it the index it was exchanged
    // with.
    struct Case {
        std::string name;
        Rows input;
        Rows expected;
        int low, high;
        std::vector<erweitert> scale;
    };
    // Values that a double cannot hold: an exchange keeps all 64 significand bits.
    const erweitert x = 1 + Skaliert(erweitert(1.0L), -63);
    // x has the lowest of its 64 significand bits set, and the exponent of y lies far beyond the
    // largest a double can have.
    const erweitert y = -Skaliert(erweitert(3.0L), 9000);
    // First case: row 2 is zero off the diagonal, so indices 2 and 3 are exchanged and scale[3] =
    // 2. In the remaining block {{1, 0}, {4, 6}} row 1 is the next, so 1 and 2 are exchanged and
    // scale[2] = 1. The diagonal then reads 6, 1, 3. In "scaled by 8", column 1 is multiplied and
    // row 1 divided by 8: 1 becomes 8, 100 becomes 12.5, and their sum falls from 101 to 20.5.
    const Case cases[] = {
        {"rows split off one by one",
         {{1, 2, 0}, {0, 3, 0}, {4, 5, 6}},
         {{6, 4, 5}, {0, 1, 2}, {0, 0, 3}},
         1,
         1,
         {1, 1, 2}},
        {"exchanges keep every bit", {{x, 2, 0}, {0, y, 0}, {4, 5, 6}}, {{6, 4, 5}, {0, x, 2}, {0, 0, y}}, 1, 1, {1, 1, 2}},
        {"upper triangular stays as it is",
         {{1, 2, 3}, {0, 4, 5}, {0, 0, 6}},
         {{1, 2, 3}, {0, 4, 5}, {0, 0, 6}},
         1,
         1,
         {1, 2, 3}},
        {"one element", {{5}}, {{5}}, 1, 1, {1}},
        {"scaled by 8", {{1, 100}, {1, 1}}, {{1, erweitert(12.5L)}, {8, 1}}, 1, 2, {8, 1}},
        {"balanced already", {{1, 1}, {1, 1}}, {{1, 1}, {1, 1}}, 1, 2, {1, 1}},
        // (4 + 2.5) / 2 = 3.25 lies just below 0.95 * 3.5 = 3.325.
        {"scaled just below the threshold", {{1, erweitert(2.5L)}, {1, 1}}, {{1, erweitert(1.25L)}, {2, 1}}, 1, 2, {2, 1}},
        {"column 3 goes to the top",
         {{4, 5, 0}, {6, 7, 0}, {1, 2, 3}},
         {{3, 2, 1}, {0, 7, 6}, {0, 5, 4}},
         2,
         3,
         {3, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.input.size());
        TMatrix a = FromRows(c.input);
        TVector scale;
        AllocVector(scale, n);
        // -1 is no valid index, so a bound that BalanceMatrix fails to write is noticed.
        int low = -1;
        int high = -1;
        BalanceMatrix(a, 1, n, low, high, scale);
        // Compared without tolerance: exchanges move values unchanged, and scaling by powers of
        // two alters just the exponent.
        EXPECT_EQ(a, FromRows(c.expected));
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
        // Entry 0 is put in front to match the 1-based scale vector, whose index 0 stays 0.
        TVector expectedScale{0};
        expectedScale.insert(expectedScale.end(), c.scale.begin(), c.scale.end());
        EXPECT_EQ(scale, expectedScale);
    }
}

TEST(Hessenberg, EqualPivotsOfOppositeSignTakeTheLowerRow)
{
    // Below the diagonal, column 1 holds -2 and 2. At equal magnitude the row with the smaller
    // index stays the pivot, so pivots[2] = 2 means that nothing was exchanged.
    TMatrix a = FromRows({{1, 2, 3}, {-2, 1, 1}, {2, 1, 1}});
    TIntVector pivots;
    AllocIntVector(pivots, 3);
    ReduceToHessenberg(a, 1, 3, 1, 3, pivots);
    EXPECT_EQ(pivots[2], 2);
    // The reduction stores each multiplier in the place of the element it eliminated;
    // AccumulateTransforms needs it there.
    EXPECT_EQ(a[3][1], -1);  // the multiplier 2 / -2
    EXPECT_EQ(a[2][1], -2);

    // The pivot is chosen by magnitude: -3 beats 1 although it is smaller as a signed number, and
    // row 3 moves up to row 2.
    TMatrix b = FromRows({{1, 2, 3}, {1, 1, 1}, {-3, 1, 1}});
    ReduceToHessenberg(b, 1, 3, 1, 3, pivots);
    EXPECT_EQ(pivots[2], 3);
    EXPECT_EQ(b[2][1], -3);
}

TEST(Hessenberg, AccumulatedTransformsAreASimilarity)
{
    // A z = z H, with H the upper Hessenberg part that the reduction leaves.
    std::mt19937 gen(7);
    const int n = 7;
    TMatrix original;
    AllocMatrix(original, n, n);
    for (int i = 1; i <= n; ++i) {
        // The cast comes before the subtraction because gen() is unsigned: 3 - 5 would wrap to a
        // huge number instead of giving -2.
        for (int j = 1; j <= n; ++j)
            original[i][j] = static_cast<int>(gen() % 11) - 5;
    }
    TMatrix a = original;
    TIntVector pivots;
    AllocIntVector(pivots, n);
    ReduceToHessenberg(a, 1, n, 1, n, pivots);
    TMatrix z;
    AllocMatrix(z, n, n);
    // Has to follow the reduction with the same a and pivots, since it rebuilds z from the
    // multipliers below the subdiagonal and the recorded exchanges.
    AccumulateTransforms(a, 1, n, 1, n, pivots, z);

    const erweitert tolerance = erweitert(1e-16L) * MatrixNorm(original, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            erweitert az = 0;
            erweitert zh = 0;
            for (int k = 1; k <= n; ++k) {
                az += original[i][k] * z[k][j];
                // Entries of a with a row index above j + 1 are stored multipliers and not part of
                // H, so the sum for z H has to stop at the subdiagonal.
                if (k <= j + 1)
                    zh += z[i][k] * a[k][j];
            }
            EXPECT_TRUE(Near(az, zh, tolerance))
                << i << ", " << j;
        }
    }
}

TEST(ComplexDivide, QuotientsAndRange)
{
    // One quotient (ar + i ai) / (br + i bi) = cr + i ci. For example (2 + 4i) / (1 + i) = (2 +
    // 4i)(1 - i) / 2 = 3 + i.
    struct Case {
        erweitert ar, ai, br, bi, cr, ci;
    };
    const Case cases[] = {
        {1, 0, 0, 1, 0, -1},
        {2, 4, 1, 1, 3, 1},
        {0, 1, 0, 1, 1, 0},
        // br * br would overflow; dividing by |br| + |bi| first keeps it in range.
        {erweitert(3e4000L), erweitert(1e4000L), erweitert(1e4000L), erweitert(1e4000L), 2, -1},
    };
    for (const Case& c : cases) {
        // 7 is no expected result, so an output that is left unwritten cannot pass.
        erweitert cr = 7;
        erweitert ci = 7;
        FloatingPointRule rule;
        ComplexDivide(c.ar, c.ai, c.br, c.bi, cr, ci);
        EXPECT_TRUE(Near(cr, c.cr, erweitert(1e-18L)));
        EXPECT_TRUE(Near(ci, c.ci, erweitert(1e-18L)));
    }
}

TEST(EigenSolve, RealEigenvaluesAtTheirPositionsWithTheirVectors)
{
    struct Case {
        std::string name;
        Rows a;
        std::vector<erweitert> wr;
        Rows columns;  // expected directions, one per eigenvalue
    };
    // Eigenvalues are expected at their positions, not sorted. In "all split off by exchanges"
    // they come as 6, 1, 3, the diagonal that balancing leaves for the same matrix in the Balance
    // test.
    const Case cases[] = {
        {"one element", {{5}}, {5}, {{1}}},
        {"balanced by 8", {{1, 100}, {1, 1}}, {11, -9}, {{10, 1}, {-10, 1}}},
        {"symmetric pair", {{2, 1}, {1, 2}}, {3, 1}, {{1, 1}, {1, -1}}},
        {"all split off by exchanges",
         {{1, 2, 0}, {0, 3, 0}, {4, 5, 6}},
         {6, 1, 3},
         {{0, 0, 1}, {1, 0, -erweitert(0.8L)}, {1, 1, -3}}},
        {"lower triangular", {{1, 0, 0}, {2, 3, 0}, {4, 5, 6}}, {6, 3, 1}, {{0, 0, 1}, {0, 1, -erweitert(5.0L) / 3}, {1, -1, erweitert(0.2L)}}},
        {"ones off the diagonal", {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}, {-1, 2, -1}, {{}, {1, 1, 1}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.a.size());
        const Solution s = Solve(FromRows(c.a), n);
        ASSERT_EQ(s.code, 0);
        for (int j = 1; j <= n; ++j) {
            EXPECT_TRUE(Near(s.wr[j], c.wr[j - 1], erweitert(1e-17L))) << "wr " << j;
            EXPECT_EQ(s.wi[j], 0) << "wi " << j;
            // An empty entry marks a repeated eigenvalue, here the double -1: any vector of a
            // whole plane is valid, so no single direction can be demanded. The residual check
            // below still covers these columns.
            if (!c.columns[j - 1].empty())
                ExpectMultipleOf(s.z, j, c.columns[j - 1]);
        }
        EXPECT_LT(WorstResidual(FromRows(c.a), n, s), erweitert(1e-18L));
    }
}

TEST(EigenSolve, VectorsOfATriangularMatrixAreNotNormalised)
{
    const Solution s = Solve(FromRows({{1, 2, 3}, {0, 4, 5}, {0, 0, 6}}), 3);
    ASSERT_EQ(s.code, 0);
    // Exact equality is possible because a triangular matrix already shows its eigenvalues on the
    // diagonal and needs no iteration.
    EXPECT_EQ(s.wr, (TVector{0, 1, 4, 6}));
    EXPECT_EQ(s.wi, (TVector{0, 0, 0, 0}));
    // Back-substitution starts with 1 on the diagonal and works upwards. For eigenvalue 6: row 2
    // gives 5 / (6 - 4) = 2.5, then row 1 gives (3 + 2 * 2.5) / (6 - 1) = 1.6.
    const Rows expected = {{1, erweitert(2.0L) / 3, erweitert(1.6L)}, {0, 1, erweitert(2.5L)}, {0, 0, 1}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j)
            EXPECT_TRUE(Near(s.z[i][j], expected[i - 1][j - 1], erweitert(1e-18L)))
                << i << ", " << j;
    }
}

TEST(EigenSolve, LargestOfOnesOffTheDiagonalHasEqualNegativeComponents)
{
    const Solution s = Solve(FromRows({{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}), 3);
    ASSERT_EQ(s.code, 0);
    EXPECT_TRUE(Near(s.wr[2], erweitert(2.0L), erweitert(1e-17L)));
    // The loose check pins the sign and rough size, the tight one the equality of the three
    // components. A vector of unit length would have 0.577 here, so rescaling the columns in the
    // solver breaks this test.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(Near(s.z[i][2], -erweitert(0.745L), erweitert(1e-3L)));
        EXPECT_TRUE(Near(s.z[i][2] - s.z[1][2], erweitert(0.0L), erweitert(1e-17L)));
    }
}

TEST(EigenSolve, ComplexPairsAsRealAndImaginaryColumns)
{
    struct Case {
        std::string name;
        Rows a;
        std::vector<erweitert> wr, wi;
    };
    const erweitert half = erweitert(0.5L);
    // The eigenvalues of the 3-cycle are the cube roots of one: 1 and -1/2 +- i sqrt(3)/2.
    const erweitert root3Half = erw::sqrt(erweitert(3.0L)) / 2;
    const Case cases[] = {
        {"rotation", {{0, -1}, {1, 0}}, {0, 0}, {1, -1}},
        {"3-cycle", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {-half, -half, 1}, {root3Half, -root3Half, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.a.size());
        const Solution s = Solve(FromRows(c.a), n);
        ASSERT_EQ(s.code, 0);
        for (int j = 1; j <= n; ++j) {
            EXPECT_TRUE(Near(s.wr[j], c.wr[j - 1], erweitert(1e-17L))) << "wr " << j;
            EXPECT_TRUE(Near(s.wi[j], c.wi[j - 1], erweitert(1e-17L))) << "wi " << j;
        }
        // The two members of a pair must agree bit for bit and not just within the tolerance, with
        // the positive imaginary part first.
        EXPECT_EQ(s.wr[1], s.wr[2]);
        EXPECT_EQ(s.wi[2], -s.wi[1]);
        EXPECT_LT(WorstResidual(FromRows(c.a), n, s), erweitert(1e-18L));
    }
}

TEST(EigenSolve, ZeroMatrixGivesZerosAndTheIdentity)
{
    // Matrix norm and eigenvalue differences are all 0 here, so an unguarded division by one of
    // them would violate the floating-point rule set in Solve.
    for (int n = 1; n <= 4; ++n) {
        TMatrix zero;
        AllocMatrix(zero, n, n);
        const Solution s = Solve(zero, n);
        ASSERT_EQ(s.code, 0);
        TMatrix identity;
        AllocMatrix(identity, n, n);
        for (int i = 1; i <= n; ++i)
            identity[i][i] = 1;
        EXPECT_EQ(s.z, identity) << "order " << n;
        EXPECT_EQ(s.wr, TVector(n + 1, erweitert(0.0L)));
        EXPECT_EQ(s.wi, TVector(n + 1, erweitert(0.0L)));
    }
}

TEST(EigenSolve, RepeatedEigenvalueIsPerturbedAndTheVectorRescaled)
{
    // w = 0 in the back-substitution: the divisor becomes norm * 0.01^k just
    // below the resolution of norm = 3, the component grows to about 1/t and
    // the overflow guard divides the column by it again.
    const Solution s = Solve(FromRows({{1, 1}, {0, 1}}), 2);
    ASSERT_EQ(s.code, 0);
    EXPECT_EQ(s.wr, (TVector{0, 1, 1}));
    EXPECT_EQ(s.z[1][1], 1);
    EXPECT_EQ(s.z[2][1], 0);
    EXPECT_EQ(s.z[1][2], -1);
    EXPECT_GT(s.z[2][2], 0);
    EXPECT_LT(s.z[2][2], erweitert(1e-19L));
    // These two lines enclose the perturbation t: it vanishes when added to 3, while 100 t, the
    // previous try, does not. Near 3 the extended values are 2^-62 apart, about 2.2e-19, so 3e-18
    // still counts and 3e-20 is the first to disappear.
    EXPECT_EQ(3 + s.z[2][2], 3);
    EXPECT_NE(3 + 100 * s.z[2][2], 3);
}

TEST(EigenSolve, AnyIndexRangeGivesTheSameBitsAndLeavesTheRestAlone)
{
    const Rows matrices[] = {
        {{1, 100}, {1, 1}},
        {{1, 2, 0}, {0, 3, 0}, {4, 5, 6}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{4, 5, 0}, {6, 7, 0}, {1, 2, 3}},
    };
    // A solver that reads outside its range would mix 99 into the result, and one that writes
    // there would destroy it; both show up below.
    const erweitert sentinel = 99;
    for (const Rows& rows : matrices) {
        const int n = static_cast<int>(rows.size());
        const Solution reference = Solve(FromRows(rows), n);
        ASSERT_EQ(reference.code, 0);

        // The same matrix at indices 3..n+2, everything else holding a sentinel.
        const int lb = 3;
        const int ub = n + 2;
        TMatrix a;
        TMatrix z;
        TVector wr;
        TVector wi;
        AllocMatrix(a, ub, ub);
        AllocMatrix(z, ub, ub);
        AllocVector(wr, ub);
        AllocVector(wi, ub);
        for (int i = 0; i <= ub; ++i) {
            // wr and wi hold the sentinel inside the range as well, so the solver has to write
            // every entry there itself.
            wr[i] = wi[i] = sentinel;
            for (int j = 0; j <= ub; ++j) {
                const bool inside = i >= lb && j >= lb;
                // rows is 0-based and the range starts at lb, so index 3 takes rows[0]; the
                // reference solution is 1-based, hence the + 1 in the comparisons below.
                a[i][j] = inside ? rows[i - lb][j - lb] : sentinel;
                z[i][j] = inside ? 0 : sentinel;
            }
        }
        int code = -1;
        {
            // The inner block ends the rule before the comparisons start.
            FloatingPointRule rule;
            code = EigenSolve(a, lb, ub, wr, wi, z);
        }
        ASSERT_EQ(code, 0);
        for (int i = 0; i <= ub; ++i) {
            const bool inside = i >= lb;
            EXPECT_EQ(wr[i], inside ? reference.wr[i - lb + 1] : sentinel) << "wr " << i;
            EXPECT_EQ(wi[i], inside ? reference.wi[i - lb + 1] : sentinel) << "wi " << i;
            for (int j = 0; j <= ub; ++j) {
                const erweitert expected = inside && j >= lb ? reference.z[i - lb + 1][j - lb + 1] : sentinel;
                EXPECT_EQ(z[i][j], expected) << "z " << i << ", " << j;
                // Inside the range a is the solver's working storage and may hold anything
                // afterwards, so just the surroundings are compared.
                if (!(inside && j >= lb)) {
                    EXPECT_EQ(a[i][j], sentinel) << "a " << i << ", " << j;
                }
            }
        }
    }
}

TEST(EigenSolve, RootFoundWithTheLastStepOfTheBudgetCounts)
{
    // Converges after exactly 30 * 4 double steps (found by a search over
    // -1/0/1 matrices); one step less and the solve would return -4.
    const TMatrix a = FromRows({{0, 1, -1, -1}, {0, 0, -1, -1}, {0, 0, 0, -1}, {-1, 0, -1, 0}});
    // The outcome hangs on the exact number of steps. A change to the shifts, the convergence test
    // or the rounding can turn the code into -4 without the solver being wrong, and then another
    // matrix has to be found.
    const Solution s = Solve(a, 4);
    ASSERT_EQ(s.code, 0);
    EXPECT_LT(WorstResidual(a, 4, s), erweitert(1e-16L));
}

TEST(EigenSolve, ExhaustedBudgetReturnsMinusEn)
{
    // Defective matrices with double eigenvalues where the double shift stalls;
    // found by searching small 0/1 and -1/0/1 matrices. The first is a network:
    // two 2-cycles joined by one relationship.
    struct Case {
        std::string name;
        Rows a;
        int code;
    };
    // The code is minus the position at which the search got stuck, and positions are worked off
    // from the bottom up. The isolated fifth index is split off beforehand, so that case still
    // reports -4 and not -5; in the last case position 4 is done and 3 fails.
    const Case cases[] = {
        {"two joined 2-cycles", {{0, 0, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}}, -4},
        {"the same with an isolated fifth person",
         {{0, 0, 0, 1, 0}, {1, 0, 1, 0, 0}, {0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
         -4},
        {"one root found before", {{0, 1, 0, 1}, {1, 0, 0, 0}, {-1, 0, -1, -1}, {0, -1, -1, -1}}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.a.size());
        const Solution s = Solve(FromRows(c.a), n);
        EXPECT_EQ(s.code, c.code);
    }

    // The root found before the budget ran out is valid: (x^2 + x - 1)^2 is
    // the characteristic polynomial.
    const Solution s = Solve(FromRows(cases[2].a), 4);
    EXPECT_EQ(s.wi[4], 0);
    // A double root of a defective matrix is determined to about the square root of the precision:
    // 2^-64 is about 5e-20, its root about 2e-10. That is why 1e-9 is allowed here, where other
    // tests demand 1e-17.
    EXPECT_TRUE(Near(s.wr[4] * s.wr[4] + s.wr[4] - 1, erweitert(0.0L), erweitert(1e-9L)));
}

TEST(EigenSolve, StopFlagEndsTheIterationBeforeTheNextQRStep)
{
    // A set flag is looked at only where a QR step is due: a solve that needs
    // none ends normally, every other one with kAngehalten, even one that
    // would exhaust its budget. A clear flag changes no bit.
    struct Case {
        std::string name;
        Rows a;
        int codeWhenStopped;
    };
    const Case cases[] = {
        {"upper triangular", {{1, 2, 3}, {0, 4, 5}, {0, 0, 6}}, 0},
        {"rotation, a pair at once", {{0, -1}, {1, 0}}, 0},
        {"real eigenvalues", {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, kAngehalten},
        {"complex pairs", {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}}, kAngehalten},
        {"budget would run out", {{0, 0, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}}, kAngehalten},
    };
    const std::atomic<bool> gesetzt{true};
    const std::atomic<bool> frei{false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.a.size());
        const TMatrix a = FromRows(c.a);
        const Solution ohne = Solve(a, n);
        const Solution gestoppt = Solve(a, n, &gesetzt);
        EXPECT_EQ(gestoppt.code, c.codeWhenStopped);
        // After a stop the outputs are unfinished, so they are compared just for solves that ended
        // normally.
        if (gestoppt.code == 0) {
            EXPECT_EQ(gestoppt.wr, ohne.wr);
            EXPECT_EQ(gestoppt.wi, ohne.wi);
            EXPECT_EQ(gestoppt.z, ohne.z);
        }
        // The comparison holds for the exhausted budget too: both runs take the same steps and
        // leave the same partial results.
        const Solution weiter = Solve(a, n, &frei);
        EXPECT_EQ(weiter.code, ohne.code);
        EXPECT_EQ(weiter.wr, ohne.wr);
        EXPECT_EQ(weiter.wi, ohne.wi);
        EXPECT_EQ(weiter.z, ohne.z);
    }
}

TEST(EigenSolve, RandomMatricesGiveEigenpairsWithTinyResiduals)
{
    enum class Kind { Integers, SparseOnes, Reals };
    const Kind kinds[] = {Kind::Integers, Kind::SparseOnes, Kind::Reals};
    int complexPairs = 0;
    for (const Kind kind : kinds) {
        for (int n = 1; n <= 40; ++n) {
            // Each matrix has its own seed, so one failing case can be rebuilt without the others:
            // kind 1 with order 7 uses 1007. Orders must stay below 1000 for the seeds to remain
            // distinct.
            std::mt19937 gen(1000 * static_cast<unsigned>(kind) + n);
            TMatrix a;
            AllocMatrix(a, n, n);
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    switch (kind) {
                    case Kind::Integers:
                        a[i][j] = static_cast<int>(gen() % 11) - 5;
                        break;
                    case Kind::SparseOnes:
                        a[i][j] = gen() % 100 < 15 ? 1 : 0;
                        break;
                    // Dividing the 32-bit random number by 2^32 and subtracting 0.5 gives a value
                    // from -0.5 up to but not including 0.5, which is then scaled by a random
                    // power of two.
                    case Kind::Reals:
                        // Magnitudes from 2^-20 to 2^20 give the balancing work.
                        a[i][j] = Skaliert(static_cast<erweitert>(gen()) / erweitert(4294967296.0L) - erweitert(0.5L),
                                             static_cast<int>(gen() % 41) - 20);
                        break;
                    }
                }
            }
            SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + ", order " + std::to_string(n));
            const Solution s = Solve(a, n);
            ASSERT_EQ(s.code, 0);

            EXPECT_LT(WorstResidual(a, n, s), erweitert(1e-16L));

            // The eigenvalues of a matrix add up to its trace. Adding the real parts is enough, as
            // the imaginary parts of each pair cancel. This also notices an eigenvalue reported
            // twice in place of another, which the residuals alone would accept.
            erweitert trace = 0;
            erweitert sum = 0;
            for (int j = 1; j <= n; ++j) {
                trace += a[j][j];
                sum += s.wr[j];
                if (s.wi[j] > 0) {
                    // Must come before the accesses at j + 1, which would run past the end if a
                    // pair began at the last position.
                    ASSERT_LT(j, n);
                    EXPECT_EQ(s.wr[j + 1], s.wr[j]);
                    EXPECT_EQ(s.wi[j + 1], -s.wi[j]);
                    ++complexPairs;
                } else if (s.wi[j] < 0) {
                    ASSERT_GT(j, 1);
                    EXPECT_GT(s.wi[j - 1], 0);
                }
            }
            // The rounding errors of n eigenvalues add up, so the bound grows with the order as
            // well as with the norm.
            EXPECT_LE(erw::fabs(sum - trace), erweitert(1e-15L) * n * MatrixNorm(a, n));

            // Index 0 is never touched.
            EXPECT_EQ(s.wr[0], 0);
            EXPECT_EQ(s.wi[0], 0);
            for (int i = 0; i <= n; ++i) {
                EXPECT_EQ(s.z[0][i], 0);
                EXPECT_EQ(s.z[i][0], 0);
            }
        }
    }
    // Makes sure that the random matrices really exercise the complex branch; without enough pairs
    // the checks above would say little about it.
    EXPECT_GT(complexPairs, 100);
}
