#include "sozroutinen/sozroutinen.h"
#include "testhilfe.h"
#include "basis/erweitert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

double naiverMittelwert(const realvektor& v)
{
    double s = 0.0;
    for (double x : v)
        s = s + x;
    return s / static_cast<double>(v.size());
}

TEST(Mittelwert, SummeDurchAnzahl)
{
    EXPECT_EQ(mittelwert({1, 2, 3, 4}, 4), 2.5);
    EXPECT_EQ(mittelwert({1, 2, 100}, 2), 1.5);
    EXPECT_EQ(mittelwert({-7}, 1), -7.0);
    // The running sum is rounded from extended: 1 + (2^-53 + 2^-78) stays 1.
    const realvektor v = {1.0, 0x1.0000002p-53};
    EXPECT_EQ(mittelwert(v, 2), 0.5);
    EXPECT_NE(naiverMittelwert(v), 0.5);
}

TEST(Standardabweichung, StichprobeMitTeilerNMinusEins)
{
    EXPECT_EQ(standardabweichung({1, 3, 5}, 3), 2.0);
    EXPECT_EQ(standardabweichung({1, 3, 5, 1000}, 3), 2.0);
    EXPECT_EQ(standardabweichung({4, 4, 4, 4}, 4), 0.0);
    EXPECT_EQ(standardabweichung({-1, 1}, 2), 1.4142135623730951);

    // Difference and square in extended precision.
    const realvektor v = {0x1.1eee4f77ce9a7p+1, 0x1.1d4b1afe50ae8p+1, 0x1.6161525cfa7bep+2};
    EXPECT_EQ(standardabweichung(v, 3), 0x1.e5b9b6e095356p+0);
    const double m = naiverMittelwert(v);
    double q = 0.0;
    for (double x : v)
        q = q + (m - x) * (m - x);
    EXPECT_NE(erw::sqrt(q / 2.0), 0x1.e5b9b6e095356p+0);

    // Here only the square root of the double q / (n - 1) rounds differently in plain double.
    const realvektor w = {0x1.060d94ff8d0bcp+2, 0x1.f0f647c6ddbdap-3, 0x1.39cbc28551176p+3, 0x1.ad7036bf802b6p+0};
    EXPECT_EQ(standardabweichung(w, 4), 0x1.0d91efc78f8cap+2);
}

TEST(Pearson, VollstaendigeKorrelation)
{
    const realvektor x = {1, 2, 4, 8, 16};
    const realvektor minus = {-1, -2, -4, -8, -16};
    const realvektor linear = {3, 5, 9, 17, 33};
    EXPECT_NEAR(pearson(x, x, 5), 1.0, 1e-15);
    EXPECT_NEAR(pearson(x, minus, 5), -1.0, 1e-15);
    EXPECT_NEAR(pearson(x, linear, 5), 1.0, 1e-15);
    EXPECT_EQ(pearson({1, 2, 3}, {1, 3, 2}, 3), 0.5);
}

TEST(Pearson, MinusZweiBeiKonstanterSpalte)
{
    EXPECT_EQ(pearson({3, 3, 3}, {1, 2, 3}, 3), -2.0);
    EXPECT_EQ(pearson({1, 2, 3}, {3, 3, 3}, 3), -2.0);
    EXPECT_EQ(pearson({0, 0}, {0, 0}, 2), -2.0);
    EXPECT_EQ(pearson({1, 2, 3, 9}, {5, 5, 5, 1}, 3), -2.0);  // only the first n entries count
}

TEST(Pearson, KeineToleranzBeiNichtGanzzahligerKonstante)
{
    // The double sum of three 0.1 gives a mean one bit above 0.1, so the
    // deviation is tiny but not 0.
    const realvektor zehntel = {0.1, 0.1, 0.1};
    ASSERT_NE(mittelwert(zehntel, 3), 0.1);
    ASSERT_GT(standardabweichung(zehntel, 3), 0.0);
    EXPECT_NE(pearson(zehntel, {1, 2, 3}, 3), -2.0);
}

TEST(Pearson, ErweiterteZwischenergebnisseUndSymmetrie)
{
    const realvektor x = {0x1.c12065ee8b25p+0, 0x1.60590cb22142fp+1, 0x1.1aeeedd1291f5p+0};
    const realvektor y = {0x1.8133c24358849p+1, 0x1.7b720ec690734p-1, 0x1.e8f92bbeafc64p-3};
    const double erwartet = 0x1.9343cca61e9b7p-5;
    EXPECT_EQ(pearson(x, y, 3), erwartet);
    EXPECT_EQ(pearson(y, x, 3), erwartet);
    // Plain double arithmetic throughout lands far from it in the last bits.
    const double mx = naiverMittelwert(x);
    const double my = naiverMittelwert(y);
    double s = 0.0;
    double qx = 0.0;
    double qy = 0.0;
    for (int i = 0; i < 3; ++i) {
        s = s + (x[i] - mx) * (y[i] - my);
        qx = qx + (x[i] - mx) * (x[i] - mx);
        qy = qy + (y[i] - my) * (y[i] - my);
    }
    EXPECT_NE(s / (erw::sqrt(qy / 2.0) * erw::sqrt(qx / 2.0) * 2.0), erwartet);

    // Here only the closing product and quotient round differently in plain double.
    const realvektor u = {0x1.9243683d7c88ap+2, 0x1.a2bf5d2d1d49bp+2, 0x1.10ea729690618p+2};
    const realvektor w = {0x1.87ae1cdb33afcp+1, 0x1.061745704d89cp+1, 0x1.c99ea8bec0439p+2};
    EXPECT_EQ(pearson(u, w, 3), -0x1.fe25b1f35fbc4p-1);
    // The deviations are multiplied first and then by n - 1; the other grouping
    // gives 0x1.54f36c3ca8824p-3.
    const realvektor u4 = {0x1.d98bdfdb8e40bp+2, 0x1.735c573e1fc02p+1, 0x1.7bcd3bb619fc7p-1, 0x1.2543986e995c2p+2};
    const realvektor w4 = {0x1.a70f4d095e38p+2, 0x1.09e4dd452a5acp+2, 0x1.c0e674501cf71p+2, 0x1.1cc3c81da3f48p+3};
    EXPECT_EQ(pearson(u4, w4, 4), 0x1.54f36c3ca8823p-3);
}

TEST(Sortierenachspalte, StabilUndAufsteigend)
{
    const realmatrix tabelle = {{3, 1}, {1, 2}, {3, 3}, {1, 4}, {2, 5}};
    EXPECT_EQ(sortierenachspalte(tabelle, 0, 5, 2), (realmatrix{{1, 2}, {1, 4}, {2, 5}, {3, 1}, {3, 3}}));
    EXPECT_EQ(sortierenachspalte(tabelle, 1, 5, 2), tabelle);
    const realmatrix absteigend = {{5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}};
    EXPECT_EQ(sortierenachspalte(absteigend, 0, 5, 2), (realmatrix{{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}));
}

TEST(Sortierenachspalte, NurDieGenanntenZeilenUndSpaltenBewegen)
{
    const realmatrix tabelle = {{3, 30, 300}, {2, 20, 200}, {1, 10, 100}};
    // Two rows sorted; row 2 stays where it is.
    EXPECT_EQ(sortierenachspalte(tabelle, 0, 2, 3), (realmatrix{{2, 20, 200}, {3, 30, 300}, {1, 10, 100}}));
    // Only the first two entries of a row move with it.
    EXPECT_EQ(sortierenachspalte(tabelle, 0, 3, 2), (realmatrix{{1, 10, 300}, {2, 20, 200}, {3, 30, 100}}));
}

TEST(Bindungslaenge, ZaehltGleicheWerteAbDerStartzeile)
{
    const realmatrix tabelle = {{1, 9}, {2, 9}, {2, 8}, {2, 9}, {3, 9}};
    struct Fall {
        std::int32_t spalte;
        std::int32_t start;
        std::int32_t ende;
        std::int32_t erwartet;
    };
    const std::vector<Fall> faelle = {
        {0, 1, 5, 3},
        {0, 0, 5, 1},
        {0, 1, 3, 2},  // the end row is exclusive
        {0, 2, 4, 2},
        {1, 0, 5, 4},  // equal values count wherever they lie
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(bindungslaenge(f.spalte, f.start, f.ende, tabelle), f.erwartet)
            << "spalte=" << f.spalte << " start=" << f.start << " ende=" << f.ende;
}

TEST(Spearman, RangkorrelationMitMittlerenRaengen)
{
    EXPECT_NEAR(spearman({1, 2, 2, 3}, {1, 2, 2, 3}, 4), 1.0, 1e-15);
    EXPECT_NEAR(spearman({10, 20, 30}, {3, 1, 2}, 3), -0.5, 1e-15);
    EXPECT_NEAR(spearman({1, 2, 3, 4}, {1, 8, 27, 64}, 4), 1.0, 1e-15);
    EXPECT_NEAR(spearman({1, 2, 3, 4}, {-1, -8, -27, -64}, 4), -1.0, 1e-15);
    // Ranks (1, 2, 3, 4) against (1.5, 1.5, 3.5, 3.5): 4 / sqrt(20).
    EXPECT_NEAR(spearman({1, 2, 3, 4}, {7, 7, 9, 9}, 4), 0.89442719099991586, 1e-15);
    // Ranks (3, 3, 3, 1) and (1, 2, 3, 4): three ties take the mean rank 3.
    EXPECT_NEAR(spearman({5, 5, 5, 1}, {1, 2, 3, 4}, 4), -0.7745966692414834, 1e-15);
}

TEST(Spearman, GleichWiePearsonDerRaenge)
{
    const realvektor x = {0.3, -1.0, 0.3, 7.5, 2.0, 0.3};
    const realvektor y = {4.0, 4.0, -2.0, 1.0, 4.0, 0.0};
    // Ranks of x: 3, 1, 3, 6, 5, 3; of y: 5, 5, 1, 3, 5, 2. After the sort by
    // x and then by y the rows stand in the order 2, 5, 3, 1, 0, 4.
    const realvektor rx = {3, 3, 6, 1, 3, 5};
    const realvektor ry = {1, 2, 3, 5, 5, 5};
    EXPECT_EQ(spearman(x, y, 6), pearson(rx, ry, 6));
}

TEST(Spearman, MinusZweiWennAlleWerteGleichSind)
{
    EXPECT_EQ(spearman({2, 2, 2}, {1, 2, 3}, 3), -2.0);
    EXPECT_EQ(spearman({1, 2, 3}, {0.5, 0.5, 0.5}, 3), -2.0);
}

TEST(Gleitkommaregel, ZuWenigeWerteSindUngueltig)
{
    EXPECT_EQ(FehlermeldungVon([] { mittelwert({}, 0); }), "Ungültige Gleitkommaoperation");
    EXPECT_EQ(FehlermeldungVon([] { standardabweichung({5}, 1); }), "Ungültige Gleitkommaoperation");
    EXPECT_EQ(FehlermeldungVon([] { pearson({1}, {2}, 1); }), "Ungültige Gleitkommaoperation");
}

TEST(Gleitkommaregel, StreuungDerXSpalteWirdZuerstGeprueft)
{
    // The squares of y overflow; with x constant they are never formed.
    EXPECT_EQ(FehlermeldungVon([] { EXPECT_EQ(pearson({1, 1}, {1e200, -1e200}, 2), -2.0); }), "");
    EXPECT_EQ(FehlermeldungVon([] { pearson({1e200, -1e200}, {1, 1}, 2); }), "Gleitkommaüberlauf");
    EXPECT_EQ(FehlermeldungVon([] { pearson({1e200, -1e200}, {1, 2}, 2); }), "Gleitkommaüberlauf");
}

}  // namespace
