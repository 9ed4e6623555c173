// The status of each person on small hand-made classes: the counts, both
// status groups, the p values worked out by hand, and the line of a class
// that has no status, computed under the run's traps; the status table of
// the command line on simulated classes against status_pruefen.py.

#include "sozroutinen/status.h"
#include "testhilfe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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

// Draws below k from the raw generator, the same on every library.
std::uint32_t Zahl(std::mt19937& zufall, std::uint32_t k) { return zufall() % k; }

// A class of 20 to 30: each pupil chooses three classmates (ranked 3, 2, 1
// or all 1) and rejects up to two (-1 or -2), one in eight answers nothing;
// one pupil draws many of the rejections and nobody chooses two others.
integermatrix Simulierteklasse(std::mt19937& zufall, bool rangfolge)
{
    const std::size_t n = 20 + Zahl(zufall, 11);
    integermatrix m(n, integervektor(n, 0));
    const std::size_t abgelehnt = Zahl(zufall, static_cast<std::uint32_t>(n));
    const std::size_t ungewaehlt[2] = {(abgelehnt + 1) % n, (abgelehnt + 2) % n};
    for (std::size_t p = 0; p < n; ++p) {
        if (Zahl(zufall, 8) == 0)
            continue;
        auto frei = [&](std::size_t q) { return q != p && m[p][q] == 0; };
        for (std::int32_t w = 3; w > 0;) {
            const std::size_t q = Zahl(zufall, static_cast<std::uint32_t>(n));
            if (frei(q) && q != ungewaehlt[0] && q != ungewaehlt[1])
                m[p][q] = rangfolge ? w-- : (w--, 1);
        }
        const std::uint32_t ablehnungen = Zahl(zufall, 3);
        for (std::uint32_t a = 0; a < ablehnungen; ++a) {
            const std::size_t q = Zahl(zufall, 3) != 0 ? abgelehnt : Zahl(zufall, static_cast<std::uint32_t>(n));
            if (frei(q))
                m[p][q] = Zahl(zufall, 2) == 0 ? -1 : -2;
        }
    }
    return m;
}

std::string Eingabe(const integermatrix& m)
{
    // Nothing after the last number: a line break there would be one more.
    std::string text;
    for (std::size_t p = 0; p < m.size(); ++p)
        for (std::size_t q = 0; q < m.size(); ++q)
            text += (q > 0 ? " " : p > 0 ? "\r\n" : "") + std::to_string(m[p][q]);
    return text;
}

// Names that a spreadsheet or a CSV reader could take for something else.
std::string Namen(std::size_t n)
{
    const std::vector<std::string> besondere = {"=1+1", "Kim; Lee", "\"Ede\"", "-Zoë", "@Jo", "Änne"};
    std::string text;
    for (std::size_t p = 0; p < n; ++p)
        text += (p < besondere.size() ? besondere[p] : "Kind " + std::to_string(p + 1)) + "\n";
    return text;
}

TEST(StatusTabelle, StimmtMitEinerEigenenRechnungUeberein)
{
    if (RunProgram({"/usr/bin/python3", "-c", "import statistics, fractions, decimal"}, fs::current_path()).status != 0)
        GTEST_SKIP() << "python3 is not installed: the reference check needs it";
    TempFolder folder;
    std::mt19937 zufall(20270114);
    std::vector<std::string> argumente = {"/usr/bin/python3",
                                          (fs::path(QUARVELIN_TEST_DATA) / ".." / "status_pruefen.py").string()};
    for (int fall = 0; fall < 20; ++fall) {
        const fs::path ordner = folder.path() / std::to_string(fall);
        fs::create_directory(ordner);
        const integermatrix m = Simulierteklasse(zufall, fall % 2 == 0);
        WriteBytes(ordner / "in.txt", Eingabe(m));
        if (fall % 4 == 1)
            WriteBytes(ordner / "namen.txt", Namen(m.size()));
        const CliErgebnis e = RunCli(ordner, {"--status", "status.csv"});
        ASSERT_EQ(e.status, 0) << e.fehler;
        argumente.push_back(ordner.string());
    }
    // A class without rejections: counts only, and the line says why.
    const fs::path ohne = folder.path() / "ohne";
    fs::create_directory(ohne);
    WriteBytes(ohne / "in.txt", "0 1 1\r\n1 0 0\r\n0 1 0");
    const CliErgebnis e = RunCli(ohne, {"--status", "status.csv"});
    ASSERT_EQ(e.status, 0) << e.fehler;
    EXPECT_EQ(e.fehler, "quarvelin-cli: status.csv: ohne Ablehnungen keine Statusgruppen.\n");
    argumente.push_back(ohne.string());

    const CliErgebnis pruefung = RunProgram(argumente, folder.path());
    EXPECT_EQ(pruefung.status, 0) << pruefung.ausgabe << pruefung.fehler;
    std::cout << pruefung.ausgabe;
}

// The bytes themselves: BOM, header, ";", decimal comma, CR LF, empty cells
// for what a class without status lacks and for a person in no subgroup.
TEST(StatusTabelle, Form)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", "0 1 0\r\n1 0 0\r\n0 1 0");
    ASSERT_EQ(RunCli(folder.path(), {"--status", "s.csv"}).status, 0);
    EXPECT_EQ(ReadBytes(folder.path() / "s.csv"),
              "\xEF\xBB\xBFPerson;Name;gew\xC3\xA4hlt;abgelehnt;gegenseitig;Wahlen;Ablehnungen;zLM;zLL;SP;SI;"
              "Status Coie/Dodge;p LM;p LL;p LM+LL;Status Newcomb/Bukowski;Untergruppe\r\n"
              "1;;1;0;1;1;0;;;;;;;;;;1\r\n"
              "2;;2;0;1;1;0;;;;;;;;;;1\r\n"
              "3;;0;0;0;1;0;;;;;;;;;;\r\n");

    WriteBytes(folder.path() / "in.txt", "0 1 -1\r\n1 0 0\r\n0 1 0");
    ASSERT_EQ(RunCli(folder.path(), {"--status", "s.csv"}).status, 0);
    const std::string csv = ReadBytes(folder.path() / "s.csv");
    // By hand: zLM -1, zLL 2/sqrt(3); SP and SI of (1 - 1/sqrt(3), ...).
    EXPECT_NE(csv.find("\r\n3;;0;1;0;1;0;-1,0000;1,1547;-1,1154;0,2989;abgelehnt;1,0000;0,5000;0,5000;"
                       "durchschnittlich;\r\n"),
              std::string::npos)
        << csv;
}

// The sociogram's tooltips give the counts and the status of Coie and
// Dodge; without a status of the class, nothing after the counts.
TEST(StatusTabelle, TooltipsDesSoziogramms)
{
    TempFolder folder;
    std::string text;
    for (const integervektor& zeile : kFaelle[0].m)
        for (std::size_t q = 0; q < zeile.size(); ++q)
            text += std::to_string(zeile[q]) + (q + 1 < zeile.size() ? " " : "\n");
    text.pop_back();
    WriteBytes(folder.path() / "in.txt", text);
    WriteBytes(folder.path() / "namen.txt", "Ada\nBo\nCem\nDan\nTim\nUte\n");
    ASSERT_EQ(RunCli(folder.path(), {"--soziogramm", "s.dot"}).status, 0);
    const std::string dot = ReadBytes(folder.path() / "s.dot");
    EXPECT_NE(dot.find("tooltip=\"Tim (5): 0\u00D7 gew\u00E4hlt, 5\u00D7 abgelehnt, 0 gegenseitig \u00B7 abgelehnt\""),
              std::string::npos)
        << dot;
    EXPECT_NE(dot.find("tooltip=\"Ada (1): 5\u00D7 gew\u00E4hlt, 0\u00D7 abgelehnt, 2 gegenseitig, Untergruppe 1 "
                       "\u00B7 beliebt\""),
              std::string::npos);

    WriteBytes(folder.path() / "in.txt", "0 1 1\n1 0 0\n0 1 0");
    ASSERT_EQ(fs::remove(folder.path() / "namen.txt"), true);
    ASSERT_EQ(RunCli(folder.path(), {"--soziogramm", "s.dot"}).status, 0);
    EXPECT_NE(ReadBytes(folder.path() / "s.dot").find("tooltip=\"Person 3: 1\u00D7 gew\u00E4hlt, 0\u00D7 abgelehnt, "
                                                      "0 gegenseitig, Untergruppe 1\""),
              std::string::npos);
}

}  // namespace
