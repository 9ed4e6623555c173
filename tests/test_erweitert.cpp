// The software extended type against the x87 unit: random operands drawn
// where rounding is hard, every result compared bit for bit and every fault
// by its message.
//
// The number of pairs per operation is QUARVELIN_ERWEITERT_PAARE (default
// 200000); the long run is
//   QUARVELIN_ERWEITERT_PAARE=100000000 build/tests/test_erweitert --gtest_filter='Erweitert80.*'

#include "basis/erweitert.h"
#include "textio/fehler.h"
#include "basis/gleitkomma.h"

#include "testhilfe.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

// A 64-bit significand with this exponent range marks the x87 format. Where long double is a plain
// double or a 128-bit type, the comparing tests skip, while the two tests at the end run anyway.
constexpr bool kX87 = LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384;

std::uint64_t Paare()
{
    // Text that holds no number reads as 0 pairs. The tests that demand at least one fault then
    // fail, so a mistyped value does not look like a pass.
    const char* text = std::getenv("QUARVELIN_ERWEITERT_PAARE");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : 200000;
}

// The ten bytes of an x87 value, and back.
Erweitert80 AusHardware(long double x)
{
    std::uint64_t sig = 0;
    std::uint16_t se = 0;
    // The significand lies in the low eight bytes, and sign and exponent in the next two. The rest
    // of a long double is padding with no defined content, so it is left out.
    std::memcpy(&sig, &x, 8);
    std::memcpy(&se, reinterpret_cast<const char*>(&x) + 8, 2);
    return Erweitert80::AusBits(se, sig);
}

long double AlsHardware(Erweitert80 x)
{
    long double h = 0;
    const std::uint64_t sig = x.Signifikand();
    const std::uint16_t se = x.VorzeichenExponent();
    std::memcpy(&h, &sig, 8);
    std::memcpy(reinterpret_cast<char*>(&h) + 8, &se, 2);
    return h;
}

// Operands drawn so that the hard cases are frequent.
class Ziehung {
public:
    // The seed fixes the sequence, so a reported pair comes up again on a rerun with the same
    // standard library. Another library may draw differently, because the standard does not lay
    // down the algorithm of uniform_int_distribution.
    explicit Ziehung(std::uint64_t seed) : zufall_(seed) {}

    Erweitert80 Operand()
    {
        // Kinds 0 to 9 are the special ranges; 10 to 17 fall to the default, so 8 of 18 operands
        // have moderate exponents.
        const auto art = Zahl(0, 17);
        switch (art) {
        case 0:  // near overflow
            // 0x7FFE is the largest exponent field of a finite value; 0x7FFF stands for infinity
            // and NaN.
            return Gebaut(static_cast<int>(Zahl(0x7FF0, 0x7FFE)), Signifikand());
        case 1:  // denormal and near the smallest normal
            // The right shift yields denormals with few significant bits. It matters for field 0
            // in particular, because Gebaut sets the top bit again for the fields 1 to 3.
            return Gebaut(static_cast<int>(Zahl(0, 3)), Zahl(0, 1) != 0 ? Signifikand() : Signifikand() >> Zahl(1, 63));
        case 2:  // tiny: products and quotients fall below the normals
            return Gebaut(static_cast<int>(Zahl(1, 200)), Signifikand());
        case 3:  // huge
            return Gebaut(static_cast<int>(Zahl(0x7F00, 0x7FFE)), Signifikand());
        case 4: {  // integers near 2^53 and 2^64
            const int potenz = Zahl(0, 1) != 0 ? 53 : 63;
            const std::uint64_t basis = std::uint64_t{1} << potenz;
            // For 53 the values run from 2^53 - 32 to 2^53 + 32. For 63 the second term adds 2^63
            // - 32, which gives 2^64 - 64 plus the draw; a draw of 64 wraps around to 0.
            const std::uint64_t wert = basis + Zahl(0, 64) - 32 + (potenz == 63 ? basis - 32 : 0);
            return Vorzeichen(Erweitert80(wert));
        }
        case 5:  // short significands: exact results and exact halfway points
            // The mask keeps the top 1 to 40 bits and clears the others. With 1 bit left, the
            // operand is a power of two.
            return Gebaut(static_cast<int>(Zahl(16383 - 70, 16383 + 70)), Signifikand() & ~(~std::uint64_t{0} >> Zahl(1, 40)));
        case 6:  // the last bits all ones or all zeros
            return Gebaut(static_cast<int>(Zahl(16383 - 5, 16383 + 5)),
                          Zahl(0, 1) != 0 ? ~std::uint64_t{0} - Zahl(0, 3) : Erweitert80::kEins + Zahl(0, 3));
        case 7:  // special values
            switch (Zahl(0, 4)) {
            case 0:
                return Vorzeichen(Erweitert80{});
            case 1:
                return Vorzeichen(std::numeric_limits<Erweitert80>::infinity());
            case 2:
                // With the two top bits set this is a quiet NaN, and the low bits vary its
                // payload, which the comparison checks too.
                return Gebaut(0x7FFF, Erweitert80::kEins | (Erweitert80::kEins >> 1) | Zahl(0, 1000));
            case 3:
                return Vorzeichen(Erweitert80(static_cast<std::int32_t>(Zahl(0, 20))));
            default:
                return Vorzeichen(Skaliert(Erweitert80(1), static_cast<int>(Zahl(0, 200)) - 100));
            }
        case 8:  // the ends of the double range: denormal doubles, the overflow midpoint
            // The smallest denormal double is 2^-1074 and the smallest normal one 2^-1022, so the
            // lower range reaches from values too small for a double up into the normal ones.
            return Gebaut(static_cast<int>(Zahl(0, 1) != 0 ? Zahl(16383 - 1080, 16383 - 1015) : Zahl(16383 + 1020, 16383 + 1024)),
                          Signifikand());
        case 9:  // around the midpoint 2^1024 - 2^970 between the largest double and 2^1024
            // The top 53 bits are all ones and the low 11 are drawn. A draw of 0x400 is the
            // midpoint itself; rounding to nearest even carries it up to 2^1024, an overflow,
            // while 0x3FF still gives the largest double.
            return Gebaut(16383 + 1023, 0xFFFF'FFFF'FFFF'F800u + Zahl(0, 0x7FF));
        default:  // moderate exponents, where cancellation and ties are met
            return Gebaut(static_cast<int>(Zahl(16383 - 80, 16383 + 80)), Signifikand());
        }
    }

    // A second operand near the first: cancellation, ties at 64 bits distance.
    Erweitert80 Nachbar(Erweitert80 a)
    {
        // Two times in three the second operand is independent. Infinities, NaN and zero have no
        // useful neighbour and get an independent one as well.
        if (Zahl(0, 2) != 0 || !a.IstEndlich() || a.IstNull())
            return Operand();
        const int feld = a.VorzeichenExponent() & 0x7FFF;
        // The distance goes past 64, so the smaller operand can also lie wholly below the last bit
        // of the larger one. The lone top bit at distance 64 is exactly half a unit in the last
        // place of a, a tie.
        const int abstand = static_cast<int>(Zahl(0, 70));
        // The XOR changes only the low eight bits. At equal exponents nearly everything cancels in
        // a subtraction, or in an addition when the signs differ.
        const std::uint64_t sig = Zahl(0, 1) != 0 ? a.Signifikand() ^ Zahl(0, 255) : Erweitert80::kEins;
        return Gebaut(std::max(feld - abstand, 1), sig | Erweitert80::kEins);
    }

    double Double()
    {
        switch (Zahl(0, 3)) {
        case 0:
            return std::bit_cast<double>(Zahl(0, ~std::uint64_t{0}));
        case 1:
            // The upper bound also lets in exponent field 1, so the step from the denormals to the
            // smallest normal doubles is covered.
            return std::bit_cast<double>(Zahl(0, (std::uint64_t{1} << 53) - 1));  // denormals
        default:
            // Clears the top exponent bit, which leaves a field of at most 0x3FF: finite values
            // below 2 in magnitude, with no infinity or NaN.
            return std::bit_cast<double>(Zahl(0, ~std::uint64_t{0}) & ~(std::uint64_t{0x400} << 52));
        }
    }

    // Both ends are included.
    std::uint64_t Zahl(std::uint64_t von, std::uint64_t bis)
    {
        return std::uniform_int_distribution<std::uint64_t>(von, bis)(zufall_);
    }

private:
    std::uint64_t Signifikand() { return Zahl(0, ~std::uint64_t{0}) | Erweitert80::kEins; }

    Erweitert80 Gebaut(int feld, std::uint64_t sig)
    {
        // Keeps to the regular x87 encodings: the top significand bit is clear for field 0 and set
        // for the others. The unit treats a nonzero field without that bit as an invalid operand,
        // which would drown the cases meant here.
        if (feld == 0)
            sig &= ~Erweitert80::kEins;
        else
            sig |= Erweitert80::kEins;
        return Vorzeichen(Erweitert80::AusBits(static_cast<std::uint16_t>(feld), sig));
    }

    Erweitert80 Vorzeichen(Erweitert80 x) { return Zahl(0, 1) != 0 ? -x : x; }

    std::mt19937_64 zufall_;
};

// The message the rule gives for the hardware's fault flags, "" for none.
std::string FaultOf(int flags)
{
    // Invalid comes first when several flags are set. Underflow and inexact have no message and
    // count as no fault.
    if ((flags & FE_INVALID) != 0)
        return "Ungültige Gleitkommaoperation";
    if ((flags & FE_DIVBYZERO) != 0)
        return "Gleitkommadivision durch Null";
    if ((flags & FE_OVERFLOW) != 0)
        return "Gleitkommaüberlauf";
    return "";
}

template <typename Ergebnis>
std::string Armed(const std::function<Ergebnis()>& op)
{
    // ArmSoftFaults returns the earlier state, which is put back after the catch, so the unarmed
    // call for the next pair again yields its masked result. The result of op is dropped here;
    // only the message counts.
    const bool vorher = ArmSoftFaults(true);
    std::string message;
    try {
        (void)op();
    } catch (const Failure& f) {
        message = f.what();
    }
    ArmSoftFaults(vorher);
    return message;
}

// The bits are compared as text, so +0 and -0 differ and a NaN equals itself when its payload
// matches. A comparison with == would get both wrong.
std::string Darstellung(Erweitert80 x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.VorzeichenExponent(),
                  static_cast<unsigned long long>(x.Signifikand()));
    return text;
}
// Goes through the same ten bytes as the software value, so both sides print in one form and the
// padding stays out.
std::string Darstellung(long double x) { return Darstellung(AusHardware(x)); }
std::string Darstellung(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
    return text;
}
// Lets integer results of the two sides be compared by value even if their types differ.
template <std::integral T>
std::string Darstellung(T x)
{
    return std::to_string(x);
}

// One operation on many drawn operands: the masked result bit for bit, the
// fault by its message. Returns the number of faults met.
template <typename Soft, typename Hard, typename Ziehen>
std::uint64_t Vergleiche(const char* name, std::uint64_t seed, Ziehen ziehen, Soft soft, Hard hard)
{
    Ziehung z(seed);
    std::uint64_t fehler = 0;
    std::uint64_t abweichungen = 0;
    const std::uint64_t n = Paare();
    for (std::uint64_t i = 0; i < n; ++i) {
        // Drawn once and then used for the hardware, the masked software call and the armed one,
        // so all three see the same operands.
        const auto operanden = ziehen(z);
        // The flags are sticky: without clearing them, a fault from an earlier pair would count
        // against this one.
        std::feclearexcept(FE_ALL_EXCEPT);
        const auto h = hard(operanden);
        // Read before the software runs, so that nothing it does can add to the hardware's flags.
        const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
        const auto s = soft(operanden);
        const std::string erwartet = FaultOf(flags);
        const std::string armiert = Armed<decltype(s)>([&] { return soft(operanden); });
        fehler += erwartet.empty() ? 0 : 1;
        // The counter rises only on a difference, and the first five are reported in detail. The
        // check after the loop still catches the total.
        if ((armiert != erwartet || Darstellung(s) != Darstellung(h)) && ++abweichungen <= 5)
            ADD_FAILURE() << name << " pair " << i << ": soft " << Darstellung(s) << " '" << armiert << "', x87 "
                          << Darstellung(h) << " '" << erwartet << "'";
    }
    EXPECT_EQ(abweichungen, 0u) << name;
    std::printf("%s: %llu pairs, %llu faults, %llu differences\n", name, static_cast<unsigned long long>(n),
                static_cast<unsigned long long>(fehler), static_cast<unsigned long long>(abweichungen));
    return fehler;
}

struct Paar {
    Erweitert80 a;
    Erweitert80 b;
};

Paar ZweiOperanden(Ziehung& z)
{
    const Erweitert80 a = z.Operand();
    // The second operand is built from the first, so a has to be drawn before it.
    return {a, z.Nachbar(a)};
}

TEST(Erweitert80, ArithmeticMatchesTheX87)
{
    if (!kX87)
        GTEST_SKIP() << "long double is not the x87 format here";
    const auto hart = [](auto op) {
        return [op](const Paar& p) {
            // The volatile variables make the operation run at run time, between the clearing and
            // the reading of the flags. A result folded by the compiler would leave no flags, and
            // an unused one could be dropped.
            volatile long double a = AlsHardware(p.a);
            volatile long double b = AlsHardware(p.b);
            volatile long double r = op(static_cast<long double>(a), static_cast<long double>(b));
            return static_cast<long double>(r);
        };
    };
    // Generic lambdas, so one text of the operation serves both Erweitert80 and long double.
    const auto plus = [](auto a, auto b) { return a + b; };
    const auto minus = [](auto a, auto b) { return a - b; };
    const auto mal = [](auto a, auto b) { return a * b; };
    const auto durch = [](auto a, auto b) { return a / b; };
    const auto weich = [](auto op) { return [op](const Paar& p) { return op(p.a, p.b); }; };
    // Asking for at least one fault shows that the draw reached operands where the messages are
    // put to the test.
    EXPECT_GT(Vergleiche("+", 1, ZweiOperanden, weich(plus), hart(plus)), 0u);
    EXPECT_GT(Vergleiche("-", 2, ZweiOperanden, weich(minus), hart(minus)), 0u);
    EXPECT_GT(Vergleiche("*", 3, ZweiOperanden, weich(mal), hart(mal)), 0u);
    EXPECT_GT(Vergleiche("/", 4, ZweiOperanden, weich(durch), hart(durch)), 0u);
}

TEST(Erweitert80, SquareRootAndComparisonsMatchTheX87)
{
    if (!kX87)
        GTEST_SKIP() << "long double is not the x87 format here";
    const auto einer = [](Ziehung& z) { return z.Operand(); };
    // Negative operands supply the invalid operations here.
    EXPECT_GT(Vergleiche(
                  "sqrt", 5, einer, [](Erweitert80 a) { return a.Wurzel(); },
                  [](Erweitert80 a) {
                      volatile long double x = AlsHardware(a);
                      volatile long double r = std::sqrt(static_cast<long double>(x));
                      return static_cast<long double>(r);
                  }),
              0u);
    // Packs the six relations into bits 0 to 5, so one number compares them all. a < b gives 1 + 2
    // + 32 = 35, equality 2 + 4 + 16 = 22, and a NaN 32, since only != holds.
    const auto ordnung = [](auto a, auto b) {
        return static_cast<std::uint64_t>((a < b) | (a <= b) << 1 | (a == b) << 2 | (a > b) << 3 | (a >= b) << 4 |
                                          (a != b) << 5);
    };
    // With the flags cleared in the hardware part, the software comparison must raise no fault
    // even for NaN, so no minimum of faults is asked for.
    Vergleiche(
        "compare", 6, ZweiOperanden, [&](const Paar& p) { return ordnung(p.a, p.b); },
        [&](const Paar& p) {
            volatile long double a = AlsHardware(p.a);
            volatile long double b = AlsHardware(p.b);
            const std::uint64_t r = ordnung(static_cast<long double>(a), static_cast<long double>(b));
            std::feclearexcept(FE_ALL_EXCEPT);  // x87 compares with NaN signal; the run never meets one
            return r;
        });
}

TEST(Erweitert80, ConversionsMatchTheX87)
{
    if (!kX87)
        GTEST_SKIP() << "long double is not the x87 format here";
    const auto einer = [](Ziehung& z) { return z.Operand(); };
    // Operands beyond the double range supply the overflows, and those near the smallest doubles
    // test rounding into the denormals.
    EXPECT_GT(Vergleiche(
                  "to double", 7, einer, [](Erweitert80 a) { return static_cast<double>(a); },
                  [](Erweitert80 a) {
                      volatile long double x = AlsHardware(a);
                      volatile double r = static_cast<double>(static_cast<long double>(x));
                      return static_cast<double>(r);
                  }),
              0u);
    // The 64-bit significand and the wider exponent hold any finite double exactly, so no rounding
    // or overflow arises and no minimum of faults is asked for.
    Vergleiche(
        "from double", 8, [](Ziehung& z) { return z.Double(); }, [](double d) { return Erweitert80(d); },
        [](double d) {
            volatile double x = d;
            volatile long double r = static_cast<double>(x);
            return static_cast<long double>(r);
        });
    // The random shift spreads the values over all magnitudes. Negative ones come only from a
    // shift of 0, since any other clears the sign bit.
    Vergleiche(
        "from int64", 9, [](Ziehung& z) { return static_cast<std::int64_t>(z.Zahl(0, ~std::uint64_t{0}) >> z.Zahl(0, 63)); },
        [](std::int64_t i) { return Erweitert80(i); },
        [](std::int64_t i) {
            volatile std::int64_t x = i;
            volatile long double r = static_cast<long double>(x);
            return static_cast<long double>(r);
        });
    // The cast cuts off toward zero; values outside the 64-bit range, infinities and NaN are the
    // faults expected.
    EXPECT_GT(Vergleiche(
                  "to int64", 10, einer, [](Erweitert80 a) { return static_cast<std::int64_t>(a); },
                  [](Erweitert80 a) {
                      volatile long double x = AlsHardware(a);
                      volatile std::int64_t r = static_cast<std::int64_t>(static_cast<long double>(x));
                      return static_cast<std::int64_t>(r);
                  }),
              0u);
    // Unlike the cast above, lrint follows the rounding mode, by default to nearest with ties to
    // even: 3.5 becomes 4, where the cast gives 3.
    EXPECT_GT(Vergleiche(
                  "lrint", 11, einer, [](Erweitert80 a) { return a.Gerundet(); },
                  [](Erweitert80 a) {
                      volatile long double x = AlsHardware(a);
                      volatile long r = std::lrint(static_cast<long double>(x));
                      return static_cast<long>(r);
                  }),
              0u);
}

// Literals pass through the platform's long double, which may be wider than
// 64 bits; rounding twice must not change the ones the computing uses.
TEST(Erweitert, LiteralsAreTheNearestValues)
{
    // 19 and 20 are exact, so the quotient is rounded once and gives the nearest value to compare
    // the literal with. 0.4375 is 7/16 and needs no rounding at all.
    EXPECT_EQ(erweitert(0.95L), erweitert(19) / 20);
    EXPECT_EQ(erweitert(0.01L), erweitert(1) / 100);
    EXPECT_EQ(erweitert(0.4375L) * 16, 7);
    // (2^54 - 1) × 2^970 is 2^1024 - 2^970, halfway between the largest double and 2^1024.
    EXPECT_EQ(kDoubleUeberlauf, Skaliert(erweitert((std::uint64_t{1} << 54) - 1), 970));
}

// The rule arms the software type's faults on its thread and restores them.
TEST(Erweitert, TheRuleArmsTheFaults)
{
    const Erweitert80 null = 0;
    // Returns the message of a division by zero, or an empty string if it does not throw, so the
    // same call can be made inside and outside the rule.
    const auto fehler = [&] {
        try {
            (void)(Erweitert80(1) / null);
        } catch (const Failure& f) {
            return std::string(f.what());
        }
        return std::string();
    };
    {
        // The rule lasts to the end of this block; leaving it must put back the unarmed state
        // checked below.
        const FloatingPointRule regel;
        EXPECT_EQ(fehler(), "Gleitkommadivision durch Null");
    }
    EXPECT_EQ(fehler(), "");
    // Without the rule the division gives its masked result, infinity, and does not throw.
    EXPECT_TRUE((Erweitert80(1) / null).IstUnendlich());
}

}  // namespace
