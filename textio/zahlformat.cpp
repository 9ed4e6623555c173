#include "textio/zahlformat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

// The literals are converted correctly rounded by the compiler, so each entry
// is the exact power rounded to nearest in the 64-bit significand.
constexpr std::array<long double, 32> kPowersByOne{
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};
constexpr std::array<long double, 16> kPowersBy32{
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};
constexpr std::array<long double, 10> kPowersBy512{
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};
constexpr int kPowerLimit = 5120;

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kLargest = std::numeric_limits<long double>::max();
constexpr int kLargestExponent = std::numeric_limits<long double>::max_exponent - 1;

constexpr int kDigitCount = 18;
constexpr std::uint64_t kCarryLimit = 1'000'000'000'000'000'000ULL;

// e with 2^e ≤ |a| < 2^(e+1), for a finite a other than 0; denormals included.
int BinaryExponent(long double a)
{
    int exponent = 0;
    std::frexp(a, &exponent);
    return exponent - 1;
}

// a × factor, or infinity when the rounded product leaves the range, without
// letting the multiplication overflow. Near the limit the product is formed
// 2^8 lower, where rounding is the same, and compared there.
long double MultiplyInRange(long double a, long double factor)
{
    if (a == 0)
        return a;
    const int exponent = BinaryExponent(a) + BinaryExponent(factor);
    if (exponent < kLargestExponent - 1)
        return a * factor;
    if (exponent > kLargestExponent)
        return std::signbit(a) ? -kInfinity : kInfinity;
    constexpr long double kDown = 0x1p-8L;
    constexpr long double kUp = 0x1p8L;
    const long double lowered = a * kDown * factor;
    if (std::fabs(lowered) > kLargest * kDown)
        return std::signbit(a) ? -kInfinity : kInfinity;
    return lowered * kUp;
}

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
        ++carry;
    }
};

// a is finite and not negative. With scaling a is brought to [1, 16) first.
DigitState GenerateDigits(long double a, bool scale)
{
    DigitState state;
    if (scale) {
        while (a != 0) {
            const int k = FloorDiv(BinaryExponent(a) * 19728, 65536);
            if (k == 0)
                break;
            a = ScaleByPowerOfTen(a, -k);
            state.exponent += k;
        }
    }
    // Below 16 · 10^17, far inside the integer range; ties go to even.
    const long double scaled = a * 1e17L;
    std::uint64_t whole = static_cast<std::uint64_t>(scaled);
    const long double fraction = scaled - static_cast<long double>(whole);
    if (fraction > 0.5L || (fraction == 0.5L && (whole & 1U) != 0))
        ++whole;
    if (whole >= kCarryLimit) {
        state.carry = 1;
        whole -= kCarryLimit;
    }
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

void AppendNonFinite(std::string& out, long double value, int width)
{
    if (std::isnan(value))
        AppendRightAligned(out, "Nan", width);
    else
        AppendRightAligned(out, std::signbit(value) ? "-Inf" : "+Inf", width);
}

// state comes from a scaled generation.
void AppendExponentForm(std::string& out, bool negative, DigitState state, int width)
{
    const int significant = std::clamp(width - 8, 2, 18);
    const bool leadingCarry = state.carry != 0;
    state.RoundTo(leadingCarry ? significant - 1 : significant);

    std::string mantissa;
    int exponent = state.exponent;
    if (state.carry != 0) {
        mantissa += static_cast<char>('0' + state.carry);
        for (int i = 0; i < significant - 1; ++i)
            mantissa += state.At(i);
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

long double ScaleByPowerOfTen(long double value, int power)
{
    if (power == 0 || value == 0)
        return value;
    const int magnitude = power < 0 ? -power : power;
    if (magnitude >= kPowerLimit) {
        if (power < 0)
            return std::signbit(value) ? -0.0L : 0.0L;
        return std::signbit(value) ? -kInfinity : kInfinity;
    }
    const std::array<long double, 3> factors{
        kPowersByOne[static_cast<std::size_t>(magnitude % 32)],
        kPowersBy32[static_cast<std::size_t>((magnitude / 32) % 16)],
        kPowersBy512[static_cast<std::size_t>(magnitude / 512)],
    };
    for (const long double factor : factors) {
        if (factor == 1)
            continue;
        value = power > 0 ? MultiplyInRange(value, factor) : value / factor;
        if (std::isinf(value))
            break;
    }
    return value;
}

void AppendFixed(std::string& out, long double value, int width, int decimals)
{
    width = std::clamp(width, 0, 255);
    decimals = std::clamp(decimals, 0, 216);
    if (!std::isfinite(value)) {
        AppendNonFinite(out, value, width);
        return;
    }
    const bool negative = std::signbit(value);
    const long double a = std::fabs(value);
    DigitState state = GenerateDigits(a, a >= 10);
    if (state.exponent > 35) {
        AppendExponentForm(out, negative, state, width);
        return;
    }
    state.RoundTo(state.exponent + 1 + decimals);

    std::string text;
    if (negative)
        text += '-';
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

void AppendReal(std::string& out, long double value)
{
    constexpr int kDefaultWidth = 23;
    if (!std::isfinite(value)) {
        AppendNonFinite(out, value, kDefaultWidth);
        return;
    }
    const long double a = std::fabs(value);
    AppendExponentForm(out, std::signbit(value), GenerateDigits(a, true), kDefaultWidth);
}
