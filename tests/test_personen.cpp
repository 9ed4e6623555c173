/*
 * Checks the routines that keep sets of persons as vectors of fixed length: person numbers from 1
 * packed at the front, free slots as 0 behind them. Whole vectors are compared, so order and
 * leftover slots count as much as membership. The test data fit together: the search gives the
 * persons connected with a start person, the difference takes such a set off the rest, and the
 * printing turns a set into one report line. The printing tests share the module's one open
 * report, which must be opened, checked, written and closed before its bytes are read back.
 */
#include "sozroutinen/sozroutinen.h"
#include "testhilfe.h"
#include "textio/fehler.h"
#include "textio/textfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// einfuegen and, through it, erreichbare and differenz depend on the
// module-wide network size; every test sets it and puts the old value back.
class Personen : public ::testing::Test {
protected:
    void SetUp() override { gespeichert_ = anzahlpersonen; }
    void TearDown() override { anzahlpersonen = gespeichert_; }

private:
    std::int32_t gespeichert_ = 0;
};

// The relationships 1 to 5, 3 to 2 and 5 to 4 among five persons.
integermatrix fuenfPersonen()
{
    // Rows and columns count from 0, persons from 1, so m[0][4] is the relationship of person 1 to
    // person 5. The network falls into the groups 1, 5, 4 and 2, 3.
    integermatrix m(5, integervektor(5, 0));
    m[0][4] = 1;
    m[2][1] = 3;
    m[4][3] = 2;
    return m;
}

TEST_F(Personen, PersonenlisteZaehltAbEins)
{
    EXPECT_EQ(personenliste(3), (integervektor{1, 2, 3}));
    EXPECT_EQ(personenliste(1), (integervektor{1}));
}

TEST_F(Personen, IstelementPrueftNurDieErstenSlots)
{
    // Zero is searched for like a person number, so asking for 0 tells whether a free slot is left
    // among the first anzahl slots.
    struct Fall {
        std::int32_t x;
        std::int32_t anzahl;
        integervektor v;
        bool erwartet;
    };
    const std::vector<Fall> faelle = {
        {0, 3, {1, 2, 0}, true},   // a free slot exists
        {4, 3, {1, 2, 0}, false},
        {2, 3, {1, 2, 0}, true},
        {3, 2, {1, 2, 3}, false},  // slot 2 lies beyond the count
        {3, 3, {1, 2, 3}, true},
        {0, 3, {1, 2, 3}, false},  // full set
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(istelement(f.x, f.anzahl, f.v), f.erwartet) << "x=" << f.x << " anzahl=" << f.anzahl;
}

TEST_F(Personen, EinfuegenFuelltDenErstenFreienSlot)
{
    struct Fall {
        integervektor vorher;
        integervektor nachher;
    };
    const std::vector<Fall> faelle = {
        {{4, 0, 0}, {4, 7, 0}},
        {{4, 5, 6}, {4, 5, 6}},        // full: unchanged
        {{4, -1, 0}, {4, 7, 0}},       // any value below 1 is free
        {{4, 5, 6, 0}, {4, 5, 6, 0}},  // slot 3 lies beyond anzahlpersonen
        {{0, 0, 0}, {7, 0, 0}},
    };
    anzahlpersonen = 3;
    for (const Fall& f : faelle) {
        integervektor v = f.vorher;
        // The set is changed in place: the returned reference must be v itself. A number that
        // finds no free slot is dropped without an error.
        integervektor& ergebnis = einfuegen(7, v);
        EXPECT_EQ(&ergebnis, &v);
        EXPECT_EQ(v, f.nachher);
    }
}

TEST_F(Personen, ErreichbareSuchtInBeidenRichtungen)
{
    anzahlpersonen = 5;
    const integermatrix m = fuenfPersonen();
    struct Fall {
        integervektor start;
        integervektor erwartet;
    };
    // Only the first slot of start counts, so {1, 2, 3, 4, 5} gives the group of person 1 and not
    // everybody. From 4 the search runs against both arrows, to 5 and then to 1.
    const std::vector<Fall> faelle = {
        {{1, 2, 3, 4, 5}, {1, 5, 4, 0, 0}},  // 4 is found through 5
        {{2, 3, 0, 0, 0}, {2, 3, 0, 0, 0}},  // 3 to 2 against its direction
        {{4, 0, 0, 0, 0}, {4, 5, 1, 0, 0}},
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // free start: empty result
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(erreichbare(m, f.start, 5), f.erwartet);
}

TEST_F(Personen, ErreichbareListetInDerFolgeDerBreitensuche)
{
    // 1-4, 1-2, 2-6, 4-3: a depth-first search would give 1 2 6 4 3.
    anzahlpersonen = 6;
    integermatrix m(6, integervektor(6, 0));
    m[0][3] = 1;
    m[1][0] = 1;
    m[1][5] = 1;
    m[3][2] = 1;
    // Neighbours are taken in ascending order, level by level: 1 finds 2 and 4, then 2 finds 6,
    // then 4 finds 3. The relationship of 2 to 1 is followed backwards.
    EXPECT_EQ(erreichbare(m, {1, 0, 0, 0, 0, 0}, 6), (integervektor{1, 2, 4, 6, 3, 0}));
}

TEST_F(Personen, ErreichbareIgnoriertDiagonaleUndNichtPositiveEintraege)
{
    anzahlpersonen = 3;
    // The -1 and -2 lie between persons 1 and 2, the 5 and 1 on the diagonal. None of them links
    // two persons, so each start person stays alone.
    const integermatrix m = {{5, -1, 0}, {-2, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(erreichbare(m, {1, 0, 0}, 3), (integervektor{1, 0, 0}));
    EXPECT_EQ(erreichbare(m, {3, 0, 0}, 3), (integervektor{3, 0, 0}));
}

TEST_F(Personen, DifferenzBehaeltDieFolgeVonA)
{
    anzahlpersonen = 5;
    struct Fall {
        integervektor a;
        integervektor b;
        integervektor erwartet;
    };
    // What remains moves up to the front: taking 1, 5 and 4 from five persons leaves 2 and 3 in
    // slots 0 and 1. The order within b does not matter.
    const std::vector<Fall> faelle = {
        {{1, 2, 3, 4, 5}, {1, 5, 4, 0, 0}, {2, 3, 0, 0, 0}},
        {{5, 3, 1, 0, 0}, {2, 4, 0, 0, 0}, {5, 3, 1, 0, 0}},
        {{1, 0, 0, 0, 0}, {2, 3, 4, 5, 6}, {1, 0, 0, 0, 0}},  // a's free slots never become members
        {{1, 2, 0, 0, 0}, {2, 1, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(differenz(f.a, f.b, 5), f.erwartet);
}

TEST_F(Personen, AnzahlpositivZaehltWerteUeberNull)
{
    EXPECT_EQ(anzahlpositiv({1, 5, 4, 0, 0}, 5), 3);
    EXPECT_EQ(anzahlpositiv({3, -1, 2}, 3), 2);
    EXPECT_EQ(anzahlpositiv({1, 2, 3}, 2), 2);
    EXPECT_EQ(anzahlpositiv({0, 0, 0}, 3), 0);
}

TEST_F(Personen, MengeausgebenSchreibtEineBerichtszeile)
{
    struct Fall {
        integervektor v;
        std::int32_t n;
        std::string bytes;
    };
    // An empty set writes nothing, not even the line end.
    const std::vector<Fall> faelle = {
        {{1, 5, 4, 0, 0}, 5, "{1, 5, 4}\r\n"},
        {{3, 0, 0}, 3, "{3}\r\n"},
        {{0, 0, 0}, 3, ""},
        {{12, 2147483647, 100}, 3, "{12, 2147483647, 100}\r\n"},
    };
    for (const Fall& f : faelle) {
        TempFolder ordner;
        const auto datei = ordner.path() / "out.txt";
        OpenReport(datei.string());
        CheckResult();
        mengeausgeben(f.v, f.n);
        EXPECT_EQ(CloseText(ReportRecord()), 0);
        EXPECT_EQ(ReadBytes(datei), f.bytes);
    }
}

TEST_F(Personen, MengeausgebenHaengtZeilenAneinander)
{
    TempFolder ordner;
    const auto datei = ordner.path() / "out.txt";
    OpenReport(datei.string());
    CheckResult();
    mengeausgeben({2, 3, 0}, 3);
    mengeausgeben({0, 0, 0}, 3);
    mengeausgeben({1, 0, 0}, 3);
    EXPECT_EQ(CloseText(ReportRecord()), 0);
    EXPECT_EQ(ReadBytes(datei), "{2, 3}\r\n{1}\r\n");
}

TEST_F(Personen, MengeausgebenMeldetSchreibfehler)
{
    // More than one 128-byte block, so the full buffer reaches the device
    // while the set is being written.
    integervektor gross(40);
    // Forty numbers of four digits, 39 separators of two bytes, two braces and the line end make
    // 242 bytes.
    for (std::int32_t i = 0; i < 40; ++i)
        gross[i] = 1000 + i;
    TempFolder ordner;
    OpenReport((ordner.path() / "out.txt").string());
    CheckResult();
    {
        // No byte may go to the file: its writes fail as at a file-size limit.
        const auto alt = std::signal(SIGXFSZ, SIG_IGN);
        rlimit grenze{};
        ::getrlimit(RLIMIT_FSIZE, &grenze);
        rlimit keine = grenze;
        // Only the soft limit drops, so it can be raised again without privileges. SIGXFSZ has to
        // be ignored meanwhile, because its default action would end the test program before the
        // failed write could be reported.
        keine.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &keine);
        EXPECT_THROW(mengeausgeben(gross, 40), Failure);
        ::setrlimit(RLIMIT_FSIZE, &grenze);
        std::signal(SIGXFSZ, alt);
    }
    CloseText(ReportRecord());
}

}  // namespace
