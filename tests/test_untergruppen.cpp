// Subgroups: planted circles of friends, the persons who belong to none,
// determinism, networkx's Louvain method as the reference for the
// communities on many class-like networks, and the trimming to those chosen
// within their own subgroup.

#include "sozroutinen/untergruppen.h"
#include "testhilfe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kPruefer = (fs::path(QUARVELIN_TEST_DATA) / ".." / "untergruppen_pruefen.py").string();

integermatrix Leer(std::size_t n) { return integermatrix(n, integervektor(n, 0)); }

// The circle of each person of the planted class: four circles of six,
// interleaved, so that numbering by the lowest member is not the circles'
// own order.
const std::vector<int> kKreise = {2, 0, 2, 1, 3, 0, 1, 3, 2, 0, 1, 3, 2, 0, 1, 3, 2, 1, 0, 3, 1, 2, 0, 3};
const integervektor kErwartet = {1, 2, 1, 3, 4, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 3, 2, 4, 3, 1, 2, 4};

// Everybody chooses everybody of the own circle with innen; a ring of
// one-way choices of strength aussen joins the circles into one component.
integermatrix Klasse(std::int32_t innen, std::int32_t aussen)
{
    integermatrix m = Leer(kKreise.size());
    for (std::size_t p = 0; p < kKreise.size(); ++p)
        for (std::size_t q = 0; q < kKreise.size(); ++q)
            if (p != q && kKreise[p] == kKreise[q])
                m[p][q] = innen;
    m[0][1] = aussen;   // circle 2 to 0
    m[5][3] = aussen;   // 0 to 1
    m[6][4] = aussen;   // 1 to 3
    m[7][2] = aussen;   // 3 to 2
    m[13][10] = aussen;  // 0 to 1
    return m;
}

// The network with person i being person reihenfolge[i] of m.
integermatrix Umgeordnet(const integermatrix& m, const std::vector<std::size_t>& reihenfolge)
{
    integermatrix r = Leer(m.size());
    for (std::size_t i = 0; i < m.size(); ++i)
        for (std::size_t j = 0; j < m.size(); ++j)
            r[i][j] = m[reihenfolge[i]][reihenfolge[j]];
    return r;
}

// The subgroups as sets of persons counted from 0 of the network before it
// was reordered.
std::set<std::set<std::size_t>> Zurueck(const integervektor& gruppe, const std::vector<std::size_t>& reihenfolge)
{
    std::set<std::set<std::size_t>> mengen;
    for (const integervektor& mitglieder : untergruppenmitglieder(gruppe)) {
        std::set<std::size_t> menge;
        for (const std::int32_t p : mitglieder)
            menge.insert(reihenfolge[static_cast<std::size_t>(p - 1)]);
        mengen.insert(menge);
    }
    return mengen;
}

// Draws below k from the raw generator: the standard distributions differ
// between libraries, and the networks must be the same on every build.
std::uint32_t Zahl(std::mt19937& zufall, std::uint32_t k) { return zufall() % k; }

std::vector<std::size_t> Gemischt(std::size_t n, std::mt19937& zufall)
{
    std::vector<std::size_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = i;
    for (std::size_t i = n; i > 1; --i)
        std::swap(v[i - 1], v[Zahl(zufall, static_cast<std::uint32_t>(i))]);
    return v;
}

// The circle of each of n persons: circles of 3 to 6 in a random order.
std::vector<std::size_t> Kreise(std::size_t n, std::mt19937& zufall)
{
    std::vector<std::size_t> kreis;
    std::size_t rest = n;
    for (std::size_t k = 0; rest > 0; ++k) {
        std::size_t groesse = 3 + Zahl(zufall, 4);
        if (rest < groesse + 3)
            groesse = rest <= 6 ? rest : rest - 3;
        kreis.insert(kreis.end(), groesse, k);
        rest -= groesse;
    }
    std::vector<std::size_t> gemischt(n);
    const std::vector<std::size_t> reihenfolge = Gemischt(n, zufall);
    for (std::size_t p = 0; p < n; ++p)
        gemischt[p] = kreis[reihenfolge[p]];
    return gemischt;
}

// Each person makes wahlen choices, nine in ten of them inside the own circle
// while it has persons left, ranked wahlen down to 1 or all of strength 1;
// every third person also rejects somebody.
integermatrix Wahlnetz(const std::vector<std::size_t>& kreis, std::int32_t wahlen, bool rangfolge,
                       std::mt19937& zufall)
{
    const std::size_t n = kreis.size();
    integermatrix m = Leer(n);
    for (std::size_t p = 0; p < n; ++p) {
        for (std::int32_t w = 0; w < wahlen; ++w) {
            std::vector<std::size_t> innen, aussen;
            for (std::size_t q = 0; q < n; ++q)
                if (q != p && m[p][q] == 0)
                    (kreis[q] == kreis[p] ? innen : aussen).push_back(q);
            const bool drinnen = !innen.empty() && Zahl(zufall, 10) < 9;
            const std::vector<std::size_t>& auswahl = drinnen ? innen : aussen;
            m[p][auswahl[Zahl(zufall, static_cast<std::uint32_t>(auswahl.size()))]] = rangfolge ? wahlen - w : 1;
        }
        const std::size_t q = Zahl(zufall, static_cast<std::uint32_t>(n));
        if (Zahl(zufall, 3) == 0 && q != p && m[p][q] == 0)
            m[p][q] = -1;
    }
    return m;
}

// Everybody rates everybody: 3 to 5 inside the own circle, 1 to 3 outside,
// one in ten of those outside -1 or -2 instead.
integermatrix Bewertungsnetz(const std::vector<std::size_t>& kreis, std::mt19937& zufall)
{
    const std::size_t n = kreis.size();
    integermatrix m = Leer(n);
    for (std::size_t p = 0; p < n; ++p)
        for (std::size_t q = 0; q < n; ++q) {
            if (p == q)
                continue;
            const std::int32_t wert = static_cast<std::int32_t>(Zahl(zufall, 3)) + 1;
            if (kreis[p] == kreis[q])
                m[p][q] = wert + 2;
            else
                m[p][q] = Zahl(zufall, 10) == 0 ? -1 - wert % 2 : wert;
        }
    return m;
}

// Case fall of the class-like networks that zufall draws: classes of 20 to
// 30, by turns with 3, 5 or 7 choices each and with ratings.
constexpr int kFaelle = 300;
integermatrix Klassennetz(int fall, std::mt19937& zufall)
{
    const std::vector<std::size_t> kreis = Kreise(20 + Zahl(zufall, 11), zufall);
    if (fall % 4 == 3)
        return Bewertungsnetz(kreis, zufall);
    return Wahlnetz(kreis, 3 + 2 * (fall % 4), fall % 8 < 4, zufall);
}

TEST(Untergruppen, FindsThePlantedCirclesNumberedByTheirLowestMember)
{
    struct Fall {
        std::int32_t innen;
        std::int32_t aussen;
    };
    // The largest values need the 128-bit products.
    const std::vector<Fall> faelle = {{1, 1}, {3, 1}, {2, 3}, {1000000, 1000000}, {2147483647, 1}, {2147483647, 2147483647}};
    for (const Fall& f : faelle)
        EXPECT_EQ(untergruppen(Klasse(f.innen, f.aussen), 24), kErwartet) << f.innen << " / " << f.aussen;

    const std::vector<integervektor> mitglieder = untergruppenmitglieder(kErwartet);
    ASSERT_EQ(mitglieder.size(), 4u);
    EXPECT_EQ(mitglieder[0], (integervektor{1, 3, 9, 13, 17, 22}));
    EXPECT_EQ(mitglieder[3], (integervektor{5, 8, 12, 16, 20, 24}));
    EXPECT_TRUE(untergruppenmitglieder({0, 0, 0}).empty());
    EXPECT_TRUE(untergruppenmitglieder({}).empty());
}

TEST(Untergruppen, PersonsWithoutAPositiveTieBelongToNone)
{
    // Persons 24 to 29 in front of the class: one without any relation, two
    // who reject each other, one who chooses only herself, one whom a circle
    // rejects and who rejects it, and one whom person 0 alone chooses.
    integermatrix m = Klasse(2, 1);
    for (integervektor& zeile : m)
        zeile.resize(30, 0);
    m.resize(30, integervektor(30, 0));
    m[25][26] = -3;
    m[26][25] = -1;
    m[25][3] = -2;
    m[27][27] = 5;
    for (std::size_t p = 0; p < 24; ++p)
        if (kKreise[p] == 1) {
            m[p][28] = -1;
            m[28][p] = -2;
        }
    m[0][29] = 1;
    std::vector<std::size_t> reihenfolge = {24, 25, 26, 27, 28, 29};
    for (std::size_t p = 0; p < 24; ++p)
        reihenfolge.push_back(p);

    integervektor erwartet = {0, 0, 0, 0, 0, 1};
    erwartet.insert(erwartet.end(), kErwartet.begin(), kErwartet.end());
    EXPECT_EQ(untergruppen(Umgeordnet(m, reihenfolge), 30), erwartet);
}

TEST(Untergruppen, SmallAndEmptyNetworks)
{
    struct Fall {
        integermatrix m;
        integervektor gemeinschaft;  // modularity's
        integervektor erwartet;      // trimmed
    };
    const std::vector<Fall> faelle = {
        {{}, {}, {}},
        {{{0}}, {0}, {0}},
        {{{7}}, {0}, {0}},  // a self-choice ties nobody
        {Leer(5), {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {{{0, -1, -2}, {-3, 0, -1}, {-1, -1, 0}}, {0, 0, 0}, {0, 0, 0}},
        // One choice is a tie both ways; but nobody chooses the chooser, and
        // the one left is no subgroup.
        {{{0, 2, 0}, {0, 0, 0}, {0, 0, 0}}, {1, 1, 0}, {0, 0, 0}},
        {{{0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 0, 0}}, {1, 2, 1, 2}, {0, 0, 0, 0}},
        {{{0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, -5}, {0, 0, 0, 0}}, {1, 1, 1, 0}, {1, 1, 1, 0}},
        // A mutual pair stays a subgroup.
        {{{0, 1, 0}, {3, 0, 0}, {0, 0, 0}}, {1, 1, 0}, {1, 1, 0}},
    };
    for (const Fall& f : faelle) {
        const auto n = static_cast<std::int32_t>(f.m.size());
        EXPECT_EQ(modularitaetsgruppen(f.m, n), f.gemeinschaft) << f.m.size() << " persons";
        EXPECT_EQ(untergruppen(f.m, n), f.erwartet) << f.m.size() << " persons";
    }
}

// A pupil whom nobody chooses belongs to no subgroup whatever their own
// choices, and one whom the others of the circle all reject does not belong
// to it for choosing them.
TEST(Untergruppen, OnlyThoseChosenWithinBelong)
{
    integermatrix m = Klasse(1, 1);
    for (integervektor& zeile : m)
        zeile.resize(26, 0);
    m.resize(26, integervektor(26, 0));
    // Person 24 chooses all of circle 3 (the persons of subgroup 4) and is
    // rejected by them; person 25 chooses circle 0 and nobody chooses her.
    for (std::size_t p = 0; p < 24; ++p) {
        if (kKreise[p] == 3) {
            m[24][p] = 1;
            m[p][24] = -1;
        }
        if (kKreise[p] == 0)
            m[25][p] = 1;
    }
    const integervektor gemeinschaft = modularitaetsgruppen(m, 26);
    // Modularity alone puts both into the circles they choose.
    ASSERT_EQ(gemeinschaft[24], gemeinschaft[4]);
    ASSERT_EQ(gemeinschaft[25], gemeinschaft[1]);
    integervektor erwartet = kErwartet;
    erwartet.insert(erwartet.end(), {0, 0});
    EXPECT_EQ(untergruppen(m, 26), erwartet);

    // Losing one's place ends the place of whoever only that person chose:
    // 3 chosen by nobody, 4 chosen by 3 alone, 0, 1 and 2 choosing one
    // another; 3 and 4 choose them all.
    integermatrix kette = Leer(5);
    for (std::size_t p = 0; p < 3; ++p)
        for (std::size_t q = 0; q < 3; ++q)
            kette[p][q] = p == q ? 0 : 1;
    for (std::size_t q = 0; q < 3; ++q)
        kette[3][q] = kette[4][q] = 1;
    kette[3][4] = 1;
    ASSERT_EQ(modularitaetsgruppen(kette, 5), (integervektor{1, 1, 1, 1, 1}));
    EXPECT_EQ(untergruppen(kette, 5), (integervektor{1, 1, 1, 0, 0}));
}

// On the class-like networks every subgroup lies within a community of
// modularity, has two members or more, each chosen by another member, and
// whoever of the community is left out is chosen by none of those in it.
TEST(Untergruppen, AreTheCommunitiesTrimmedToThoseChosenWithin)
{
    std::mt19937 zufall(20261222);
    for (int fall = 0; fall < kFaelle; ++fall) {
        const integermatrix m = Klassennetz(fall, zufall);
        const auto n = static_cast<std::int32_t>(m.size());
        const integervektor gemeinschaft = modularitaetsgruppen(m, n);
        const integervektor gruppe = untergruppen(m, n);
        const std::vector<integervektor> mitglieder = untergruppenmitglieder(gruppe);
        for (const integervektor& personen : mitglieder) {
            ASSERT_GE(personen.size(), 2u) << "case " << fall;
            const std::int32_t c = gemeinschaft[static_cast<std::size_t>(personen[0] - 1)];
            for (std::size_t q = 0; q < m.size(); ++q) {
                bool gewaehlt = false;
                for (const std::int32_t p : personen)
                    gewaehlt = gewaehlt || (static_cast<std::size_t>(p - 1) != q && m[p - 1][q] > 0);
                const bool drin = gruppe[q] == gruppe[static_cast<std::size_t>(personen[0] - 1)];
                if (drin) {
                    EXPECT_TRUE(gemeinschaft[q] == c && gewaehlt) << "case " << fall << ", person " << q + 1;
                } else if (gemeinschaft[q] == c) {
                    EXPECT_FALSE(gewaehlt) << "case " << fall << ", person " << q + 1;
                }
            }
        }
    }
}

TEST(Untergruppen, DependOnTheNetworkAloneNotOnTheCall)
{
    const integermatrix klasse = Klasse(3, 1);
    std::vector<std::size_t> reihenfolge(24);
    for (std::size_t p = 0; p < 24; ++p)
        reihenfolge[p] = p;
    const std::set<std::set<std::size_t>> kreise = Zurueck(kErwartet, reihenfolge);
    std::mt19937 zufall(20261222);
    for (int mal = 0; mal < 20; ++mal) {
        reihenfolge = Gemischt(24, zufall);
        const integermatrix m = Umgeordnet(klasse, reihenfolge);
        const integervektor gruppe = untergruppen(m, 24);
        EXPECT_EQ(untergruppen(m, 24), gruppe);
        EXPECT_EQ(Zurueck(gruppe, reihenfolge), kreise) << "order " << mal;
    }

    // Every build, the ARM64 and WebAssembly ones among them, must find the
    // same subgroups, ties included: a digest of those of the class-like
    // networks, as the x86-64 build finds them. It changes with the method.
    std::uint64_t digest = 14695981039346656037u;  // FNV-1a
    zufall.seed(20261222);
    for (int fall = 0; fall < kFaelle; ++fall) {
        const integermatrix m = Klassennetz(fall, zufall);
        for (const std::int32_t g : modularitaetsgruppen(m, static_cast<std::int32_t>(m.size())))
            digest = (digest ^ static_cast<std::uint32_t>(g)) * 1099511628211u;
    }
    EXPECT_EQ(digest, 13300749732021490192u);
}

// Networks and subgroups as untergruppen_pruefen.py reads them.
void Schreiben(std::ofstream& datei, const integermatrix& m, const integervektor& gruppe)
{
    datei << m.size() << '\n';
    for (const integervektor& zeile : m) {
        for (const std::int32_t x : zeile)
            datei << x << ' ';
        datei << '\n';
    }
    for (const std::int32_t g : gruppe)
        datei << g << ' ';
    datei << '\n';
}

// Where everybody rates everybody the circles stand out little (modularity
// about 0.08) and many partitions come close: single runs of networkx's own
// Louvain method fall to 0.93 of the best of its ten there.
TEST(Untergruppen, ReachTheModularityOfNetworkxOnClassLikeNetworks)
{
    if (RunProgram({"/usr/bin/python3", "-c", "import networkx"}, fs::current_path()).status != 0)
        GTEST_SKIP() << "python3-networkx is not installed: the reference check needs it";
    TempFolder folder;
    const fs::path wahlen = folder.path() / "wahlen.txt";
    const fs::path bewertungen = folder.path() / "bewertungen.txt";
    {
        std::ofstream dateien[2] = {std::ofstream(wahlen), std::ofstream(bewertungen)};
        std::mt19937 zufall(20261222);
        for (int fall = 0; fall < kFaelle; ++fall) {
            const integermatrix m = Klassennetz(fall, zufall);
            Schreiben(dateien[fall % 4 == 3 ? 1 : 0], m, modularitaetsgruppen(m, static_cast<std::int32_t>(m.size())));
        }
    }
    for (const auto& [netze, anteil] : {std::pair{wahlen, "0.98"}, std::pair{bewertungen, "0.98"}}) {
        const CliErgebnis e = RunProgram({"/usr/bin/python3", kPruefer, netze.string(), anteil}, folder.path());
        EXPECT_EQ(e.status, 0) << e.ausgabe << e.fehler;
        std::cout << netze.filename().string() << ": " << e.ausgabe;
    }
}

}  // namespace
