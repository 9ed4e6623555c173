// Runs whose divisor c overflows: the doubling that stands in for the loop on
// the reset matrix against the plain loop of every pass, on networks whose
// sums grow polynomially, repeat, vanish, or come near the end of the double
// range, with k where the plain loop still finishes.

#include "tests/referenz/literal.h"
#include "bench/netzgenerator.h"
#include "run/fortschritt.h"
#include "textio/fehler.h"
#include "testhilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Everybody relates to everybody, themselves included.
Kanten Vollstaendig(int n)
{
    Kanten kanten;
    for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q)
            kanten.emplace_back(p, q);
    return kanten;
}

struct Ausgang {
    std::string bericht;
    std::string fehler;
    std::int64_t erreicht = 0;  // the last pass that the loop on the reset matrix reported
};

Ausgang Lauf(Laufeingang analyse, const std::string& eingabe, const std::string& potenzen)
{
    Ausgang ausgang;
    SetFortschrittsmelder([&ausgang](std::string_view schritt, std::int64_t erledigt, std::int64_t) {
        if (schritt == "Potenzen der zurückgesetzten Matrix")
            ausgang.erreicht = std::max(ausgang.erreicht, erledigt);
    });
    const Laufausgang lauf = LaufImOrdner(eingabe, [&] { analyse({"", potenzen, "", ""}, {}); });
    SetFortschrittsmelder(nullptr);
    ausgang.bericht = lauf.bericht;
    ausgang.fehler = lauf.fehler;
    return ausgang;
}

// What item 1.6 says, or that it was not reached.
std::string Mass16(const std::string& bericht)
{
    const std::size_t zeile = bericht.find("\r\n") + 2;
    const std::size_t ende = bericht.find("\r\n", zeile);
    if (ende == std::string::npos)
        return "not written";
    const std::string werte = bericht.substr(zeile, ende - zeile);
    return werte.substr(werte.rfind(';') - 1, 1);
}

TEST(Potenzen, DoublingWritesTheBytesOfEveryPass)
{
    struct Fall {
        const char* name;
        std::string eingabe;
        std::vector<int> potenzen;
        enum { Abgekuerzt, Voll, Beliebig } schleife;  // whether the doubling must decide, or leave it to the loop
    };
    Kanten kette;  // eight persons in a chain, each related to themselves: sums grow as k^8
    for (int i = 0; i < 8; ++i)
        kette.emplace_back(i, i);
    for (int i = 0; i < 7; ++i)
        kette.emplace_back(i, i + 1);
    // Each of 52 persons relates to all behind them: B^52 = 0, but only after
    // more passes than the doubling costs, and with sums above 2^53 on the way.
    Kanten vorwaerts;
    for (int p = 0; p < 52; ++p)
        for (int q = p + 1; q < 52; ++q)
            vorwaerts.emplace_back(p, q);
    std::vector<int> fibonacci(25);  // sums pass the double range near k = 1475
    for (int i = 0; i < 25; ++i)
        fibonacci[i] = 1462 + i;
    std::vector<int> plastisch(25);  // near k = 2521, with values of three persons
    for (int i = 0; i < 25; ++i)
        plastisch[i] = 2510 + i;
    const Fall faelle[] = {
        {"two joined 2-cycles", KantenNetz(4, {{0, 1}, {1, 0}, {1, 2}, {2, 3}, {3, 2}}, 3), {1025, 2048, 5000}, Fall::Abgekuerzt},
        {"a self-relation leading on", KantenNetz(2, {{0, 0}, {0, 1}, {1, 1}}, 3), {1025, 4999}, Fall::Abgekuerzt},
        {"a chain of self-relations", KantenNetz(8, kette, 3), {1500, 5000}, Fall::Abgekuerzt},
        {"cycles of 3, 4 and 5 with a chain", KreiseMitKette(2, 3), {1200, 3001}, Fall::Abgekuerzt},
        {"a chain that vanishes", KantenNetz(4, {{0, 1}, {1, 2}, {2, 3}}, 3), {2000}, Fall::Beliebig},
        {"everybody related to all behind", KantenNetz(52, vorwaerts, 3), {200}, Fall::Abgekuerzt},
        {"a cycle of five", KantenNetz(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}, 3), {1025, 4097}, Fall::Beliebig},
        {"three related to all", KantenNetz(3, Vollstaendig(3), 3), {1025, 5000}, Fall::Abgekuerzt},
        // Two persons related to all: the exact row sums of S reach 2^1024 - 2
        // at k = 1023, too near to decide, and pass 2^1024 from k = 1024 on.
        {"two related to all", KantenNetz(2, Vollstaendig(2), 3), {1022, 1024, 1025}, Fall::Abgekuerzt},
        {"two related to all, too near to tell", KantenNetz(2, Vollstaendig(2), 3), {1023}, Fall::Voll},
        // Eight related to all: at k = 341 the sums stay below 2^1024 but the
        // sum over B^k of item 1.6 overflows; at 342 the sums themselves.
        {"eight related to all", KantenNetz(8, Vollstaendig(8), 3), {341, 342}, Fall::Abgekuerzt},
        {"fibonacci", KantenNetz(2, {{0, 0}, {0, 1}, {1, 0}}, 3), fibonacci, Fall::Beliebig},
        {"plastic", KantenNetz(3, {{0, 1}, {1, 2}, {2, 0}, {2, 1}}, 3), plastisch, Fall::Beliebig},
    };
    std::vector<std::string> enden;
    for (const Fall& fall : faelle)
        for (const int k : fall.potenzen) {
            SCOPED_TRACE(std::string(fall.name) + ", k = " + std::to_string(k));
            const Ausgang schnell = Lauf(Analyse, fall.eingabe, std::to_string(k));
            const Ausgang literal = Lauf(LiteralAnalyse, fall.eingabe, std::to_string(k));
            EXPECT_EQ(schnell.fehler, "Gleitkommaüberlauf");
            EXPECT_EQ(schnell.fehler, literal.fehler);
            EXPECT_TRUE(schnell.bericht == literal.bericht) << "reports differ";
            if (fall.schleife == Fall::Abgekuerzt) {
                EXPECT_LT(schnell.erreicht, k / 4);
            } else if (fall.schleife == Fall::Voll) {
                EXPECT_EQ(schnell.erreicht, k);
            }
            enden.push_back(Mass16(literal.bericht));
        }
    // Every ending before c must have been met: B^k zero, not zero, and a failure before item 1.6.
    for (const char* ende : {"0", "1", "not written"})
        EXPECT_NE(std::find(enden.begin(), enden.end(), ende), enden.end()) << ende;
}

// Sparse random networks, some of whose powers grow without bound and some
// die out, at k where the plain loop still finishes.
TEST(Potenzen, RandomNetworksWithManyPowers)
{
    std::mt19937 zufall(4099);
    for (int fall = 0; fall < 24; ++fall) {
        const int n = std::uniform_int_distribution<int>(2, 12)(zufall);
        const double dichte = std::uniform_real_distribution<double>(0.05, 0.3)(zufall);
        const int k = std::uniform_int_distribution<int>(1025, 5000)(zufall);
        const std::string eingabe = ZufallsNetz(n, dichte, zufall());
        SCOPED_TRACE("case " + std::to_string(fall) + ": n = " + std::to_string(n) + ", k = " + std::to_string(k));
        const Ausgang schnell = Lauf(Analyse, eingabe, std::to_string(k));
        const Ausgang literal = Lauf(LiteralAnalyse, eingabe, std::to_string(k));
        EXPECT_EQ(schnell.fehler, literal.fehler);
        EXPECT_TRUE(schnell.bericht == literal.bericht) << "reports differ";
    }
}

// The largest k on networks whose sums stay far below the double range for
// every k: item 1.6 and the groups are those of a k that the plain loop
// finishes, and the run ends at c with the same message.
TEST(Potenzen, TheLargestPowerEndsAtOnce)
{
    const std::pair<const char*, std::string> faelle[] = {
        {"two joined 2-cycles", KantenNetz(4, {{0, 1}, {1, 0}, {1, 2}, {2, 3}, {3, 2}}, 3)},
        {"a self-relation leading on", KantenNetz(2, {{0, 0}, {0, 1}, {1, 1}}, 3)},
        {"30 persons in cycles of 3, 4 and 5 with a chain", KreiseMitKette(18, 3)},
    };
    for (const auto& [name, eingabe] : faelle) {
        SCOPED_TRACE(name);
        const Ausgang schnell = Lauf(Analyse, eingabe, "2147483647");
        const Ausgang literal = Lauf(LiteralAnalyse, eingabe, "1100");
        EXPECT_EQ(schnell.fehler, "Gleitkommaüberlauf");
        EXPECT_TRUE(schnell.bericht == literal.bericht) << "reports differ";
        EXPECT_LT(schnell.erreicht, 1100);
    }
}

}  // namespace
