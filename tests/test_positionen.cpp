// The measures of section 1, the groups and the sixteen position columns on
// small networks whose values are known by hand.

#include "run/analyse.h"
#include "run/rundaten.h"
#include "textio/fehler.h"
#include "testhilfe.h"
#include "basis/erweitert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the analysis in a fresh folder; returns out.txt, the run's data stays behind.
std::string Analysieren(const std::string& eingabe, const Parametertexte& texte = {})
{
    // The matrix text may stand on a single line: nine numbers make three persons. The position
    // columns and eigenvalues are read from module-wide variables afterwards, so each call
    // replaces what the one before it left.
    const Laufausgang ausgang = LaufImOrdner(eingabe, [&] { Analyse(texte); });
    EXPECT_EQ(ausgang.fehler, "");
    return ausgang.bericht;
}

std::string Zeile(const std::string& bericht, int nummer)
{
    std::size_t anfang = 0;
    for (int i = 1; i < nummer; ++i)
        anfang = bericht.find("\r\n", anfang) + 2;
    return bericht.substr(anfang, bericht.find("\r\n", anfang) - anfang);
}

// Person 1 relates to 2 with value 2, person 2 to 1 and 3 with value 1 each, and person 3 to
// nobody.
const std::string kDreiPersonen = "0 2 0 1 0 1 0 0 0";

TEST(Netzmasse, ValueLinesOfSmallNetworks)
{
    struct Fall {
        const char* name;
        std::string matrix;
        Parametertexte texte;
        std::string wertzeile;
    };
    // The second value fits the linked pairs over n(n+1)/2, a person with himself counting as a
    // pair: three persons all linked give 3/6, the chain 2/6. The fifth fits (1 - sum of squared
    // group shares) * g/(g - 1) for g groups: groups of 3 and 2 give (1 - 13/25) * 2 = 0.96. The
    // last tells whether power k of the matrix has a relationship left; the chain has one at k = 2
    // and none at 3. Three blanks follow a 1 there, two a 0.
    const Fall faelle[] = {
        {"no relationship", "0 0 0 0 0 0 0 0 0", {}, "0.0000;    0.0000;   0.0000;0;1.0000;0;  "},
        {"everybody both ways", "0 1 1 1 0 1 1 1 0", {}, "1.0000;    0.5000;   0.0000;1;0.0000;1;   "},
        {"a chain", "0 1 0 0 0 1 0 0 0", {}, "0.0000;    0.3333;   0.0000;1;0.0000;0;  "},
        {"a chain of two powers", "0 1 0 0 0 1 0 0 0", {"", "2", "", ""}, "0.0000;    0.3333;   0.0000;1;0.0000;1;   "},
        {"a self-relation", "1 0 0 0", {}, "1.0000;    0.3333;   0.5000;0;1.0000;1;   "},
        {"five persons in two groups", "0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0", {},
         "0.0000;    0.2000;   0.0000;0;0.9600;0;  "},
        // 1 and 3 relate both ways; the negative entries link nobody, so 2 stays alone.
        {"negative values count as none", "0 -1 2 -3 0 0 1 0 0", {}, "1.0000;    0.1667;   0.0000;0;0.8889;1;   "},
        {"another separator", "0 0 0 0 0 0 0 0 0", {"", "", "|", ""}, "0.0000|    0.0000|   0.0000|0|1.0000|0|  "},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Zeile(Analysieren(fall.matrix, fall.texte), 2), fall.wertzeile);
    }
}

TEST(Cliquen, ListingOnlyWhenTheNetworkFallsApart)
{
    struct Fall {
        std::string matrix;
        std::vector<std::string> gruppen;
    };
    // An empty list stands for a connected network. One relationship in either direction is enough
    // to connect two persons, while a self-relation connects nobody. Within a group the order is
    // that of the search, hence 1, 5, 4.
    const Fall faelle[] = {
        {"0 0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 1 0", {"{1, 5, 4}", "{2, 3}"}},
        {"0 0 0 0 0 0 0 0 0", {"{1}", "{2}", "{3}"}},
        {"1 0 0 0", {"{1}", "{2}"}},
        {"0 1 0 0", {}},
        {"0 0 1 0", {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.matrix);
        const std::string bericht = Analysieren(fall.matrix);
        if (fall.gruppen.empty()) {
            EXPECT_EQ(bericht.find("Cliquen kommen"), std::string::npos);
            EXPECT_EQ(Zeile(bericht, 5), "Positionszahlen der Individuen");
            continue;
        }
        EXPECT_EQ(Zeile(bericht, 3), "");
        EXPECT_EQ(Zeile(bericht, 4), "");
        EXPECT_EQ(Zeile(bericht, 5), "Folgende Cliquen kommen vor:");
        for (std::size_t g = 0; g < fall.gruppen.size(); ++g)
            EXPECT_EQ(Zeile(bericht, 6 + static_cast<int>(g)), fall.gruppen[g]);
    }
}

// Divides in the wider type and rounds to double once at the end. The columns are compared with
// EXPECT_EQ, and a division in double could differ in the last bit.
double Durch(erweitert a, erweitert b) { return static_cast<double>(a / b); }

TEST(Positionen, ThreePersonsWithThreeParameterSets)
{
    struct Fall {
        const char* name;
        Parametertexte texte;
        std::vector<realvektor> zeilen;  // rows 0 to 11
    };
    // 2.1 and 2.3 are row and column sums of the values, 2.2 and 2.4 the counts of positive
    // entries. 2.5 and 2.7 sum the rows and columns of A + A^2 + A^3: row 1 is (2, 6, 2), which
    // makes 10. They stay the same at k = 2, so they do not depend on k.
    const realvektor z21{2, 2, 0}, z22{1, 2, 0}, z23{1, 2, 1}, z24{1, 1, 1}, z25{10, 8, 0}, z27{5, 8, 5};
    // 2.6 and 2.8 do the same with entries set to 1 and powers up to k: row 1 gives 1 + 2 + 1 = 4
    // at k = 3 and 1 + 2 = 3 at k = 2. 2.9 and 2.10 are 2.5 and 2.7 over a divisor that depends on
    // k. Only 2.11 and 2.12 react to x; by default they equal 2.6 and 2.8.
    const Fall faelle[] = {
        {"defaults",
         {},
         {z21, z22, z23, z24, z25, {4, 5, 0}, z27, {3, 3, 3}, {Durch(10, 108), Durch(8, 108), 0},
          {Durch(5, 108), Durch(8, 108), Durch(5, 108)}, {4, 5, 0}, {3, 3, 3}}},
        {"k = 2",
         {"", "2", "", ""},
         {z21, z22, z23, z24, z25, {3, 3, 0}, z27, {2, 2, 2}, {Durch(10, 27), Durch(8, 27), 0},
          {Durch(5, 27), Durch(8, 27), Durch(5, 27)}, {3, 3, 0}, {2, 2, 2}}},
        {"k = 3 and x = 2",
         {"2", "3", "", ""},
         {z21, z22, z23, z24, z25, {4, 5, 0}, z27, {3, 3, 3}, {Durch(10, 108), Durch(8, 108), 0},
          {Durch(5, 108), Durch(8, 108), Durch(5, 108)}, {13, 20, 0}, {11, 11, 11}}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Analysieren(kDreiPersonen, fall.texte);
        for (std::size_t c = 0; c < fall.zeilen.size(); ++c)
            EXPECT_EQ(positionszahlen[c], fall.zeilen[c]) << "column 2." << c + 1;
    }
}

TEST(Positionen, NegativeValuesOnlyInTheValueColumns)
{
    Analysieren("0 -1 -2 0");
    // These columns work on positive entries only, so a matrix without one leaves them at 0
    // although its values are not.
    for (const std::size_t c : {1, 3, 5, 7, 10, 11})
        EXPECT_EQ(positionszahlen[c], (realvektor{0, 0})) << "column 2." << c + 1;
    EXPECT_EQ(positionszahlen[0], (realvektor{-1, -2}));
    EXPECT_EQ(positionszahlen[2], (realvektor{-2, -1}));
    // S = A + A^2 for two persons: A^2 = ((2, 0), (0, 2)).
    EXPECT_EQ(positionszahlen[4], (realvektor{1, 0}));
}

TEST(Eigenpositionen, LargestRealEigenvalueAndItsColumn)
{
    const double wurzelhalb = 1.0 / erw::sqrt(2.0);
    {
        SCOPED_TRACE("two persons both ways");
        Analysieren("0 1 1 0");
        EXPECT_EQ(maxeigenwert, 1.0);
        EXPECT_EQ(maxeigenwertzu, 1.0);
        // An eigenvector's sign is free, so sizes are compared. With entries of 0 and 1 only, the
        // value matrix and the reset matrix are the same, and columns 2.13 and 2.14 must agree
        // exactly.
        EXPECT_NEAR(erw::fabs(positionszahlen[12][0]), wurzelhalb, 1e-15);
        EXPECT_EQ(positionszahlen[12][0], positionszahlen[12][1]);
        EXPECT_EQ(positionszahlen[12], positionszahlen[13]);
    }
    {
        SCOPED_TRACE("the directed cycle: the real eigenvalue comes third");
        Analysieren("0 1 0 0 0 1 1 0 0");
        EXPECT_NEAR(maxeigenwert, 1.0, 1e-15);
        for (const double komponente : positionszahlen[12]) {
            EXPECT_NEAR(erw::fabs(komponente), 1.0 / erw::sqrt(3.0), 1e-15);
            // The sign of the whole vector is free, but its components must share it.
            EXPECT_EQ(erw::signbit(komponente), erw::signbit(positionszahlen[12][0]));
        }
    }
    {
        SCOPED_TRACE("no cycle: every eigenvalue 0, column 1 of the solver");
        Analysieren("0 1 0 0");
        EXPECT_EQ(maxeigenwert, 0.0);
        EXPECT_EQ(positionszahlen[12], (realvektor{1, 0}));
    }
    {
        SCOPED_TRACE("no relationship at all");
        Analysieren("0 0 0 0 0 0 0 0 0");
        EXPECT_EQ(eigencode, 0);
        EXPECT_EQ(positionszahlen[12], (realvektor{1, 0, 0}));
        EXPECT_EQ(positionszahlen[13], (realvektor{1, 0, 0}));
    }
    {
        SCOPED_TRACE("complex eigenvalues count as 0, before -3");
        // The upper block has the eigenvalues i and -i, the last person -3. Taken as 0, the
        // complex pair beats -3.
        Analysieren("0 -1 0 1 0 0 0 0 -3");
        EXPECT_EQ(eigencode, 0);
        EXPECT_EQ(maxeigenwert, 0.0);
    }
}

TEST(Eigenpositionen, ASolveThatRunsOutOfStepsDoesNotStopTheRun)
{
    // Two 2-cycles joined by one relationship: the iteration budget runs out.
    const std::string bericht = Analysieren("0 0 0 1 1 0 1 0 0 1 0 0 1 0 0 0");
    // The code is nonzero, yet Analysieren has already checked that the run reported no error. The
    // closing line of stars shows that the parts after the eigenvalues were still written.
    EXPECT_NE(eigencode, 0);
    EXPECT_NE(bericht.find("\r\nEs gibt keine reellen Eigenwerte\r\n"), std::string::npos);
    EXPECT_NE(bericht.find("**********************\r\n"), std::string::npos);
}

TEST(Indirekt, CountsOfEveryDegree)
{
    struct Fall {
        const char* name;
        std::string matrix;
        std::string y;
        realvektor spalte215;
        realvektor spalte216;
    };
    // Each person counts once, at the lowest degree that reaches him. 2.15 counts them; 2.16
    // weights degree 1 with 1 and a higher degree d with y^d. For the cycle at y = 2 that is 1 + 4
    // + 8 = 13; person 1 of the three reaches 2 at degree 1 and 1 and 3 at degree 2, so 1 + 2 * 4
    // = 9.
    const Fall faelle[] = {
        {"the directed cycle", "0 1 0 0 0 1 1 0 0", "", {3, 3, 3}, {3, 3, 3}},
        {"the directed cycle, y = 2", "0 1 0 0 0 1 1 0 0", "2", {3, 3, 3}, {13, 13, 13}},
        {"two persons both ways, y = 3", "0 1 1 0", "3", {2, 2}, {10, 10}},
        {"three persons, y = 2", kDreiPersonen, "2", {3, 3, 0}, {9, 6, 0}},
        {"y = 0 keeps degree 1", kDreiPersonen, "0", {3, 3, 0}, {1, 2, 0}},
        {"a self-relation counts once", "1 1 0 0", "", {2, 0}, {2, 0}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Analysieren(fall.matrix, {"", "", "", fall.y});
        EXPECT_EQ(positionszahlen[14], fall.spalte215);
        EXPECT_EQ(positionszahlen[15], fall.spalte216);
    }
}

TEST(Indirekt, AZeroRowListsOnlyDegreeOne)
{
    const std::string bericht = Analysieren("0 1 0 0");
    const std::size_t person2 = bericht.find("Beziehungsmatrix 1. Grades der 2. Person:");
    ASSERT_NE(person2, std::string::npos);
    // The comparison runs to the end of the report, so a block for a second degree of person 2
    // would be noticed.
    EXPECT_EQ(bericht.substr(person2),
              "Beziehungsmatrix 1. Grades der 2. Person:\r\n0;0;\r\n0;0;\r\n"
              "Die Anzahl Beziehungen 1. Grades der 2. Person betraegt: 0\r\n\r\n"
              "**********************\r\n");
}

}  // namespace
