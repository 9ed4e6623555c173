/*
 * Renders extended reals as decimal text by way of a DigitState of 18 digits, a carry and an
 * exponent. Both Append functions for reals first divert NaN and the infinities, then let
 * GenerateDigits split the absolute value, round the digits to the wanted count and pad on the
 * left. Rounding thus happens in two stages: ties to even when the 18 digits are made, then half
 * away from zero on those digits. ScaleByPowerOfTen serves both this digit generation and the
 * parsing of reals, and leaves overflow to MultiplyInRange.
 */
#include "textio/zahlformat.h"
#include "basis/erweitert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

// The literals are converted correctly rounded by the compiler, so each entry
// is the exact power rounded to nearest in the 64-bit significand. Where long
// double is wider, the literal is rounded twice; the tests show that this
// changes none of these.
constexpr std::array<erweitert, 32> kPowersByOne{
    erweitert(1e0L),  erweitert(1e1L),  erweitert(1e2L),  erweitert(1e3L),  erweitert(1e4L),  erweitert(1e5L),  erweitert(1e6L),  erweitert(1e7L),  erweitert(1e8L),  erweitert(1e9L),  erweitert(1e10L),
    erweitert(1e11L), erweitert(1e12L), erweitert(1e13L), erweitert(1e14L), erweitert(1e15L), erweitert(1e16L), erweitert(1e17L), erweitert(1e18L), erweitert(1e19L), erweitert(1e20L), erweitert(1e21L),
    erweitert(1e22L), erweitert(1e23L), erweitert(1e24L), erweitert(1e25L), erweitert(1e26L), erweitert(1e27L), erweitert(1e28L), erweitert(1e29L), erweitert(1e30L), erweitert(1e31L),
};
constexpr std::array<erweitert, 16> kPowersBy32{
    erweitert(1e0L),   erweitert(1e32L),  erweitert(1e64L),  erweitert(1e96L),  erweitert(1e128L), erweitert(1e160L), erweitert(1e192L), erweitert(1e224L),
    erweitert(1e256L), erweitert(1e288L), erweitert(1e320L), erweitert(1e352L), erweitert(1e384L), erweitert(1e416L), erweitert(1e448L), erweitert(1e480L),
};
constexpr std::array<erweitert, 10> kPowersBy512{
    erweitert(1e0L), erweitert(1e512L), erweitert(1e1024L), erweitert(1e1536L), erweitert(1e2048L), erweitert(1e2560L), erweitert(1e3072L), erweitert(1e3584L), erweitert(1e4096L), erweitert(1e4608L),
};
// One past the largest power the three tables can form: 9 · 512 + 15 · 32 + 31 = 5119. It bounds
// the table indices, so it must change together with the tables.
constexpr int kPowerLimit = 5120;

constexpr erweitert kInfinity = std::numeric_limits<erweitert>::infinity();
constexpr erweitert kLargest = std::numeric_limits<erweitert>::max();
// max_exponent counts for a significand in [0.5, 1); one less fits the [1, 2) of BinaryExponent.
constexpr int kLargestExponent = std::numeric_limits<erweitert>::max_exponent - 1;

constexpr int kDigitCount = 18;
// 10^kDigitCount, the first whole number that no longer fits the digits; the two constants belong
// together.
constexpr std::uint64_t kCarryLimit = 1'000'000'000'000'000'000ULL;

// e with 2^e ≤ |a| < 2^(e+1), for a finite a other than 0; denormals included.
int BinaryExponent(erweitert a)
{
    int exponent = 0;
    erw::frexp(a, &exponent);
    // frexp gives a significand in [0.5, 1), so 8 = 0.5 · 2^4 has to yield 3.
    return exponent - 1;
}

// a × factor, or infinity when the rounded product leaves the range, without
// letting the multiplication overflow. Near the limit the product is formed
// 2^8 lower, where rounding is the same, and compared there.
erweitert MultiplyInRange(erweitert a, erweitert factor)
{
    // Zero has no binary exponent to add.
    if (a == 0)
        return a;
    // The two significands multiply to something in [1, 4), so the product's exponent is this sum
    // or one more. Up to kLargestExponent - 2 it surely fits, above kLargestExponent it surely
    // does not, and only the two sums between need the careful way.
    const int exponent = BinaryExponent(a) + BinaryExponent(factor);
    if (exponent < kLargestExponent - 1)
        return a * factor;
    if (exponent > kLargestExponent)
        return erw::signbit(a) ? -kInfinity : kInfinity;
    constexpr erweitert kDown = erweitert(0x1p-8L);
    constexpr erweitert kUp = erweitert(0x1p8L);
    // a is lowered before it meets factor; the other order would overflow in the very
    // multiplication this branch avoids.
    const erweitert lowered = a * kDown * factor;
    if (erw::fabs(lowered) > kLargest * kDown)
        return erw::signbit(a) ? -kInfinity : kInfinity;
    return lowered * kUp;
}

// Rounds down where C++ division rounds towards zero, for a positive denominator: -19728 / 65536
// gives -1, not 0. Without that GenerateDigits would leave values just below 1 unscaled.
int FloorDiv(int numerator, int denominator)
{
    const int quotient = numerator / denominator;
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

// The digit state of one rendering: carry c, 18 digits and the decimal
// exponent E, for the value c·10^(E+1) + d1.d2…d18 · 10^E.
struct DigitState {
    int carry = 0;
    int exponent = 0;
    std::array<char, kDigitCount> digits{};

    // Places past the 18th read as 0, so a caller can print more places than there are digits.
    // index must not be negative.
    char At(int index) const { return index < kDigitCount ? digits[static_cast<std::size_t>(index)] : '0'; }

    // Half away from zero on the decimal digits: keep n digits.
    void RoundTo(int n)
    {
        if (n >= kDigitCount || digits[static_cast<std::size_t>(n)] < '5')
            return;
        for (int i = n - 1; i >= 0; --i) {
            char& digit = digits[static_cast<std::size_t>(i)];
            if (digit != '9') {
                ++digit;
                return;
            }
            digit = '0';
        }
        // Reached when all kept digits were 9: 996 kept to two digits becomes 00 with carry 1.
        ++carry;
    }
};

// a is finite and not negative. With scaling a is brought to [1, 16) first.
DigitState GenerateDigits(erweitert a, bool scale)
{
    DigitState state;
    if (scale) {
        while (a != 0) {
            // 19728 / 65536 is just under log10(2), so this estimates the decimal exponent from
            // the binary one. 1500 has binary exponent 10, which gives k = 3 and a = 1.5. A first
            // estimate can leave a at 16 or more, so the loop runs until k is 0, which holds for
            // binary exponents 0 to 3.
            const int k = FloorDiv(BinaryExponent(a) * 19728, 65536);
            if (k == 0)
                break;
            a = ScaleByPowerOfTen(a, -k);
            state.exponent += k;
        }
    }
    // Below 16 · 10^17, far inside the integer range; ties go to even.
    const erweitert scaled = a * erweitert(1e17L);
    std::uint64_t whole = static_cast<std::uint64_t>(scaled);
    const erweitert fraction = scaled - static_cast<erweitert>(whole);
    if (fraction > erweitert(0.5L) || (fraction == erweitert(0.5L) && (whole & 1U) != 0))
        ++whole;
    // Happens for a from 10 up to 16, or when rounding reaches 10. 12.5 gives 1250000000000000000,
    // so carry 1 and digits 2, 5, 0 and so on. One subtraction is enough because whole stays below
    // 2 · 10^18.
    if (whole >= kCarryLimit) {
        state.carry = 1;
        whole -= kCarryLimit;
    }
    // Filled from the back, so leading zeros are kept: an unscaled 0.05 gives 0, 0, 5, with the
    // first digit always the units.
    for (int i = kDigitCount - 1; i >= 0; --i) {
        state.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    return state;
}

void AppendRightAligned(std::string& out, std::string_view text, int width)
{
    if (static_cast<int>(text.size()) < width)
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
}

void AppendNonFinite(std::string& out, erweitert value, int width)
{
    if (erw::isnan(value))
        AppendRightAligned(out, "Nan", width);
    else
        AppendRightAligned(out, erw::signbit(value) ? "-Inf" : "+Inf", width);
}

// state comes from a scaled generation.
void AppendExponentForm(std::string& out, bool negative, DigitState state, int width)
{
    // Sign, point, E, exponent sign and four exponent digits take 8 places, so width 23 leaves 15
    // digits. The minimum of 2 keeps a digit after the point.
    const int significant = std::clamp(width - 8, 2, 18);
    // A carry from the generation already uses one of the significant places. It is noted before
    // rounding because RoundTo can set a new carry; then the kept digits are all 0 and dropping
    // the last loses nothing: 9.9996 to four places becomes 1.000E+0001.
    const bool leadingCarry = state.carry != 0;
    state.RoundTo(leadingCarry ? significant - 1 : significant);

    std::string mantissa;
    int exponent = state.exponent;
    if (state.carry != 0) {
        mantissa += static_cast<char>('0' + state.carry);
        for (int i = 0; i < significant - 1; ++i)
            mantissa += state.At(i);
        // The carry stands one decimal place above the first digit.
        ++exponent;
    } else {
        for (int i = 0; i < significant; ++i)
            mantissa += state.At(i);
    }

    std::string text(1, negative ? '-' : ' ');
    text += mantissa[0];
    text += '.';
    text.append(mantissa, 1);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const std::string magnitude = std::to_string(std::abs(exponent));
    if (magnitude.size() < 4)
        text.append(4 - magnitude.size(), '0');
    text += magnitude;
    AppendRightAligned(out, text, width);
}

}  // namespace

erweitert ScaleByPowerOfTen(erweitert value, int power)
{
    if (power == 0 || value == 0)
        return value;
    const int magnitude = power < 0 ? -power : power;
    if (magnitude >= kPowerLimit) {
        // The sign survives in the zero as it does in the infinity.
        if (power < 0)
            return erw::signbit(value) ? -erweitert(0.0L) : erweitert(0.0L);
        return erw::signbit(value) ? -kInfinity : kInfinity;
    }
    const std::array<erweitert, 3> factors{
        kPowersByOne[static_cast<std::size_t>(magnitude % 32)],
        kPowersBy32[static_cast<std::size_t>((magnitude / 32) % 16)],
        kPowersBy512[static_cast<std::size_t>(magnitude / 512)],
    };
    for (const erweitert factor : factors) {
        if (factor == 1)
            continue;
        // Negative powers divide by the table entry, since 10^-n has no exact binary form and a
        // table of inverses would add its own rounding error.
        value = power > 0 ? MultiplyInRange(value, factor) : value / factor;
        // An infinity must not go on to the next factor, because frexp gives no defined exponent
        // for it.
        if (erw::isinf(value))
            break;
    }
    return value;
}

void AppendFixed(std::string& out, erweitert value, int width, int decimals)
{
    width = std::clamp(width, 0, 255);
    decimals = std::clamp(decimals, 0, 216);
    if (!erw::isfinite(value)) {
        AppendNonFinite(out, value, width);
        return;
    }
    const bool negative = erw::signbit(value);
    const erweitert a = erw::fabs(value);
    // Below 10 the value stays unscaled, so the exponent is never negative here and the first
    // digit is the units place. The loops below rely on that.
    DigitState state = GenerateDigits(a, a >= 10);
    if (state.exponent > 35) {
        AppendExponentForm(out, negative, state, width);
        return;
    }
    // Keeps the whole part and the decimals: 1234.567 with two decimals has exponent 3, so 3 + 1 +
    // 2 = 6 digits remain, 123457, printed as 1234.57.
    state.RoundTo(state.exponent + 1 + decimals);

    std::string text;
    if (negative)
        text += '-';
    // The carry is the place before the first digit: 9.99 with one decimal rounds to carry 1 and
    // digits 0, 0, printed as 10.0.
    if (state.carry != 0)
        text += static_cast<char>('0' + state.carry);
    for (int i = 0; i <= state.exponent; ++i)
        text += state.At(i);
    if (decimals > 0) {
        text += '.';
        for (int i = state.exponent + 1; i <= state.exponent + decimals; ++i)
            text += state.At(i);
    }
    AppendRightAligned(out, text, width);
}

void AppendReal(std::string& out, erweitert value)
{
    constexpr int kDefaultWidth = 23;
    if (!erw::isfinite(value)) {
        AppendNonFinite(out, value, kDefaultWidth);
        return;
    }
    const erweitert a = erw::fabs(value);
    // Scaling is always on, because the exponent form needs its first digit to be non-zero. Zero
    // skips the scaling and prints with exponent +0000.
    AppendExponentForm(out, erw::signbit(value), GenerateDigits(a, true), kDefaultWidth);
}
