// libFuzzer target: the text conversions and the rendering of what they
// yield, with the run's floating-point traps enabled; a trap is a crash.

#include "textio/umwandlung.h"
#include "textio/zahlformat.h"
#include "basis/erweitert.h"

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool AllDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The default form has 23 characters: a sign place, one digit, the point, 14 decimals, E, the
// exponent's sign and four exponent digits. 1.5 gives " 1.50000000000000E+0000", with the point at
// index 2 and the E at 17.
void CheckDefault(erweitert value)
{
    std::string text;
    AppendReal(text, value);
    Require(text.size() == 23);
    Require(text[0] == (erw::signbit(value) ? '-' : ' '));
    Require(text[2] == '.' && text[17] == 'E' && (text[18] == '+' || text[18] == '-'));
    Require(AllDigits(text.substr(19)));
    // The rendering reads back as a real close to the value.
    const auto back = ParseReal(text, ".");
    Require(back.has_value());
    const erweitert magnitude = erw::fabs(value);
    // For zero and at the far ends of the extended range it is enough that the text reads back;
    // the relative bound holds in between.
    if (magnitude > erweitert(1e-4900L) && magnitude < erweitert(1e4900L))
        Require(erw::fabs(*back - value) <= magnitude * erweitert(1e-14L));
}

void CheckFixed(erweitert value, int width, int decimals)
{
    std::string text;
    AppendFixed(text, value, width, decimals);
    // A width outside 0 to 255 or decimals outside 0 to 216 must act like the nearest limit.
    const std::size_t field = static_cast<std::size_t>(width < 0 ? 0 : (width > 255 ? 255 : width));
    const int kept = decimals < 0 ? 0 : (decimals > 216 ? 216 : decimals);
    Require(text.size() >= field);
    Require(text.back() != ' ');
    if (text.find('E') != std::string::npos) {
        // Exponent form: D significant digits, a sign place, D + 8 characters.
        const std::size_t digits = field < 10 ? 2 : (field > 26 ? 18 : field - 8);
        // A field of 23 leaves 15 digits and is filled exactly. A field of 4 still gets 2 digits
        // and grows to 10 characters, and one of 255 stops at 18 digits and is padded on the left.
        Require(text.size() == (field > digits + 8 ? field : digits + 8));
        Require(text[text.size() - digits - 8] == (erw::signbit(value) ? '-' : ' '));
        return;
    }
    const std::size_t start = text.find_first_not_of(' ');
    // Blanks only fill up to the field, so a number longer than its field has none in front.
    Require(start == 0 || text.size() == field);
    const std::string_view body = std::string_view(text).substr(start);
    // The sign follows the sign bit even where all printed digits are 0: -0.00001 at 4 decimals
    // keeps its minus.
    Require((body.front() == '-') == erw::signbit(value));
    const std::string_view digitsPart = body.front() == '-' ? body.substr(1) : body;
    if (kept == 0) {
        Require(AllDigits(digitsPart));
        return;
    }
    const std::size_t point = digitsPart.find('.');
    Require(point != std::string_view::npos && point > 0);
    Require(digitsPart.size() - point - 1 == static_cast<std::size_t>(kept));
    Require(AllDigits(digitsPart.substr(0, point)) && AllDigits(digitsPart.substr(point + 1)));
    // Below 10^15 the text is the value rounded to the decimals, after 18 digits.
    const erweitert magnitude = erw::fabs(value);
    if (magnitude < erweitert(1e15L)) {
        const auto back = ParseReal(text, ".");
        Require(back.has_value());
        // With 4 decimals the first term is half a unit of the last place, 0.00005. The other two
        // allow for the limited digits and the reading back.
        const erweitert bound = erweitert(0.5L) * ScaleByPowerOfTen(1, -kept) * (1 + erweitert(1e-12L)) + erweitert(2e-17L) + magnitude * erweitert(1e-16L);
        Require(erw::fabs(*back - value) <= bound);
    }
}

void Render(erweitert value, const std::uint8_t* data, std::size_t size)
{
    CheckDefault(value);
    CheckFixed(value, 4, 4);
    CheckFixed(value, 0, 0);
    CheckFixed(value, 23, 15);
    CheckFixed(value, 255, 216);
    // Two input bytes give widths from -20 to 490 and decimals from -20 to 235, past both ends of
    // each limit.
    if (size >= 2)
        CheckFixed(value, 2 * static_cast<int>(data[0]) - 20, static_cast<int>(data[1]) - 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A flag still set from earlier could trap as soon as its trap is enabled, so the flags are
    // cleared first.
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto integer = ParseInteger(text))
        Require(ParseInteger(std::to_string(*integer)) == integer);
    for (const std::string_view separator : {".", ","}) {
        if (const auto real = ParseReal(text, separator)) {
            Require(erw::isfinite(*real));
            Render(*real, data, size);
        }
    }
    // The input's first bytes as a finite double, to reach every exponent.
    if (size >= sizeof(double)) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        // An exponent field of all ones means infinity or NaN, which the checks do not take.
        if (((bits >> 52) & 0x7FF) != 0x7FF) {
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            Render(value, data + sizeof bits, size - sizeof bits);
        }
    }

    fedisableexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    return 0;
}
