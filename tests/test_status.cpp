// The status of each person on small hand-made classes: the counts, both
// status groups, the p values worked out by hand, and the line of a class
// that has no status, computed under the run's traps.

#include "sozroutinen/status.h"
#include "testhilfe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using G = Statusgruppe;

struct Fall {
    const char* name;
    integermatrix m;
    std::string ohnestatus;
    integervektor gewaehlt, abgelehnt, gegenseitig, wahlen, ablehnungen;
    std::vector<G> coiedodge, newcombbukowski;
};

// Klasse6: person 5 rejected by all five others and chosen by none, person
// 1 chosen by all; values other than 1 and -1 and a self-choice weigh
// nothing. z values by hand: person 1 SP 1.092, person 2 SP 0.824 (neither
// above 1 nor within 0.5), persons 4 and 6 SI -1.126.
// Klasse7: person 1 chosen by three and rejected by three (SI 2.10);
// person 4 has SP -1.43 but zLL < 0 and SI -0.996, so nothing fits.
const std::vector<Fall> kFaelle = {
    {"Klasse6",
     {{0, 3, 1, 0, -2, 0},
      {1, 0, 1, 0, -1, 0},
      {1, 1, 0, 0, -1, 0},
      {1, 1, 0, 2, -1, 0},
      {1, 1, 0, 0, 0, 0},
      {1, 0, 0, 0, -1, 0}},
     "",
     {5, 4, 2, 0, 0, 0},
     {0, 0, 0, 0, 5, 0},
     {2, 2, 2, 0, 0, 0},
     {2, 2, 2, 2, 2, 1},
     {1, 1, 1, 1, 0, 1},
     {G::Beliebt, G::NichtEingeordnet, G::Durchschnittlich, G::Unbeachtet, G::Abgelehnt, G::Unbeachtet},
     {G::Beliebt, G::Durchschnittlich, G::Durchschnittlich, G::Unbeachtet, G::Abgelehnt, G::Unbeachtet}},
    {"Klasse7",
     {{0, 1, 0, 0, 0, 0, 0},
      {1, 0, 1, 0, 0, 0, 0},
      {1, 1, 0, 0, 0, 0, 0},
      {1, 0, 0, 0, 1, 0, 0},
      {-1, 0, 0, 0, 0, 1, 0},
      {-1, 0, 0, 0, 0, 0, 1},
      {-1, 0, 0, 0, 1, 0, 0}},
     "",
     {3, 2, 1, 0, 2, 1, 1},
     {3, 0, 0, 0, 0, 0, 0},
     {1, 2, 1, 0, 0, 0, 0},
     {1, 2, 2, 2, 1, 1, 1},
     {0, 0, 0, 0, 1, 1, 1},
     {G::Kontrovers, G::Beliebt, G::Durchschnittlich, G::NichtEingeordnet, G::Beliebt, G::Durchschnittlich,
      G::Durchschnittlich},
     {G::Kontrovers, G::Durchschnittlich, G::Durchschnittlich, G::Durchschnittlich, G::Durchschnittlich,
      G::Durchschnittlich, G::Durchschnittlich}},
    // SP is exactly 1, 1, 0, -1 and -1: chosen (1, 1, 1, 0, 0) and rejected
    // (1, 1, 2, 2, 2) times. Rounding gives 1.0000000000000002 for the first
    // two, which must not make them popular, nor the last two rejected.
    {"GenauAufDerGrenze",
     {{0, 0, -1, 0, -1}, {1, 0, -1, 0, -1}, {0, 0, 0, -1, 0}, {0, 1, 0, 0, 0}, {-1, -1, 1, -1, 0}},
     "",
     {1, 1, 1, 0, 0}, {1, 1, 2, 2, 2}, {0, 0, 0, 0, 0}, {0, 1, 0, 1, 1}, {2, 2, 1, 0, 3},
     {G::NichtEingeordnet, G::NichtEingeordnet, G::Kontrovers, G::NichtEingeordnet, G::NichtEingeordnet},
     {G::Durchschnittlich, G::Durchschnittlich, G::Durchschnittlich, G::Durchschnittlich, G::Durchschnittlich}},
    {"OhneAblehnungen",
     {{0, 1, 1}, {1, 0, 0}, {1, 0, 0}},
     "ohne Ablehnungen keine Statusgruppen",
     {2, 1, 1}, {0, 0, 0}, {2, 1, 1}, {2, 1, 1}, {0, 0, 0},
     {G::Keine, G::Keine, G::Keine}, {G::Keine, G::Keine, G::Keine}},
    {"ZweiPersonen",
     {{0, -1}, {1, 0}},
     "mit weniger als 3 Personen keine Statusgruppen",
     {1, 0}, {0, 1}, {0, 0}, {0, 1}, {1, 0},
     {G::Keine, G::Keine}, {G::Keine, G::Keine}},
    {"AlleGleichOftGewaehlt",
     {{0, 1, -1}, {0, 0, 1}, {1, 0, 0}},
     "alle gleich oft gewählt: keine Statusgruppen",
     {1, 1, 1}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0},
     {G::Keine, G::Keine, G::Keine}, {G::Keine, G::Keine, G::Keine}},
    {"AlleGleichOftAbgelehnt",
     {{0, 1, -1}, {-1, 0, 1}, {0, -1, 0}},
     "alle gleich oft abgelehnt: keine Statusgruppen",
     {0, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 1, 0}, {1, 1, 1},
     {G::Keine, G::Keine, G::Keine}, {G::Keine, G::Keine, G::Keine}},
    // Chosen and rejected (1, 0, 0) times: zLM - zLL is 0 for everybody.
    {"PraeferenzOhneStreuung",
     {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}},
     "soziale Präferenz (SP) ohne Streuung: keine Statusgruppen",
     {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1},
     {G::Keine, G::Keine, G::Keine}, {G::Keine, G::Keine, G::Keine}},
    // Chosen (3, 0, 0, 0) and rejected (0, 2, 2, 2) times: deviations
    // proportional with a negative factor, so zLM + zLL is 0 for everybody.
    {"EinflussOhneStreuung",
     {{0, -1, -1, 0}, {1, 0, 0, -1}, {1, 0, 0, -1}, {1, -1, -1, 0}},
     "sozialer Einfluss (SI) ohne Streuung: keine Statusgruppen",
     {3, 0, 0, 0}, {0, 2, 2, 2}, {0, 0, 0, 0}, {0, 1, 1, 1}, {2, 1, 1, 2},
     {G::Keine, G::Keine, G::Keine, G::Keine}, {G::Keine, G::Keine, G::Keine, G::Keine}},
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class Status : public ::testing::TestWithParam<Fall> {};

TEST_P(Status, ZaehltUndOrdnetEin)
{
    const Fall& f = GetParam();
    Klassenstatus k;
    // Degenerate classes must not fault where the run computes them.
    const TrapsEnabled fallen;
    k = StatusBerechnen(f.m);
    EXPECT_EQ(k.ohnestatus, f.ohnestatus);
    ASSERT_EQ(k.personen.size(), f.m.size());
    for (std::size_t q = 0; q < f.m.size(); ++q) {
        const Personenstatus& s = k.personen[q];
        SCOPED_TRACE("Person " + std::to_string(q + 1));
        EXPECT_EQ(s.gewaehlt, f.gewaehlt[q]);
        EXPECT_EQ(s.abgelehnt, f.abgelehnt[q]);
        EXPECT_EQ(s.gegenseitig, f.gegenseitig[q]);
        EXPECT_EQ(s.wahlen, f.wahlen[q]);
        EXPECT_EQ(s.ablehnungen, f.ablehnungen[q]);
        EXPECT_EQ(Statusname(s.coiedodge), Statusname(f.coiedodge[q]));
        EXPECT_EQ(Statusname(s.newcombbukowski), Statusname(f.newcombbukowski[q]));
    }
}

INSTANTIATE_TEST_SUITE_P(Klassen, Status, ::testing::ValuesIn(kFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

// Klasse6 by hand: the raters' chances 2/5 (1/5 for person 6) to choose and
// 1/5 to reject; z values from the counts with divisor n - 1.
TEST(StatusWerte, KlasseSechsVonHand)
{
    const Klassenstatus k = StatusBerechnen(kFaelle[0].m);
    const auto& p = k.personen;
    EXPECT_NEAR(p[0].plm, 0.4 * 0.4 * 0.4 * 0.4 * 0.2, 1e-15);
    EXPECT_NEAR(p[1].plm, 0.0256 * 0.8 + 4 * 0.064 * 0.6 * 0.2 + 0.00512, 1e-15);
    EXPECT_NEAR(p[4].pll, 0.2 * 0.2 * 0.2 * 0.2 * 0.2, 1e-15);
    EXPECT_NEAR(p[3].plmll, 0.4 * 0.4 * 0.4 * 0.6 * 0.6, 1e-15);
    EXPECT_NEAR(p[5].plmll, 0.4 * 0.4 * 0.4 * 0.4 * 0.6, 1e-15);
    EXPECT_DOUBLE_EQ(p[3].plm, 1.0);
    EXPECT_DOUBLE_EQ(p[4].plm, 1.0);
    // zLL: one person 5 times rejected out of 6, sd sqrt(25/6).
    EXPECT_NEAR(p[4].zll, (5.0 - 5.0 / 6) / std::sqrt(25.0 / 6), 1e-12);
    EXPECT_NEAR(p[0].zlm, (5.0 - 11.0 / 6) / std::sqrt((149.0 / 6) / 5), 1e-12);
    double summe = 0, quadrate = 0;
    for (const Personenstatus& s : p) {
        summe += s.sp;
        quadrate += s.sp * s.sp;
    }
    EXPECT_NEAR(summe, 0.0, 1e-12);
    EXPECT_NEAR(quadrate / 5, 1.0, 1e-12);
}

TEST(StatusWerte, Namen)
{
    EXPECT_EQ(Statusname(G::Keine), "");
    EXPECT_EQ(Statusname(G::Beliebt), "beliebt");
    EXPECT_EQ(Statusname(G::Abgelehnt), "abgelehnt");
    EXPECT_EQ(Statusname(G::Unbeachtet), "unbeachtet");
    EXPECT_EQ(Statusname(G::Kontrovers), "kontrovers");
    EXPECT_EQ(Statusname(G::Durchschnittlich), "durchschnittlich");
    EXPECT_EQ(Statusname(G::NichtEingeordnet), "nicht eingeordnet");
}

}  // namespace
