// The analysis against its plain transcription: on random networks and
// parameter texts both write the same bytes and fail with the same message.

#include "tests/referenz/literal.h"
#include "bench/netzgenerator.h"
#include "sozroutinen/matrixrechnung.h"
#include "textio/fehler.h"
#include "testhilfe.h"
#include "zufallsfaelle.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

Laufausgang Lauf(Laufeingang analyse, const std::string& eingabe, const Parametertexte& texte)
{
    // The analysis runs in a fresh folder for each call, so the two runs of a comparison cannot
    // read each other's out.txt. An exception it throws comes back as text in fehler and does not
    // end the test.
    return LaufImOrdner(eingabe, [&] { analyse(texte, {}); });
}

TEST(Vergleich, FastAndPlainRunsWriteTheSameBytes)
{
    // The fixed seed starts the generator the same way on every run, so a case number from a
    // failure trace can be met again.
    std::mt19937 zufall(20261222);
    int fehlschlaege = 0;
    for (int fall = 0; fall < 300; ++fall) {
        const auto [eingabe, texte] = NaechsterZufallsfall(zufall, fall);
        SCOPED_TRACE("case " + std::to_string(fall) + ": gewicht='" + texte.gewicht +
                     "' potenzen='" + texte.potenzen + "' indgewicht='" + texte.indgewicht + "'");
        const Laufausgang schnell = Lauf(Analyse, eingabe, texte);
        const Laufausgang literal = Lauf(LiteralAnalyse, eingabe, texte);
        EXPECT_EQ(schnell.fehler, literal.fehler);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole reports into the
        // log.
        EXPECT_TRUE(schnell.bericht == literal.bericht) << "reports differ";
        fehlschlaege += schnell.fehler.empty() ? 0 : 1;
    }
    // Both kinds of ending must have been exercised.
    EXPECT_GT(fehlschlaege, 30);
    // Of the 300 cases, between 31 and 269 may end in an error.
    EXPECT_LT(fehlschlaege, 270);
}

// Powers that repeat or vanish: cycles, unions of cycles, cycles with tails.
TEST(Vergleich, RepeatingPowersGiveTheSameBytesAsEveryPass)
{
    const auto netz = [](int n, const Kanten& kanten) { return KantenNetz(n, kanten, 2); };
    struct Fall {
        const char* name;
        std::string eingabe;
        std::vector<std::string> potenzen;
    };
    // The exponents are large against the periods of the networks. Cycles of two and three line up
    // again after six steps, so 301 = 50 * 6 + 1 and 439 = 73 * 6 + 1 both land on the first step.
    // In the joined cycles the number of walks from one cycle into the other grows with the
    // length, so no period exists.
    const Fall faelle[] = {
        {"two persons both ways", netz(2, {{0, 1}, {1, 0}}), {"100", "1000", "1023"}},
        {"a cycle of five", netz(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}), {"300", "440"}},
        {"cycles of two and three", netz(5, {{0, 1}, {1, 0}, {2, 3}, {3, 4}, {4, 2}}), {"301", "439"}},
        {"a cycle with a tail", netz(5, {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {4, 3}}), {"333", "440"}},
        {"two joined cycles grow without repeating", netz(4, {{0, 1}, {1, 0}, {1, 2}, {2, 3}, {3, 2}}), {"500"}},
        {"a self-relation", netz(3, {{0, 0}, {0, 1}, {1, 2}}), {"600"}},
    };
    for (const Fall& fall : faelle)
        for (const std::string& k : fall.potenzen)
            for (const char* x : {"", "-1", "2"}) {
                SCOPED_TRACE(std::string(fall.name) + ", k = " + k + ", x = " + x);
                const Parametertexte texte{x, k, "", ""};
                const Laufausgang schnell = Lauf(Analyse, fall.eingabe, texte);
                const Laufausgang literal = Lauf(LiteralAnalyse, fall.eingabe, texte);
                EXPECT_EQ(schnell.fehler, literal.fehler);
                EXPECT_TRUE(schnell.bericht == literal.bericht) << "reports differ";
            }
}

// Every matrix product, sum and scaling spread over the threads.
TEST(Vergleich, ADenseNetworkOnAllCores)
{
    struct UeberallParallel {
        // The initialiser sets the threshold to 1 and keeps what the call returned. The destructor
        // hands that back, so later tests in the same process run with the former setting.
        std::int64_t bisher = parallelabsetzen(1);
        ~UeberallParallel() { parallelabsetzen(bisher); }
    } ueberall;
    // Values -1, 0 and 1 keep the power sums far from overflow.
    const std::string eingabe = ZufallsNetz(40, 0.9, 4711, -1, 1);
    const Parametertexte texte{"", "5", "", ""};
    const Laufausgang schnell = Lauf(Analyse, eingabe, texte);
    const Laufausgang literal = Lauf(LiteralAnalyse, eingabe, texte);
    EXPECT_EQ(schnell.fehler, literal.fehler);
    EXPECT_TRUE(schnell.bericht == literal.bericht) << "reports differ";
    // Two runs that failed alike would both have empty reports and pass the checks above; the size
    // rules that out.
    EXPECT_GT(schnell.bericht.size(), 1000u);
}

}  // namespace
