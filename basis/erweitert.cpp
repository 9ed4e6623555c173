#include "basis/erweitert.h"

#include <cmath>
#include <ios>
#include <ostream>

namespace {

thread_local bool scharf = false;

}  // namespace

bool ArmSoftFaults(bool armed)
{
    const bool vorher = scharf;
    scharf = armed;
    return vorher;
}

void Erweitert80::Melden(Fehlerart art)
{
    if (!scharf)
        return;
    switch (art) {
    case Fehlerart::Ungueltig:
        FailInvalidOperation();
    case Fehlerart::DurchNull:
        FailDivisionByZero();
    case Fehlerart::Ueberlauf:
        FailOverflow();
    }
}

Erweitert80 Erweitert80::Wurzel() const
{
    if (IstNan())
        return NanAus(*this, *this);
    if (IstNull())
        return *this;
    if (Vorzeichen())
        return Fehler(Fehlerart::Ungueltig, Unbestimmt());
    if (IstUnendlich())
        return *this;
    const Zerlegt z = Auspacken(*this);
    // x = n · 2^t with t even and n in [2^126, 2^128): the root of n has 64 bits.
    const int schub = ((z.exponent - 63 - 63) & 1) == 0 ? 63 : 64;
    const U128 n = static_cast<U128>(z.signifikand) << schub;
    const int t = z.exponent - 63 - schub;
    // A double estimate, one Newton step, then exact correction.
    U128 r = static_cast<U128>(std::sqrt(static_cast<double>(n)));
    r = (r + n / r) / 2;
    constexpr U128 kGroesste = ~std::uint64_t{0};
    if (r > kGroesste)
        r = kGroesste;
    while (r * r > n)
        --r;
    while (r < kGroesste && (r + 1) * (r + 1) <= n)
        ++r;
    // No root of an integer lies halfway: round up when n - r² exceeds r.
    int exponent = 63 + t / 2;
    if (n - r * r > r)
        ++r;
    if ((r >> 64) != 0) {
        r >>= 1;
        ++exponent;
    }
    return AusBits(static_cast<std::uint16_t>(exponent + kBias), static_cast<std::uint64_t>(r));
}

double Erweitert80::Log2() const
{
    if (IstNull())
        return static_cast<double>(Fehler(Fehlerart::DurchNull, Unendlich(true)));
    if (Vorzeichen() || IstNan())
        return static_cast<double>(Fehler(Fehlerart::Ungueltig, Unbestimmt()));
    if (IstUnendlich())
        return HUGE_VAL;
    const Zerlegt z = Auspacken(*this);
    return z.exponent + std::log2(static_cast<double>(z.signifikand) * 0x1p-63);
}

std::ostream& operator<<(std::ostream& out, Erweitert80 x)
{
    // The bits as the x87 holds them: sign and exponent, then the significand.
    const std::ios_base::fmtflags flags = out.flags();
    out << std::hex << "0x" << x.VorzeichenExponent() << ':' << x.Signifikand();
    out.flags(flags);
    return out;
}
