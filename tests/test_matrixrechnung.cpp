/*
 * Checks the vector and matrix routines on small inputs with exact comparison of doubles, without
 * tolerances. The rounding tests expect each step to be calculated in extended precision and then
 * rounded to double, and pair the expected value with a plain double calculation that must differ,
 * since otherwise the inputs would prove nothing. The routines take the size n separately from
 * their operands and work on the leading n by n block. An overflow has to end the calculation with
 * an error, which the last tests read back as a message, where an empty text means that none
 * occurred.
 */
#include "sozroutinen/sozroutinen.h"
#include "testhilfe.h"
#include "basis/erweitert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// 1 + 2^-53 + 2^-78 rounds up to 1 + 2^-52 in one double addition, but to the
// tie 1 + 2^-53 in extended precision and from there to the even 1.
constexpr double kEins = 1.0;
// Slightly more than half the step from 1 to the next double. A 64-bit significand steps by 2^-63
// at 1, too coarse for the excess, so what remains there is an exact tie.
constexpr double kKnappUeberHalbemUlp = 0x1.0000002p-53;

TEST(Potenz, MultipliziertWiederholt)
{
    struct Fall {
        std::int32_t k;
        double x;
        double erwartet;
    };
    // The multiplying starts with the second factor, so any k below 2 returns x itself: 2.5 comes
    // back for k = 1, 0 and -4 alike.
    const std::vector<Fall> faelle = {
        {3, 2.0, 8.0},
        {2, -3.0, 9.0},
        {3, -2.0, -8.0},
        {1, 2.5, 2.5},
        {0, 2.5, 2.5},  // not 1: the loop does not run
        {-4, 2.5, 2.5},
        {10, 0.5, 0x1p-10},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(potenz(f.k, f.x), f.erwartet) << "k=" << f.k << " x=" << f.x;
}

TEST(Potenz, RundetJedenSchrittAusErweiterterGenauigkeit)
{
    const double x = 0x1.6ed484045878cp+0;
    // The same multiplications in plain double. The last check demands a different result, which
    // shows that this x really tells the two ways of rounding apart.
    double naiv = x;
    for (int i = 2; i <= 5; ++i)
        naiv *= x;
    EXPECT_EQ(potenz(5, x), 0x1.82a37ad5f02d3p+2);
    EXPECT_NE(naiv, 0x1.82a37ad5f02d3p+2);
}

TEST(Summen, GanzzahligeZeilenUndSpaltenMitVorzeichen)
{
    const integermatrix a = {{1, -2, 3}, {4, 5, -6}, {-7, 8, 9}};
    EXPECT_EQ(summen(a, 3, Summenrichtung::Zeilen), (realvektor{2, 3, 10}));
    EXPECT_EQ(summen(a, 3, Summenrichtung::Spalten), (realvektor{-2, 11, 6}));
    // Only the leading n by n block counts.
    EXPECT_EQ(summen(a, 2, Summenrichtung::Zeilen), (realvektor{-1, 9}));
    EXPECT_EQ(summen(a, 2, Summenrichtung::Spalten), (realvektor{5, 3}));
    // Both row sums leave the 32-bit range: 2 * 2147483647 = 4294967294 and 2 * -2147483648 =
    // -4294967296, so adding up in integers would wrap. The smallest value is written as a
    // difference because 2147483648 itself is no int.
    const integermatrix gross = {{2147483647, 2147483647}, {-2147483647 - 1, -2147483647 - 1}};
    EXPECT_EQ(summen(gross, 2, Summenrichtung::Zeilen), (realvektor{4294967294.0, -4294967296.0}));
    EXPECT_EQ(summen(gross, 2, Summenrichtung::Spalten), (realvektor{-1.0, -1.0}));
}

TEST(Summen, ReelleZeilenUndSpalten)
{
    const realmatrix a = {{0.5, 1.5, 9.0}, {-2.0, 0.25, 9.0}, {9.0, 9.0, 9.0}};
    EXPECT_EQ(summen(a, 2, Summenrichtung::Zeilen), (realvektor{2.0, -1.75}));
    EXPECT_EQ(summen(a, 2, Summenrichtung::Spalten), (realvektor{-1.5, 1.75}));
}

TEST(Summen, RundenDieLaufendeSummeAusErweiterterGenauigkeit)
{
    // Plain double addition must move away from 1 here; only then does a sum of exactly 1 show the
    // detour through extended precision.
    ASSERT_NE(kEins + kKnappUeberHalbemUlp, kEins);
    const realmatrix a = {{kEins, kKnappUeberHalbemUlp}, {0.0, 0.0}};
    EXPECT_EQ(summen(a, 2, Summenrichtung::Zeilen)[0], kEins);
    const realmatrix t = {{kEins, 0.0}, {kKnappUeberHalbemUlp, 0.0}};
    EXPECT_EQ(summen(t, 2, Summenrichtung::Spalten)[0], kEins);
}

TEST(Matrixprodukt, LinkerOperandLiefertDieZeilen)
{
    const realmatrix a = {{1, 2}, {3, 4}};
    const realmatrix b = {{5, 6}, {7, 8}};
    // 1*5 + 2*7 = 19 in one order and 5*1 + 6*3 = 23 in the other, so swapped operands would be
    // noticed.
    EXPECT_EQ(matrixprodukt(a, b, 2), (realmatrix{{19, 22}, {43, 50}}));
    EXPECT_EQ(matrixprodukt(b, a, 2), (realmatrix{{23, 34}, {31, 46}}));
    // Longer operands: only the leading block is read, the result has n rows of n.
    const realmatrix a3 = {{1, 2, 100}, {3, 4, 100}, {100, 100, 100}};
    EXPECT_EQ(matrixprodukt(a3, a3, 2), (realmatrix{{7, 10}, {15, 22}}));
}

TEST(Matrixprodukt, ProduktErweitertUndErstMitDerSummeGerundet)
{
    const realvektor zeile = {0x1.7cded534762d9p+2, 0x1.67262d1f4cd56p+2, 0x1.2772a8a29ae95p-1};
    const realvektor spalte = {0x1.0beae204a7d0ap+3, 0x1.aa4891078131ap-1, 0x1.0eb11b11249bcp+2};
    // Only the first row of a and the first column of b are filled, so the element at 0, 0 is the
    // sum of the three products and nothing else contributes.
    realmatrix a(3, realvektor(3, 0.0));
    realmatrix b(3, realvektor(3, 0.0));
    double naiv = 0.0;
    for (int t = 0; t < 3; ++t) {
        a[0][t] = zeile[t];
        b[t][0] = spalte[t];
        naiv = naiv + zeile[t] * spalte[t];
    }
    const double erwartet = 0x1.c78106daccf46p+5;
    EXPECT_EQ(matrixprodukt(a, b, 3)[0][0], erwartet);
    EXPECT_NE(naiv, erwartet);
}

TEST(Elementweise, SummeUndSkalierung)
{
    const realmatrix a = {{1.5, -2.0}, {0.0, 4.0}};
    const realmatrix b = {{0.5, 2.0}, {-1.0, 0.25}};
    EXPECT_EQ(matrixsumme(a, b, 2), (realmatrix{{2.0, 0.0}, {-1.0, 4.25}}));
    EXPECT_EQ(skalieren(a, 2, -2.0), (realmatrix{{-3.0, 4.0}, {0.0, -8.0}}));
    // With n = 1 the result is a 1 by 1 matrix, not a copy of a with one element changed.
    EXPECT_EQ(skalieren(a, 1, 3.0), (realmatrix{{4.5}}));

    const realmatrix eins = {{kEins}};
    const realmatrix klein = {{kKnappUeberHalbemUlp}};
    EXPECT_EQ(matrixsumme(eins, klein, 1)[0][0], kEins);

    const double x = 0x1.ebad627b4e4fp+2;
    const double y = 0x1.4dc50ff89eebep+2;
    EXPECT_EQ(skalieren({{x}}, 1, y)[0][0], 0x1.40858219ebdb6p+5);
    EXPECT_NE(x * y, 0x1.40858219ebdb6p+5);
}

TEST(Maximum, ErsterGroessterEintrag)
{
    struct Fall {
        realvektor v;
        std::int32_t n;
        double wert;
        std::int32_t index;
    };
    // Of equal values the first one counts, with indices from 0: in 1, 3, 3, 2 the index is 1. The
    // all-negative case would fail if the search started from 0 instead of from the first entry.
    const std::vector<Fall> faelle = {
        {{1, 3, 3, 2}, 4, 3, 1},
        {{0, -1, -2}, 3, 0, 0},
        {{5, 5, 5}, 3, 5, 0},
        {{-3, -1, -2}, 3, -1, 1},
        {{1, 2, 9}, 2, 2, 1},  // entries beyond n are not read
        {{7}, 1, 7, 0},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(maximum(f.v, f.n), f.wert);
        EXPECT_EQ(maximumindex(f.v, f.n), f.index);
    }
}

TEST(Normieren, TeiltDurchDieLaenge)
{
    struct Fall {
        realvektor v;
        realvektor erwartet;
    };
    // 3 and 4 have the length 5, hence 0.6 and 0.8. A zero vector has the length 0 and comes back
    // unchanged instead of being divided.
    const std::vector<Fall> faelle = {
        {{3, 4}, {0.6, 0.8}},
        {{-3, -4}, {-0.6, -0.8}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, -2, 0}, {0, -1, 0}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(normieren(f.v, static_cast<std::int32_t>(f.v.size())), f.erwartet);
}

TEST(Normieren, JederSchrittErweitertUndGerundet)
{
    struct Fall {
        const char* schritt;  // the step that a plain double operation gets wrong
        realvektor v;
        realvektor erwartet;
    };
    const std::vector<Fall> faelle = {
        {"Quadratsumme",
         {0x1.9035d79ce3111p+1, 0x1.1354e418e493dp-1, 0x1.05c2c19625eb7p+3},
         {0x1.6ceb0405c6321p-2, 0x1.f61a73b4f6a35p-5, 0x1.dd5ae93c3b144p-1}},
        {"Wurzel", {0x1.0f8144b4dc478p+2, 0x1.d067563cc7b0dp+1}, {0x1.851ae42ceadbdp-1, 0x1.4cc731a2c1318p-1}},
        {"Division", {0x1.20324a12a492bp+2, 0x1.b2e11a0b0d4bcp+1}, {0x1.98b7f5dd8b7a1p-1, 0x1.345f28342b04ep-1}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(normieren(f.v, static_cast<std::int32_t>(f.v.size())), f.erwartet) << f.schritt;

    const realvektor& v = faelle[0].v;
    // Here the squares, their sum and the division are plain double, and only the root uses the
    // extended routine. The first entry must then come out differently, which confirms that the
    // case is sensitive to the way the steps are rounded.
    const double laenge = erw::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    EXPECT_NE(v[0] / laenge, faelle[0].erwartet[0]);
}

TEST(Zuruecksetzen, EinsNurFuerPositiveWerte)
{
    // 0x1p-1074 is the smallest positive double and still becomes 1, so there is no threshold
    // above zero, while -0.0 counts as zero. The entries outside the 2 by 2 block must have no
    // influence, and the argument itself stays as it was.
    const realmatrix a = {{2.5, 0.0, -1.0}, {0x1p-1074, -0.0, 1e300}, {7, 7, 7}};
    const realmatrix vorher = a;
    EXPECT_EQ(zuruecksetzen(a, 2), (realmatrix{{1, 0}, {1, 0}}));
    EXPECT_EQ(a, vorher);
}

TEST(Gleitkommaregel, UeberlaufBeendetDieRechnung)
{
    EXPECT_EQ(FehlermeldungVon([] { potenz(2000, 2.0); }), "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { skalieren({{1e200, 1.0}, {1.0, 1.0}}, 2, 1e200); }), "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { matrixprodukt({{1e200, 1e200}, {1, 1}}, {{1e200, 1}, {1e200, 1}}, 2); }),
              "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { matrixsumme({{1.7e308, 1}, {1, 1}}, {{1.7e308, 1}, {1, 1}}, 2); }),
              "Gleitkommaüberlauf");
}

TEST(Gleitkommaregel, UeberlaufImLetztenSchrittZeigtSichVorDerRueckkehr)
{
    // Each call overflows in its final operation, so no later step could bring the error to light.
    // 2^1024 is the first power of two outside the double range; in the two calls of summen only
    // the last sum, 3.4e308, is too large.
    EXPECT_EQ(FehlermeldungVon([] { potenz(1024, 2.0); }), "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { skalieren({{1e200}}, 1, 1e200); }), "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { matrixsumme({{1.7e308}}, {{1.7e308}}, 1); }), "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { matrixprodukt({{1e200}}, {{1e200}}, 1); }), "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { summen(realmatrix{{0, 0}, {1.7e308, 1.7e308}}, 2, Summenrichtung::Zeilen); }), "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { summen(realmatrix{{0, 1.7e308}, {0, 1.7e308}}, 2, Summenrichtung::Spalten); }), "Gleitkommaüberlauf");
}

TEST(Gleitkommaregel, NullvektorWirdNichtGeteilt)
{
    EXPECT_EQ(FehlermeldungVon([] { EXPECT_EQ(normieren({0, 0, 0}, 3), (realvektor{0, 0, 0})); }), "");
    // The counterpart at the edge: 2^1023 is the largest power of two in a double and must pass
    // without an error.
    EXPECT_EQ(FehlermeldungVon([] { EXPECT_EQ(potenz(1023, 2.0), 0x1p1023); }), "");
}

}  // namespace
