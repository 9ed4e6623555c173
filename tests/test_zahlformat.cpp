/*
 * Pins down the text produced for extended-precision numbers, in fixed notation and in the default
 * exponent notation, and the scaling by powers of ten. The case tables run through Fixed and Real,
 * which start from an empty string because the functions under test append to the caller's buffer.
 * Scaling is compared with powers built from exact integer arithmetic, with products written out
 * factor by factor, and with plain multiplication near overflow. The last test renders a long list
 * of extreme values with floating-point traps off and then on, and requires identical bytes.
 */
#include "textio/zahlformat.h"

#include "testhilfe.h"
#include "basis/erweitert.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Limits = std::numeric_limits<erweitert>;

std::string Fixed(erweitert value, int width, int decimals)
{
    std::string out;
    AppendFixed(out, value, width, decimals);
    return out;
}

std::string Real(erweitert value)
{
    std::string out;
    AppendReal(out, value);
    return out;
}

struct FixedCase {
    erweitert value;
    // A minimum, not a limit: 12345 at width 3 still prints five digits. A negative width acts
    // like zero.
    int width;
    // A tie such as 2.5 at 0 decimals goes away from zero and gives 3. Negative counts act like
    // zero.
    int decimals;
    std::string_view expected;
};

// Values written as double literals are the report's 8-byte reals, widened.
const FixedCase kFixedCases[] = {
    {0.1234, 4, 4, "0.1234"},
    {-0.1234, 4, 4, "-0.1234"},
    {1, 4, 4, "1.0000"},
    {9.99996, 4, 4, "10.0000"},
    {-0.00001, 4, 4, "-0.0000"},
    {0.333333, 10, 4, "    0.3333"},
    {0.5, 3, 0, "  1"},
    {-0.4, 3, 0, " -0"},
    {-3, 3, 0, " -3"},
    {12345, 3, 0, "12345"},
    {erweitert(0x1p80L), 3, 0, "1208925819614629170000000"},
    {2e36, 3, 0, " 2.0E+0036"},
    {123.45678, 4, 4, "123.4568"},
    {0.00015, 4, 4, "0.0002"},
    {0.00035, 4, 4, "0.0004"},
    {2.5, 3, 0, "  3"},
    {-0.0, 4, 4, "-0.0000"},
    {0.0, 0, 0, "0"},
    {1.5, 6, 2, "  1.50"},
    {9.5, 1, 0, "10"},
    {99.95, 0, 1, "100.0"},
    {0.05, 0, 1, "0.1"},
    // Just below one half: as a double it stays below at 18 digits, while
    // the closer extended value is lifted to the halfway point.
    {0.49999999999999994, 3, 0, "  0"},
    {erweitert(0.4999999999999999999L), 3, 0, "  1"},
    // m = 2.5 and 3.5 exactly: the integer rounding goes to even.
    {erweitert(2.5L) / erweitert(1e17L), 0, 17, "0.00000000000000002"},
    {erweitert(3.5L) / erweitert(1e17L), 0, 17, "0.00000000000000004"},
    // Decimal exponent 35 is the last one in fixed notation.
    {1e36, 0, 0, "1000000000000000042000000000000000000"},
    {-2e36, 3, 0, "-2.0E+0036"},
    {2e36, 12, 0, " 2.000E+0036"},
    {2e36, 30, 0, "     2.00000000000000008E+0036"},  // 2000000000000000084841…
    {1e300, 4, 4, " 1.0E+0300"},
    {1.7976931348623157e308, 0, 0, " 1.8E+0308"},
    {4.9406564584124654e-324, 0, 4, "0.0000"},
    {-4.9406564584124654e-324, 0, 2, "-0.00"},
    {Limits::quiet_NaN(), 6, 2, "   Nan"},
    {Limits::infinity(), 6, 2, "  +Inf"},
    {-Limits::infinity(), 2, 0, "-Inf"},
    {1, -5, -3, "1"},
};

TEST(FixedNotation, RendersEveryCase)
{
    // EXPECT lets the loop go on after a mismatch, so one run lists every failing row. The cast to
    // double serves the message; the comparison uses the extended value.
    for (const auto& c : kFixedCases)
        EXPECT_EQ(Fixed(c.value, c.width, c.decimals), c.expected)
            << "value " << static_cast<double>(c.value) << " width " << c.width << " decimals " << c.decimals;
}

TEST(FixedNotation, ClampsWidthAndDecimals)
{
    // 300 decimals are cut to 216 and a width of 1000 to 255, which leaves 254 blanks before the
    // single digit.
    EXPECT_EQ(Fixed(1, 0, 300), "1." + std::string(216, '0'));
    EXPECT_EQ(Fixed(1, 1000, 0), std::string(254, ' ') + "1");
    const std::string wide = Fixed(2e36, 1000, 0);
    ASSERT_EQ(wide.size(), 255U);
    // The exponent form stops gaining digits at 18 significant ones. Its 26 characters, sign place
    // included, start at 255 - 26 = 229, and blanks fill the rest.
    EXPECT_EQ(wide.substr(229), " 2.00000000000000008E+0036");
}

TEST(FixedNotation, AppendsToWhatIsThere)
{
    std::string out = "x;";
    // Width 5 counts the new text alone, so 0.25 gets one blank whatever the buffer already holds.
    // The blank before the next number is the sign place of the default notation.
    AppendFixed(out, 0.25, 5, 2);
    AppendReal(out, 1);
    EXPECT_EQ(out, "x; 0.25 1.00000000000000E+0000");
}

struct RealCase {
    erweitert value;
    std::string_view expected;
};

// A finite value takes a sign place, one digit, the point, 14 decimals, E and a signed four-digit
// exponent. That makes 1 + 1 + 1 + 14 + 1 + 5 = 23 characters, and Nan and Inf are right-aligned
// to the same length.
const RealCase kRealCases[] = {
    {1.5, " 1.50000000000000E+0000"},
    {-1.5, "-1.50000000000000E+0000"},
    {0.0, " 0.00000000000000E+0000"},
    {-0.0, "-0.00000000000000E+0000"},
    {2.0 / 3.0, " 6.66666666666667E-0001"},
    {12.5, " 1.25000000000000E+0001"},
    {2, " 2.00000000000000E+0000"},
    {-2, "-2.00000000000000E+0000"},
    {0.1, " 1.00000000000000E-0001"},
    {1e-5, " 1.00000000000000E-0005"},
    {erweitert(123456789012345678.0L), " 1.23456789012346E+0017"},
    {erweitert(0x1p80L), " 1.20892581961463E+0024"},
    // Rounding carries into the carry digit, and rounding after a carry digit.
    {9.9999999999999995, " 1.00000000000000E+0001"},
    {10.999999999999998, " 1.10000000000000E+0001"},
    {erweitert(1e400L), " 1.00000000000000E+0400"},
    {1.7976931348623157e308, " 1.79769313486232E+0308"},
    {-1.7976931348623157e308, "-1.79769313486232E+0308"},
    {Limits::max(), " 1.18973149535723E+4932"},
    {Limits::min(), " 3.36210314311209E-4932"},
    {4.9406564584124654e-324, " 4.94065645841247E-0324"},
    {Limits::denorm_min(), " 3.64519953188247E-4951"},
    {Limits::quiet_NaN(), "                    Nan"},
    {-Limits::infinity(), "                   -Inf"},
};

TEST(DefaultNotation, RendersEveryCase)
{
    for (const auto& c : kRealCases)
        EXPECT_EQ(Real(c.value), c.expected) << "value " << static_cast<double>(c.value);
}

TEST(DefaultNotation, AlwaysTwentyThreeCharactersWithSignPlace)
{
    for (int e = -1074; e <= 1023; e += 7) {
        for (const double magnitude : {Skaliert(1.0, e), Naechster(Skaliert(1.0, e), 0.0)}) {
            for (const double value : {magnitude, -magnitude}) {
                const std::string text = Real(value);
                // This must be an ASSERT: the checks below index up to position 17, which a
                // shorter text would not have.
                ASSERT_EQ(text.size(), 23U) << value;
                // signbit also recognises a negative zero, which a comparison with 0 would miss.
                EXPECT_EQ(text[0], erw::signbit(value) ? '-' : ' ') << value;
                EXPECT_EQ(text[2], '.') << value;
                EXPECT_EQ(text[17], 'E') << value;
            }
        }
    }
}

// 10^p rounded to nearest in 64 bits, from the exact 5^p.
erweitert ExactPowerOfTen(int p)
{
    std::vector<std::uint32_t> five{1};  // little-endian words
    for (int i = 0; i < p; ++i) {
        std::uint64_t carry = 0;
        for (std::uint32_t& word : five) {
            // The product fits easily: (2^32 - 1) * 5 + 4 is below 2^35, so the carry into the
            // next word is at most 4.
            const std::uint64_t product = static_cast<std::uint64_t>(word) * 5 + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            five.push_back(static_cast<std::uint32_t>(carry));
    }
    // Positions below zero read as 0. This pads powers narrower than 64 bits, up to 5^27, which
    // are therefore exact.
    const auto bit = [&](long long i) { return i >= 0 && ((five[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1U) != 0; };
    long long top = static_cast<long long>(five.size()) * 32 - 1;
    // The search ends because 5^p is at least 1, so some bit is set.
    while (!bit(top))
        --top;
    std::uint64_t significand = 0;
    for (long long i = top; i > top - 64; --i)
        significand = (significand << 1) | (bit(i) ? 1U : 0U);
    // Records whether anything is set beneath the rounding bit at top - 64; this separates a tie
    // from a value above the halfway point.
    bool below = false;
    for (long long i = top - 65; i >= 0 && !below; --i)
        below = bit(i);
    // The last significand bit weighs 2^(top - 63) within 5^p, and the remaining factor 2^p goes
    // straight into the exponent. For p = 1 the top bit of 5 is bit 2, so the significand is 5 *
    // 2^61 and the exponent -60, which gives 10.
    int exponent = static_cast<int>(top - 63) + p;
    // Rounds to nearest with ties to even: up if the rounding bit is set and either a lower bit is
    // set or the significand is odd.
    if (bit(top - 64) && (below || (significand & 1U) != 0)) {
        // A significand of 64 ones wraps to 0 here; the true value 2^64 is written as 2^63 with
        // the exponent one higher.
        if (++significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return Skaliert(static_cast<erweitert>(significand), exponent);
}

TEST(PowerOfTen, FactorsAreCorrectlyRounded)
{
    // These are the exponents served by one factor: 0 to 31, multiples of 32 up to 480 and
    // multiples of 512 up to 4608. Others combine them, as 545 = 1 + 32 + 512 does.
    std::vector<int> powers;
    for (int p = 0; p < 32; ++p)
        powers.push_back(p);
    for (int j = 1; j < 16; ++j)
        powers.push_back(32 * j);
    for (int j = 1; j < 10; ++j)
        powers.push_back(512 * j);
    for (const int p : powers) {
        const erweitert exact = ExactPowerOfTen(p);
        EXPECT_EQ(ScaleByPowerOfTen(1, p), exact) << p;
        if (p != 0) {
            // Dividing the exact power by the stored factor yields exactly 1 when both are equal.
            // For p = 0 this would repeat the check above.
            EXPECT_EQ(ScaleByPowerOfTen(exact, -p), erweitert(1.0L)) << p;
        }
    }
}

TEST(PowerOfTen, LimitsAndZero)
{
    EXPECT_EQ(ScaleByPowerOfTen(1, 5120), Limits::infinity());
    EXPECT_EQ(ScaleByPowerOfTen(-1, 5120), -Limits::infinity());
    // From 5120 on the exponent alone decides the result: this quotient would be about 1.19E-0188,
    // well within range, yet zero is expected.
    EXPECT_EQ(ScaleByPowerOfTen(Limits::max(), -5120), erweitert(0.0L));
    EXPECT_TRUE(erw::isfinite(ScaleByPowerOfTen(1, 4932)));
    EXPECT_EQ(ScaleByPowerOfTen(1, 4933), Limits::infinity());
    // Zero stays zero even where the exponent alone would send other values to infinity.
    EXPECT_EQ(ScaleByPowerOfTen(0, 6000), erweitert(0.0L));
    EXPECT_EQ(ScaleByPowerOfTen(7, 0), erweitert(7.0L));
    // Three factors, units first, then 32s, then 512s: the order shows in
    // the last bit for these values.
    const erweitert three = erweitert(3.0L);
    EXPECT_EQ(ScaleByPowerOfTen(three, 545), three * erweitert(1e1L) * erweitert(1e32L) * erweitert(1e512L));
    EXPECT_NE(ScaleByPowerOfTen(three, 545), three * erweitert(1e512L) * erweitert(1e32L) * erweitert(1e1L));
    // Negative powers divide by the factors instead of multiplying by inverses, which binary
    // numbers cannot hold exactly. Here 546 = 2 + 32 + 512.
    const erweitert large = three * erweitert(1e300L) * erweitert(1e300L);
    EXPECT_EQ(ScaleByPowerOfTen(large, -546), large / erweitert(1e2L) / erweitert(1e32L) / erweitert(1e512L));
    EXPECT_NE(ScaleByPowerOfTen(large, -546), large / erweitert(1e512L) / erweitert(1e32L) / erweitert(1e2L));
}

// Near the top of the range the guarded product must round exactly as the
// plain hardware product does (traps are off in this test).
TEST(PowerOfTen, OverflowBoundaryMatchesHardware)
{
    for (const int p : {1, 31, 480, 4608}) {
        const erweitert factor = ScaleByPowerOfTen(erweitert(1.0L), p);
        // Starting five steps below the quotient, the ten steps cross the boundary: 0 to 4 lie
        // below it, 5 on it and 6 to 9 above.
        erweitert a = Limits::max() / factor;
        for (int i = 0; i < 5; ++i)
            a = Naechster(a, erweitert(0.0L));
        for (int i = 0; i < 10; ++i, a = Naechster(a, Limits::infinity())) {
            const erweitert plain = a * factor;
            EXPECT_EQ(ScaleByPowerOfTen(a, p), plain) << p << " step " << i;
        }
    }
}


std::vector<erweitert> ExtremeValues()
{
    std::vector<erweitert> values = {
        erweitert(0.0L), Limits::max(), Limits::min(), Limits::denorm_min(), Naechster(Limits::min(), erweitert(0.0L)),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(), erweitert(1e4931L), erweitert(9.999999999999999999e35L),
        Limits::quiet_NaN(), Limits::infinity(),
    };
    for (int e = -1074; e <= 1023; ++e) {
        values.push_back(Skaliert(erweitert(1.0L), e));
        values.push_back(Naechster(static_cast<double>(Skaliert(erweitert(1.0L), e)), 0.0));
    }
    // Spans the extended type's own range, from its smallest denormal 2^-16445 upwards, far beyond
    // what the double exponents above reach.
    for (int e = -16445; e <= 16383; e += 97)
        values.push_back(Skaliert(erweitert(1.0L), e));
    // The count is taken first because the loop appends to the vector it reads; testing against
    // size() would not end.
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(-values[i]);
    return values;
}

std::string RenderAll(const std::vector<erweitert>& values)
{
    std::string out;
    for (const erweitert value : values) {
        AppendReal(out, value);
        AppendFixed(out, value, 4, 4);
        // 216 decimals here and width 255 below are the largest settings the formatter honours, so
        // the longest texts are covered too.
        AppendFixed(out, value, 0, 216);
        AppendFixed(out, value, 255, 0);
        out += '\n';
    }
    return out;
}

// A trap would end this test with SIGFPE; the text must not change either.
TEST(RenderingTraps, NeverTrapAndStayTheSame)
{
    const std::vector<erweitert> values = ExtremeValues();
    const std::string quiet = RenderAll(values);
    std::string trapping;
    std::string overflowed;
    {
        // The values and the quiet text are made before this guard, and the inner block ends it
        // before the comparisons. Only the rendering and scaling run with traps on.
        TrapsEnabled traps;
        trapping = RenderAll(values);
        for (const int p : {1, 4932, 4933, 5119, 5120, 1 << 30, -(1 << 30)})
            for (const erweitert value : {Limits::max(), Limits::denorm_min(), erweitert(1.0L)})
                overflowed += erw::isinf(ScaleByPowerOfTen(value, p)) ? 'i' : 'f';
    }
    EXPECT_EQ(trapping, quiet);
    // One group of three per exponent, in the order max, denorm_min, 1. For 4933 that is "ifi":
    // max and 1 overflow while denorm_min stays finite. From 5120 on even denorm_min counts as
    // infinite.
    EXPECT_EQ(overflowed, "iff" "iff" "ifi" "ifi" "iii" "iii" "fff");
}

}  // namespace
