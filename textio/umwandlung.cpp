/*
 * Turns texts into 32-bit integers and extended reals in two layers: the Parse functions answer a
 * bad text with an empty optional, and the TextTo functions wrap them and hand a quoted message to
 * Fail instead. Both parsers move one position over blanks, sign and digits and reject whatever is
 * left over. A real is gathered as one integer mantissa and one power of ten, which
 * ScaleByPowerOfTen joins at the end. TextToReal takes its separator from a process-wide string
 * that is "." until it is set.
 */
#include "textio/umwandlung.h"

#include "textio/fehler.h"
#include "textio/zahlformat.h"
#include "basis/erweitert.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <utility>

namespace {

// Built on first use, so it is ready even for a caller that runs during static initialisation. The
// reference is the store itself, so a later set shows through references handed out earlier.
std::string& SeparatorStore()
{
    static std::string separator = ".";
    return separator;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only the space counts as blank, a tab does not. A text of blanks alone gives text.size().
std::size_t SkipBlanks(std::string_view text, std::size_t position)
{
    while (position < text.size() && text[position] == ' ')
        ++position;
    return position;
}

std::optional<std::int32_t> ParseHex(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = HexValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so value stays below 2^36 and cannot wrap; leading zeros cost
        // nothing.
        if (value > 0xFFFFFFFFULL)
            return std::nullopt;
    }
    std::uint32_t pattern = static_cast<std::uint32_t>(value);
    // The digits are a 32-bit pattern, so $FFFFFFFF gives -1. Unsigned negation wraps, so -$1 also
    // gives -1 and -$80000000 has a defined result.
    if (negative)
        pattern = 0U - pattern;
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    // One above the largest positive value, so that -2147483648 gets through the loop; without the
    // minus the check after it rejects the same digits.
    constexpr std::int64_t kLimit = 2147483648LL;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > kLimit)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Exponent digits saturate here, far beyond any power that still yields a
// finite non-zero value, yet low enough that subtracting a digit count stays
// in range.
constexpr long long kExponentCap = 1'000'000'000'000LL;
// Fits an int, and lies far above the power from which ScaleByPowerOfTen gives infinity or 0, so
// clamping changes no result.
constexpr long long kPowerCap = 1'000'000;

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    std::size_t position = SkipBlanks(text, 0);
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    // A blank after the sign stays in rest and fails as a digit, as does one at the end. A prefix
    // with nothing behind it fails as empty digits.
    const std::string_view rest = text.substr(position);
    if (rest.starts_with("0x") || rest.starts_with("0X"))
        return ParseHex(rest.substr(2), negative);
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
        return ParseHex(rest.substr(1), negative);
    return ParseDecimal(rest, negative);
}

std::optional<erweitert> ParseReal(std::string_view text, std::string_view decimalSeparator)
{
    std::size_t position = SkipBlanks(text, 0);
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }

    // All digits form one integer; once it leaves the range it stays infinite.
    erweitert mantissa = 0;
    bool inRange = true;
    bool numberSeen = false;
    long long fractionDigits = 0;
    // Used for both sides of the separator: "12.5" gives mantissa 125 and fractionDigits 1.
    const auto takeDigits = [&](bool fraction) {
        for (; position < text.size() && IsDigit(text[position]); ++position) {
            numberSeen = true;
            if (fraction)
                ++fractionDigits;
            // After an overflow the digits are still passed over, but the text is refused below,
            // even if its exponent would bring the value back into range.
            if (inRange) {
                mantissa = ScaleByPowerOfTen(mantissa, 1) + static_cast<erweitert>(text[position] - '0');
                inRange = erw::isfinite(mantissa);
            }
        }
    };
    takeDigits(false);
    // An empty separator would match everywhere, so it is taken to mean that no fraction is
    // allowed.
    if (!decimalSeparator.empty() && text.substr(position).starts_with(decimalSeparator)) {
        // The separator counts as a number by itself, so "." reads as 0.
        numberSeen = true;
        position += decimalSeparator.size();
        takeDigits(true);
    }
    if (!numberSeen)
        return std::nullopt;

    long long exponent = 0;
    if (position < text.size() && (text[position] == 'E' || text[position] == 'e')) {
        ++position;
        bool negativeExponent = false;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            negativeExponent = text[position] == '-';
            ++position;
        }
        // An E without digits leaves the exponent 0. The cap holds before each step, so the
        // multiplication by ten cannot overflow.
        for (; position < text.size() && IsDigit(text[position]); ++position)
            exponent = std::min(exponent * 10 + (text[position] - '0'), kExponentCap);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (SkipBlanks(text, position) != text.size() || !inRange)
        return std::nullopt;

    // "1.5E3" has mantissa 15 and one fraction digit, so the power is 3 - 1 = 2 and the value
    // 1500.
    const long long power = std::clamp(exponent - fractionDigits, -kPowerCap, kPowerCap);
    const erweitert value = ScaleByPowerOfTen(mantissa, static_cast<int>(power));
    // A finite mantissa can still overflow here, as in 1E5000. A value too small for the range
    // becomes 0 and is accepted.
    if (!erw::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

void ReadDecimalSeparator()
{
    std::string separator = ".";
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const char* point = std::localeconv()->decimal_point;
        // Copied at once, because the next setlocale call may overwrite the storage behind
        // localeconv.
        if (point != nullptr && *point != '\0')
            separator = point;
    }
    // Everything else in the program formats and parses with the C rules.
    std::setlocale(LC_NUMERIC, "C");
    SetDecimalSeparator(std::move(separator));
}

const std::string& DecimalSeparator() { return SeparatorStore(); }

void SetDecimalSeparator(std::string separator) { SeparatorStore() = std::move(separator); }

std::int32_t TextToInteger(std::string_view text)
{
    // Fail must not return, since reading an empty optional below it would be undefined.
    const auto value = ParseInteger(text);
    if (!value)
        Fail("'" + std::string(text) + "' ist kein gültiger Integerwert");
    return *value;
}

erweitert TextToReal(std::string_view text)
{
    const auto value = ParseReal(text, DecimalSeparator());
    if (!value)
        Fail("'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
    return *value;
}
