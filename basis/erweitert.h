#pragma once
// The extended type of all computing: the x87 80-bit format (sign, 15-bit
// exponent, 64-bit significand with an explicit integer bit).
//
// Where long double is that format, erweitert is long double and the x87
// unit computes. Elsewhere (or with QUARVELIN_SOFT_EXTENDED) it is
// Erweitert80, which does in software what the x87 unit does under the run's
// control word 0x1332:
//  - +, -, ×, / and square root correctly rounded to 64 bits, to nearest with
//    ties to even; denormal results rounded once at their own precision
//    (gradual underflow, no fault);
//  - invalid operation, division by zero and overflow fail at the operation
//    itself with the rule's messages while a FloatingPointRule lives on the
//    thread; without one they give the results of the x87 with those faults
//    masked (the indefinite NaN, infinity);
//  - quiet NaN operands pass through without a fault, the larger significand
//    winning; comparisons never fault;
//  - conversions from 32- and 64-bit integers and from double are exact; to
//    double it rounds once and overflows like the x87 store; to an integer it
//    truncates and is an invalid operation out of range.
// log2 is the one exception: it is good to double precision only, enough for
// the bounds it serves.

#include "basis/fehlschlag.h"

#include <cfloat>
#include <cmath>
#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>
#include <version>

// std::bit_cast where the standard library has it; emscripten's libc++ does
// not, and its compiler's builtin is the same operation.
template <typename Ziel, typename Quelle>
constexpr Ziel BitsAls(const Quelle& x)
{
#ifdef __cpp_lib_bit_cast
    return std::bit_cast<Ziel>(x);
#else
    return __builtin_bit_cast(Ziel, x);
#endif
}

// Whether the software type's three faults fail on this thread. Returns the
// previous setting; FloatingPointRule arms them for its lifetime.
bool ArmSoftFaults(bool armed);

class Erweitert80 {
public:
    constexpr Erweitert80() = default;
    constexpr Erweitert80(double x) { *this = AusDouble(x); }
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    constexpr Erweitert80(T x)
    {
        const bool negativ = x < 0;
        const std::uint64_t betrag =
            negativ ? std::uint64_t{0} - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
        *this = betrag == 0 ? Erweitert80{} : Runden(negativ, -64, static_cast<U128>(betrag) << 64);
    }
    // For literals: rounds once, at compile time, from whatever format long
    // double has on this platform.
    consteval explicit Erweitert80(long double x) { *this = AusLongDouble(x); }

    static constexpr Erweitert80 AusBits(std::uint16_t vorzeichenExponent, std::uint64_t signifikand)
    {
        Erweitert80 e;
        e.se_ = vorzeichenExponent;
        e.sig_ = signifikand;
        return e;
    }
    constexpr std::uint16_t VorzeichenExponent() const { return se_; }
    constexpr std::uint64_t Signifikand() const { return sig_; }

    constexpr bool Vorzeichen() const { return (se_ & 0x8000u) != 0; }
    constexpr bool IstNan() const { return Feld() == kFeldMax && (sig_ << 1) != 0; }
    constexpr bool IstUnendlich() const { return Feld() == kFeldMax && (sig_ << 1) == 0; }
    constexpr bool IstEndlich() const { return Feld() != kFeldMax; }
    constexpr bool IstNull() const { return Feld() == 0 && sig_ == 0; }
    constexpr Erweitert80 Betrag() const { return AusBits(se_ & 0x7FFFu, sig_); }

    constexpr explicit operator double() const
    {
        const std::uint64_t vorzeichen = Vorzeichen() ? std::uint64_t{1} << 63 : 0;
        constexpr std::uint64_t kUnendlich = std::uint64_t{0x7FF} << 52;
        if (IstNan())
            return BitsAls<double>(vorzeichen | kUnendlich | ((sig_ & ~kEins) >> 11) | (std::uint64_t{1} << 51));
        if (IstUnendlich())
            return BitsAls<double>(vorzeichen | kUnendlich);
        if (IstNull())
            return BitsAls<double>(vorzeichen);
        const Zerlegt z = Auspacken(*this);
        if (z.exponent > 1023)
            return static_cast<double>(Fehler(Fehlerart::Ueberlauf, Unendlich(Vorzeichen())));
        // Normal: exponent and 52 bits, 11 bits rounded off; a carry moves on
        // into the exponent. Denormal: more bits go, a carry makes it normal.
        std::uint64_t bits = 0;
        int weg = 11;
        if (z.exponent >= -1022) {
            bits = (static_cast<std::uint64_t>(z.exponent + 1023) << 52) |
                   ((z.signifikand >> 11) & ((std::uint64_t{1} << 52) - 1));
        } else {
            weg = 11 + (-1022 - z.exponent);
            if (weg > 64)
                return BitsAls<double>(vorzeichen);
            bits = weg == 64 ? 0 : z.signifikand >> weg;
        }
        const std::uint64_t rest = weg == 64 ? z.signifikand : z.signifikand & ((std::uint64_t{1} << weg) - 1);
        const std::uint64_t halb = std::uint64_t{1} << (weg - 1);
        if (rest > halb || (rest == halb && (bits & 1) != 0))
            ++bits;
        if ((bits >> 52) == 0x7FF)
            return static_cast<double>(Fehler(Fehlerart::Ueberlauf, Unendlich(Vorzeichen())));
        return BitsAls<double>(vorzeichen | bits);
    }
    template <std::integral T>
    constexpr explicit operator T() const
    {
        return GanzAus<T>(*this, false);
    }

    constexpr Erweitert80 operator-() const { return AusBits(se_ ^ 0x8000u, sig_); }
    friend constexpr Erweitert80 operator+(Erweitert80 a, Erweitert80 b) { return Summe(a, b, false); }
    friend constexpr Erweitert80 operator-(Erweitert80 a, Erweitert80 b) { return Summe(a, b, true); }
    friend constexpr Erweitert80 operator*(Erweitert80 a, Erweitert80 b) { return Produkt(a, b); }
    friend constexpr Erweitert80 operator/(Erweitert80 a, Erweitert80 b) { return Quotient(a, b); }
    constexpr Erweitert80& operator+=(Erweitert80 b) { return *this = *this + b; }
    constexpr Erweitert80& operator-=(Erweitert80 b) { return *this = *this - b; }
    constexpr Erweitert80& operator*=(Erweitert80 b) { return *this = *this * b; }
    constexpr Erweitert80& operator/=(Erweitert80 b) { return *this = *this / b; }

    friend constexpr bool operator==(Erweitert80 a, Erweitert80 b)
    {
        return Vergleich(a, b) == std::partial_ordering::equivalent;
    }
    friend constexpr std::partial_ordering operator<=>(Erweitert80 a, Erweitert80 b) { return Vergleich(a, b); }

    Erweitert80 Wurzel() const;
    // Mantissa in [0.5, 1) and the power of 2, as frexp.
    constexpr Erweitert80 Zerlegen(int& exponent) const;
    constexpr long Gerundet() const { return GanzAus<long>(*this, true); }
    double Log2() const;

    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kFeldMax = 0x7FFF;
    static constexpr std::uint64_t kEins = std::uint64_t{1} << 63;

private:
    using U128 = unsigned __int128;
    enum class Fehlerart { Ungueltig, DurchNull, Ueberlauf };

    struct Zerlegt {
        bool negativ;
        int exponent;  // of the leading bit
        std::uint64_t signifikand;  // leading bit at 63
    };

    constexpr int Feld() const { return se_ & 0x7FFF; }

    // WebAssembly has no 128-bit shift by a variable count and no 64×64→128
    // multiply: each is a library call there, through memory. In 64-bit
    // halves they stay in registers; elsewhere the plain operators are best.
    static constexpr U128 Links(U128 m, int s)  // 0 <= s < 128
    {
#ifdef __wasm__
        const auto unten = static_cast<std::uint64_t>(m);
        const auto oben = static_cast<std::uint64_t>(m >> 64);
        if (s == 0)
            return m;
        if (s >= 64)
            return static_cast<U128>(unten << (s - 64)) << 64;
        return (static_cast<U128>((oben << s) | (unten >> (64 - s))) << 64) | (unten << s);
#else
        return m << s;
#endif
    }
    static constexpr U128 Rechts(U128 m, int s)  // 0 <= s < 128
    {
#ifdef __wasm__
        const auto unten = static_cast<std::uint64_t>(m);
        const auto oben = static_cast<std::uint64_t>(m >> 64);
        if (s == 0)
            return m;
        if (s >= 64)
            return oben >> (s - 64);
        return (static_cast<U128>(oben >> s) << 64) | (unten >> s) | (oben << (64 - s));
#else
        return m >> s;
#endif
    }
    static constexpr U128 Mal(std::uint64_t a, std::uint64_t b)
    {
#ifdef __wasm__
        constexpr std::uint64_t kHalb = 0xFFFF'FFFFu;
        const std::uint64_t p00 = (a & kHalb) * (b & kHalb);
        const std::uint64_t p01 = (a & kHalb) * (b >> 32);
        const std::uint64_t p10 = (a >> 32) * (b & kHalb);
        const std::uint64_t p11 = (a >> 32) * (b >> 32);
        const std::uint64_t mitte = (p00 >> 32) + (p01 & kHalb) + (p10 & kHalb);
        const std::uint64_t oben = p11 + (p01 >> 32) + (p10 >> 32) + (mitte >> 32);
        return (static_cast<U128>(oben) << 64) | ((mitte << 32) | (p00 & kHalb));
#else
        return static_cast<U128>(a) * b;
#endif
    }

    // Finite and not zero: denormals come back normalised.
    static constexpr Zerlegt Auspacken(Erweitert80 x)
    {
        Zerlegt z{x.Vorzeichen(), x.Feld() - kBias, x.sig_};
        if (x.Feld() == 0) {
            const int schub = std::countl_zero(z.signifikand);
            z.signifikand <<= schub;
            z.exponent = 1 - kBias - schub;
        }
        return z;
    }

    // Fails when the faults are armed on this thread; otherwise the caller
    // goes on with the masked result.
    static void Melden(Fehlerart art);
    static constexpr Erweitert80 Fehler(Fehlerart art, Erweitert80 maskiert)
    {
        // Constants are formed before any rule exists, so masked.
        if (!std::is_constant_evaluated())
            Melden(art);
        return maskiert;
    }
    static constexpr Erweitert80 Unbestimmt() { return AusBits(0xFFFF, 0xC000'0000'0000'0000u); }
    static constexpr Erweitert80 Unendlich(bool negativ)
    {
        return AusBits(static_cast<std::uint16_t>(negativ ? 0xFFFF : 0x7FFF), kEins);
    }

    static constexpr Erweitert80 NanAus(Erweitert80 a, Erweitert80 b)
    {
        const Erweitert80 qa = AusBits(a.se_, a.sig_ | (kEins >> 1));
        const Erweitert80 qb = AusBits(b.se_, b.sig_ | (kEins >> 1));
        if (!a.IstNan())
            return qb;
        if (!b.IstNan())
            return qa;
        if (qa.sig_ != qb.sig_)
            return qa.sig_ > qb.sig_ ? qa : qb;
        return qa.Vorzeichen() ? qb : qa;
    }

    // m · 2^e (m not 0) rounded to the format: to nearest, ties to even,
    // denormal below 2^-16382, overflow at 2^16384. Bit 0 of m may stand for
    // nonzero bits further down; it lies far below every rounding point.
    static constexpr Erweitert80 Runden(bool negativ, int e, U128 m)
    {
        const auto hoch = static_cast<std::uint64_t>(m >> 64);
        const int schub = hoch != 0 ? std::countl_zero(hoch) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
        m = Links(m, schub);
        e -= schub;
        int feld = e + 127 + kBias;
        int weg = 64;
        if (feld < 1) {
            weg += 1 - feld;
            feld = 0;
        }
        std::uint64_t sig = 0;
        bool aufrunden = false;
        // A normal result keeps the upper half; wasm compares the halves
        // faster than 128-bit masks, elsewhere the general way is as fast.
#ifdef __wasm__
        const bool normal = weg == 64;
#else
        constexpr bool normal = false;
#endif
        if (normal) {
            sig = static_cast<std::uint64_t>(m >> 64);
            const auto rest = static_cast<std::uint64_t>(m);
            aufrunden = rest > kEins || (rest == kEins && (sig & 1) != 0);
        } else if (weg < 128) {
            sig = static_cast<std::uint64_t>(Rechts(m, weg));
            const U128 rest = m & (Links(1, weg) - 1);
            const U128 halb = Links(1, weg - 1);
            aufrunden = rest > halb || (rest == halb && (sig & 1) != 0);
        } else if (weg == 128) {
            aufrunden = m > (U128{1} << 127);
        }
        if (aufrunden) {
            ++sig;
            if (sig == 0) {
                sig = kEins;
                ++feld;
            } else if (feld == 0 && (sig & kEins) != 0) {
                feld = 1;
            }
        }
        if (feld >= kFeldMax)
            return Fehler(Fehlerart::Ueberlauf, Unendlich(negativ));
        return AusBits(static_cast<std::uint16_t>((negativ ? 0x8000 : 0) | feld), sig);
    }

    static constexpr Erweitert80 Summe(Erweitert80 a, Erweitert80 b, bool minus)
    {
        if (a.IstNan() || b.IstNan())
            return NanAus(a, b);
        if (minus)
            b = -b;
        if (a.IstUnendlich() || b.IstUnendlich()) {
            if (a.IstUnendlich() && b.IstUnendlich() && a.Vorzeichen() != b.Vorzeichen())
                return Fehler(Fehlerart::Ungueltig, Unbestimmt());
            return a.IstUnendlich() ? a : b;
        }
        if (a.IstNull() || b.IstNull()) {
            if (!b.IstNull())
                return b;
            if (!a.IstNull())
                return a;
            return a.Vorzeichen() && b.Vorzeichen() ? a : Erweitert80{};
        }
        Zerlegt x = Auspacken(a);
        Zerlegt y = Auspacken(b);
        if (y.exponent > x.exponent || (y.exponent == x.exponent && y.signifikand > x.signifikand)) {
            const Zerlegt t = x;
            x = y;
            y = t;
        }
        const U128 mx = static_cast<U128>(x.signifikand) << 63;
        U128 my = static_cast<U128>(y.signifikand) << 63;
        const int abstand = x.exponent - y.exponent;
        if (abstand >= 128) {
            my = 1;
        } else if (abstand > 0) {
            const bool verloren = (my & (Links(1, abstand) - 1)) != 0;
            my = Rechts(my, abstand) | (verloren ? 1 : 0);
        }
        if (x.negativ == y.negativ)
            return Runden(x.negativ, x.exponent - 126, mx + my);
        const U128 d = mx - my;
        if (d == 0)
            return Erweitert80{};
        return Runden(x.negativ, x.exponent - 126, d);
    }

    static constexpr Erweitert80 Produkt(Erweitert80 a, Erweitert80 b)
    {
        if (a.IstNan() || b.IstNan())
            return NanAus(a, b);
        const bool negativ = a.Vorzeichen() != b.Vorzeichen();
        if (a.IstUnendlich() || b.IstUnendlich()) {
            if (a.IstNull() || b.IstNull())
                return Fehler(Fehlerart::Ungueltig, Unbestimmt());
            return Unendlich(negativ);
        }
        if (a.IstNull() || b.IstNull())
            return AusBits(negativ ? 0x8000 : 0, 0);
        const Zerlegt x = Auspacken(a);
        const Zerlegt y = Auspacken(b);
        return Runden(negativ, x.exponent + y.exponent - 126, Mal(x.signifikand, y.signifikand));
    }

    static constexpr Erweitert80 Quotient(Erweitert80 a, Erweitert80 b)
    {
        if (a.IstNan() || b.IstNan())
            return NanAus(a, b);
        const bool negativ = a.Vorzeichen() != b.Vorzeichen();
        if (a.IstUnendlich()) {
            if (b.IstUnendlich())
                return Fehler(Fehlerart::Ungueltig, Unbestimmt());
            return Unendlich(negativ);
        }
        if (b.IstNull()) {
            if (a.IstNull())
                return Fehler(Fehlerart::Ungueltig, Unbestimmt());
            return Fehler(Fehlerart::DurchNull, Unendlich(negativ));
        }
        if (a.IstNull() || b.IstUnendlich())
            return AusBits(negativ ? 0x8000 : 0, 0);
        const Zerlegt x = Auspacken(a);
        const Zerlegt y = Auspacken(b);
        // Two steps of long division give 126 or 127 quotient bits.
        const U128 zaehler = static_cast<U128>(x.signifikand) << 64;
        const U128 q1 = zaehler / y.signifikand;
        const U128 r1 = zaehler % y.signifikand;
        const U128 q2 = (r1 << 64) / y.signifikand;
        const U128 r2 = (r1 << 64) % y.signifikand;
        U128 m = (q1 << 62) | (q2 >> 2);
        if ((q2 & 3) != 0 || r2 != 0)
            m |= 1;
        return Runden(negativ, x.exponent - y.exponent - 126, m);
    }

    static constexpr std::partial_ordering Vergleich(Erweitert80 a, Erweitert80 b)
    {
        if (a.IstNan() || b.IstNan())
            return std::partial_ordering::unordered;
        if (a.IstNull() && b.IstNull())
            return std::partial_ordering::equivalent;
        if (a.Vorzeichen() != b.Vorzeichen())
            return a.Vorzeichen() ? std::partial_ordering::less : std::partial_ordering::greater;
        const auto betrag = [](Erweitert80 x) { return (static_cast<U128>(x.Feld()) << 64) | x.sig_; };
        const U128 ba = betrag(a);
        const U128 bb = betrag(b);
        if (ba == bb)
            return std::partial_ordering::equivalent;
        return (ba < bb) != a.Vorzeichen() ? std::partial_ordering::less : std::partial_ordering::greater;
    }

    static constexpr Erweitert80 AusDouble(double x)
    {
        const auto bits = BitsAls<std::uint64_t>(x);
        const bool negativ = (bits >> 63) != 0;
        const int feld = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t mantisse = bits & ((std::uint64_t{1} << 52) - 1);
        const std::uint16_t vorzeichen = negativ ? 0x8000 : 0;
        if (feld == 0x7FF) {
            const Erweitert80 x87 = AusBits(vorzeichen | kFeldMax, kEins | (mantisse << 11));
            // A signalling NaN is quieted, and loading it is an invalid operation.
            if (x87.IstNan() && (x87.sig_ & (kEins >> 1)) == 0)
                return Fehler(Fehlerart::Ungueltig, AusBits(x87.se_, x87.sig_ | (kEins >> 1)));
            return x87;
        }
        if (feld == 0)
            return mantisse == 0 ? AusBits(vorzeichen, 0) : Runden(negativ, -1074 - 64, static_cast<U128>(mantisse) << 64);
        return AusBits(static_cast<std::uint16_t>(vorzeichen | (feld - 1023 + kBias)), kEins | (mantisse << 11));
    }

    // Only exact steps of the platform's own long double: scaling by powers
    // of 2, taking off the leading bit.
    static constexpr Erweitert80 AusLongDouble(long double x)
    {
        if (x != x)
            return Unbestimmt();
        const bool negativ = __builtin_copysignl(1.0L, x) < 0;  // also for -0
        if (negativ)
            x = -x;
        if (x == 0)
            return AusBits(negativ ? 0x8000 : 0, 0);
        if (x > LDBL_MAX)
            return Unendlich(negativ);
        int e = 0;
        while (x >= 0x1p64L) {
            x *= 0x1p-64L;
            e += 64;
        }
        while (x >= 2) {
            x *= 0.5L;
            ++e;
        }
        while (x < 0x1p-64L) {
            x *= 0x1p64L;
            e -= 64;
        }
        while (x < 1) {
            x *= 2;
            --e;
        }
        std::uint64_t oben = 0;
        for (int i = 0; i < 64; ++i) {
            const bool bit = x >= 1;
            oben = (oben << 1) | (bit ? 1 : 0);
            if (bit)
                x -= 1;
            x *= 2;
        }
        U128 m = static_cast<U128>(oben) << 64;
        if (x >= 1) {
            m |= U128{1} << 63;
            x -= 1;
        }
        if (x != 0)
            m |= 1;
        return Runden(negativ, e - 127, m);
    }

    template <std::integral T>
    static constexpr T GanzAus(Erweitert80 x, bool zumNaechsten)
    {
        const T unbestimmt = std::numeric_limits<T>::min();
        const auto Ungueltig = [](T wert) {
            Fehler(Fehlerart::Ungueltig, Unbestimmt());
            return wert;
        };
        if (!x.IstEndlich())
            return Ungueltig(unbestimmt);
        if (x.IstNull())
            return 0;
        const Zerlegt z = Auspacken(x);
        if (z.exponent >= 64)
            return Ungueltig(unbestimmt);
        // The whole part, and the fraction as 64 bits below it.
        std::uint64_t ganz = 0;
        std::uint64_t bruch = 0;
        if (z.exponent >= 0) {
            ganz = z.signifikand >> (63 - z.exponent);
            bruch = z.exponent == 63 ? 0 : z.signifikand << (z.exponent + 1);
        } else if (z.exponent >= -64) {
            bruch = z.signifikand >> (-z.exponent - 1);
        } else {
            bruch = 1;
        }
        if (zumNaechsten && (bruch > kEins || (bruch == kEins && (ganz & 1) != 0))) {
            ++ganz;
            if (ganz == 0)
                return Ungueltig(unbestimmt);
        }
        const U128 grenze = z.negativ ? static_cast<U128>(0) - static_cast<U128>(std::numeric_limits<T>::min())
                                      : static_cast<U128>(std::numeric_limits<T>::max());
        if (ganz > grenze)
            return Ungueltig(unbestimmt);
        return z.negativ ? static_cast<T>(std::uint64_t{0} - ganz) : static_cast<T>(ganz);
    }

    std::uint64_t sig_ = 0;
    std::uint16_t se_ = 0;
};

constexpr Erweitert80 Erweitert80::Zerlegen(int& exponent) const
{
    exponent = 0;
    if (!IstEndlich() || IstNull())
        return *this;
    const Zerlegt z = Auspacken(*this);
    exponent = z.exponent + 1;
    return AusBits(static_cast<std::uint16_t>((Vorzeichen() ? 0x8000 : 0) | (kBias - 1)), z.signifikand);
}

std::ostream& operator<<(std::ostream& out, Erweitert80 x);

template <>
struct std::numeric_limits<Erweitert80> {
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr float_round_style round_style = round_to_nearest;
    static constexpr Erweitert80 min() { return Erweitert80::AusBits(1, Erweitert80::kEins); }
    static constexpr Erweitert80 max() { return Erweitert80::AusBits(0x7FFE, ~std::uint64_t{0}); }
    static constexpr Erweitert80 lowest() { return -max(); }
    static constexpr Erweitert80 epsilon() { return Erweitert80::AusBits(Erweitert80::kBias - 63, Erweitert80::kEins); }
    static constexpr Erweitert80 infinity() { return Erweitert80::AusBits(0x7FFF, Erweitert80::kEins); }
    static constexpr Erweitert80 quiet_NaN() { return Erweitert80::AusBits(0x7FFF, 0xC000'0000'0000'0000u); }
    static constexpr Erweitert80 denorm_min() { return Erweitert80::AusBits(0, 1); }
};

#if !defined(QUARVELIN_SOFT_EXTENDED) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define QUARVELIN_HARDWARE_EXTENDED 1
using erweitert = long double;
#else
using erweitert = Erweitert80;
#endif

// The functions of <cmath> the computing calls, for erweitert and double.
namespace erw {

inline double fabs(double x) { return std::fabs(x); }
inline double sqrt(double x) { return std::sqrt(x); }
inline bool signbit(double x) { return std::signbit(x); }
inline bool isnan(double x) { return std::isnan(x); }
inline bool isinf(double x) { return std::isinf(x); }
inline bool isfinite(double x) { return std::isfinite(x); }

#ifdef QUARVELIN_HARDWARE_EXTENDED
inline long double fabs(long double x) { return std::fabs(x); }
inline long double sqrt(long double x) { return std::sqrt(x); }
inline bool signbit(long double x) { return std::signbit(x); }
inline bool isnan(long double x) { return std::isnan(x); }
inline bool isinf(long double x) { return std::isinf(x); }
inline bool isfinite(long double x) { return std::isfinite(x); }
inline long double frexp(long double x, int* e) { return std::frexp(x, e); }
inline long lrint(long double x) { return std::lrint(x); }
inline long double log2(long double x) { return std::log2(x); }
#else
constexpr Erweitert80 fabs(Erweitert80 x) { return x.Betrag(); }
inline Erweitert80 sqrt(Erweitert80 x) { return x.Wurzel(); }
constexpr bool signbit(Erweitert80 x) { return x.Vorzeichen(); }
constexpr bool isnan(Erweitert80 x) { return x.IstNan(); }
constexpr bool isinf(Erweitert80 x) { return x.IstUnendlich(); }
constexpr bool isfinite(Erweitert80 x) { return x.IstEndlich(); }
constexpr Erweitert80 frexp(Erweitert80 x, int* e) { return x.Zerlegen(*e); }
constexpr long lrint(Erweitert80 x) { return x.Gerundet(); }
inline Erweitert80 log2(Erweitert80 x) { return x.Log2(); }
#endif

}  // namespace erw
