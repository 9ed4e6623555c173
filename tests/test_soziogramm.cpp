// The sociogram as quarvelin-cli writes it, read back from the SVG that
// Graphviz made: one group per person and one per line, each with its title.

#include "testhilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const bool kFremdeLeckeUebergangen = (FremdeLeckeUebergehen(), true);

struct Person {
    int ellipsen = 0;
    bool rund = true;
    std::string fuellung;
};

struct Linie {
    std::string art;  // the id's first word: wahl, gegenseitig, ablehnung, gegenseitigeablehnung
    int von = 0;
    int nach = 0;
    std::string farbe;
    bool gestrichelt = false;
    int spitzen = 0;
};

struct Bild {
    std::map<int, Person> personen;
    std::vector<Linie> linien;
    std::string text;
};

std::string Attribut(const std::string& element, const std::string& name)
{
    const std::string muster = " " + name + "=\"";
    const std::size_t von = element.find(muster);
    if (von == std::string::npos)
        return "";
    const std::size_t anfang = von + muster.size();
    return element.substr(anfang, element.find('"', anfang) - anfang);
}

// The elements <art ...> of a piece of SVG, for each of the given arts.
std::vector<std::string> Elemente(const std::string& stueck)
{
    std::vector<std::string> elemente;
    for (std::size_t von = stueck.find('<'); von != std::string::npos; von = stueck.find('<', von + 1)) {
        for (const char* art : {"<ellipse ", "<path ", "<polygon "})
            if (stueck.compare(von, std::char_traits<char>::length(art), art) == 0)
                elemente.push_back(stueck.substr(von, stueck.find('>', von) + 1 - von));
    }
    return elemente;
}

// Graphviz puts a comment before every node and edge group; the text between
// two of them is one group, headed <g id="art_von[_nach]" class="node|edge">.
Bild Lesen(const std::string& svg)
{
    Bild bild;
    bild.text = svg;
    std::size_t anfang = 0;
    while ((anfang = svg.find("<!-- ", anfang)) != std::string::npos) {
        const std::size_t ende = svg.find("<!-- ", anfang + 5);
        const std::string stueck = svg.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
        anfang += 5;
        const std::size_t kopf = stueck.find("<g id=\"");
        if (kopf == std::string::npos)
            continue;
        const std::string id = Attribut(stueck.substr(kopf), "id");
        const std::string klasse = Attribut(stueck.substr(kopf), "class");
        if (klasse != "node" && klasse != "edge")
            continue;
        std::vector<std::string> teile;
        for (std::size_t von = 0;;) {
            const std::size_t bis = id.find('_', von);
            teile.push_back(id.substr(von, bis - von));
            if (bis == std::string::npos)
                break;
            von = bis + 1;
        }
        if (klasse == "node") {
            EXPECT_EQ(teile.size(), 2u) << id;
            EXPECT_EQ(teile[0], "person") << id;
            Person& p = bild.personen[std::stoi(teile.at(1))];
            for (const std::string& t : Elemente(stueck)) {
                if (t.rfind("<ellipse", 0) != 0)
                    continue;
                ++p.ellipsen;
                p.rund = p.rund && Attribut(t, "rx") == Attribut(t, "ry");
                if (p.fuellung.empty() && Attribut(t, "fill") != "none")
                    p.fuellung = Attribut(t, "fill");
            }
        } else {
            EXPECT_EQ(teile.size(), 3u) << id;
            Linie l;
            l.art = teile.at(0);
            l.von = std::stoi(teile.at(1));
            l.nach = std::stoi(teile.at(2));
            for (const std::string& t : Elemente(stueck)) {
                if (t.rfind("<path", 0) == 0) {
                    l.farbe = Attribut(t, "stroke");
                    l.gestrichelt = !Attribut(t, "stroke-dasharray").empty();
                } else if (t.rfind("<polygon", 0) == 0) {
                    ++l.spitzen;
                }
            }
            bild.linien.push_back(l);
        }
    }
    return bild;
}

std::vector<std::vector<int>> Matrix(const std::string& text)
{
    std::istringstream zeilen(text);
    std::vector<int> zahlen;
    for (int z; zeilen >> z;)
        zahlen.push_back(z);
    const auto n = static_cast<std::size_t>(std::lround(std::sqrt(zahlen.size())));
    std::vector<std::vector<int>> m(n, std::vector<int>(n));
    for (std::size_t t = 0; t < zahlen.size(); ++t)
        m[t / n][t % n] = zahlen[t];
    return m;
}

struct Ergebnis {
    CliErgebnis cli;
    std::string bericht;
    std::string bild;
    bool bildDa = false;
};

Ergebnis Zeichnen(const std::string& eingabe, const std::vector<std::string>& args, const std::string& datei = "s.svg")
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", eingabe);
    Ergebnis e;
    std::vector<std::string> alle{"--soziogramm", datei};
    alle.insert(alle.end(), args.begin(), args.end());
    e.cli = RunCli(folder.path(), alle);
    e.bericht = ReadBytes(folder.path() / "out.txt");
    e.bildDa = fs::exists(folder.path() / datei);
    if (e.bildDa)
        e.bild = ReadBytes(folder.path() / datei);
    return e;
}

// The first cells of the report's value line, without their blanks.
std::vector<std::string> Werte(const std::string& bericht, const std::string& trenner)
{
    const std::size_t zeile = bericht.find("\r\n") + 2;
    std::vector<std::string> zellen;
    std::size_t von = zeile;
    for (int zelle = 0; zelle < 2; ++zelle) {
        const std::size_t bis = bericht.find(trenner, von);
        std::string z = bericht.substr(von, bis - von);
        z.erase(0, z.find_first_not_of(' '));
        zellen.push_back(z);
        von = bis + trenner.size();
    }
    return zellen;
}

const std::string kKlein =
    "0 2 1 0 0 0\n"
    "1 0 3 0 0 0\n"
    "-1 0 0 0 0 0\n"
    "0 0 0 0 1 -1\n"
    "0 0 0 0 0 0\n"
    "0 0 0 -2 0 0";

const std::string kWahl = "#555555";
const std::string kGegenseitig = "#0072b2";
const std::string kAblehnung = "#d55e00";

TEST(Soziogramm, SmallNetworkShowsEverySignInBothViews)
{
    for (const char* art : {"netz", "zielscheibe"}) {
        SCOPED_TRACE(art);
        const Ergebnis e = Zeichnen(kKlein, {"--soziogramm-art", art});
        ASSERT_EQ(e.cli.status, 0) << e.cli.fehler;
        const Bild bild = Lesen(e.bild);

        ASSERT_EQ(bild.personen.size(), 6u);
        // Nobody chooses 4 (6 rejects it) or 6: their circles have two borders.
        for (const auto& [nummer, person] : bild.personen) {
            EXPECT_EQ(person.ellipsen, nummer == 4 || nummer == 6 ? 2 : 1) << "person " << nummer;
            EXPECT_TRUE(person.rund) << "person " << nummer;
        }
        // {1, 2, 3} and {4, 5} apart; 6 alone in grey.
        const auto farbe = [&](int p) { return bild.personen.at(p).fuellung; };
        EXPECT_EQ(farbe(1), farbe(2));
        EXPECT_EQ(farbe(1), farbe(3));
        EXPECT_EQ(farbe(4), farbe(5));
        EXPECT_NE(farbe(1), farbe(4));
        EXPECT_EQ(farbe(6), "#cccccc");

        struct Erwartet {
            std::string art;
            int von, nach;
            std::string farbe;
            bool gestrichelt;
            int spitzen;
        };
        const std::vector<Erwartet> erwartet = {
            {"gegenseitig", 1, 2, kGegenseitig, false, 2},         {"wahl", 1, 3, kWahl, false, 1},
            {"ablehnung", 3, 1, kAblehnung, true, 1},              {"wahl", 2, 3, kWahl, false, 1},
            {"wahl", 4, 5, kWahl, false, 1},                       {"gegenseitigeablehnung", 4, 6, kAblehnung, true, 2},
        };
        ASSERT_EQ(bild.linien.size(), erwartet.size());
        for (const Erwartet& x : erwartet) {
            const auto l = std::find_if(bild.linien.begin(), bild.linien.end(), [&](const Linie& l) {
                return l.art == x.art && l.von == x.von && l.nach == x.nach;
            });
            ASSERT_NE(l, bild.linien.end()) << x.art << " " << x.von << " " << x.nach;
            EXPECT_EQ(l->farbe, x.farbe) << x.art << " " << x.von;
            EXPECT_EQ(l->gestrichelt, x.gestrichelt) << x.art << " " << x.von;
            EXPECT_EQ(l->spitzen, x.spitzen) << x.art << " " << x.von;
        }

        const std::vector<std::string> werte = Werte(e.bericht, ";");
        EXPECT_NE(bild.text.find("Soziogramm: 6 Personen \u00B7 1.1 Symmetrie " + werte[0] +
                                 " \u00B7 1.2 Verkn\u00FCpftheit " + werte[1]),
                  std::string::npos);
    }
}

// Groups formed independently of the run: persons joined by positive values.
std::vector<int> Gruppen(const std::vector<std::vector<int>>& m)
{
    std::vector<int> g(m.size());
    std::iota(g.begin(), g.end(), 0);
    const auto wurzel = [&](int p) {
        while (g[p] != p)
            p = g[p];
        return p;
    };
    for (std::size_t i = 0; i < m.size(); ++i)
        for (std::size_t j = 0; j < m.size(); ++j)
            if (m[i][j] > 0)
                g[wurzel(static_cast<int>(i))] = wurzel(static_cast<int>(j));
    for (int& x : g)
        x = wurzel(x);
    return g;
}

TEST(Soziogramm, ReferenceNetworksHaveOneCircleAPersonAndOneLineAPair)
{
    struct Fall {
        const char* name;
        std::string eingabe;
        std::vector<std::string> args;
    };
    const Fall faelle[] = {
        {"the bundled example", ReadBytes(fs::path(QUARVELIN_EXAMPLES) / "schulklasse" / "in.txt"), {}},
        {"five-groups", ReadBytes(fs::path(QUARVELIN_TEST_DATA) / "bericht" / "five-groups" / "in.txt"),
         {"--trennzeichen", "<|>", "--gewicht", "2", "--indgewicht", "0.5"}},
        {"negative-k4", ReadBytes(fs::path(QUARVELIN_TEST_DATA) / "bericht" / "negative-k4" / "in.txt"),
         {"--potenzen", "4"}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ASSERT_FALSE(fall.eingabe.empty());
        const Ergebnis e = Zeichnen(fall.eingabe, fall.args);
        ASSERT_EQ(e.cli.status, 0) << e.cli.fehler;
        const Bild bild = Lesen(e.bild);
        const auto m = Matrix(fall.eingabe);
        const int n = static_cast<int>(m.size());
        const std::vector<int> gruppe = Gruppen(m);

        ASSERT_EQ(static_cast<int>(bild.personen.size()), n);
        std::map<int, std::string> gruppenfarbe;
        std::set<std::string> farben;
        for (int p = 1; p <= n; ++p) {
            bool gewaehlt = false;
            for (int q = 0; q < n; ++q)
                gewaehlt = gewaehlt || m[q][p - 1] > 0;
            EXPECT_EQ(bild.personen.at(p).ellipsen, gewaehlt ? 1 : 2) << "person " << p;
            const std::string& fuellung = bild.personen.at(p).fuellung;
            const bool allein = std::count(gruppe.begin(), gruppe.end(), gruppe[p - 1]) == 1;
            if (allein)
                continue;
            const auto [platz, neu] = gruppenfarbe.emplace(gruppe[p - 1], fuellung);
            EXPECT_EQ(platz->second, fuellung) << "person " << p;
            if (neu) {
                EXPECT_TRUE(farben.insert(fuellung).second) << "two groups in " << fuellung;
            }
        }

        // Pairs that choose or reject each other are one line; otherwise each
        // direction with a value is a line of its own.
        std::size_t linien = 0;
        std::map<std::pair<int, int>, int> paare;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const int a = m[i][j], b = m[j][i];
                linien += (a > 0 && b > 0) || (a < 0 && b < 0) ? 1 : (a != 0) + (b != 0);
            }
        EXPECT_EQ(bild.linien.size(), linien);
        for (const Linie& l : bild.linien) {
            const int wert = m[l.von - 1][l.nach - 1];
            EXPECT_EQ(l.gestrichelt, wert < 0) << l.von << " " << l.nach;
            EXPECT_EQ(l.spitzen, l.art.rfind("gegenseitig", 0) == 0 ? 2 : 1) << l.von << " " << l.nach;
            ++paare[{std::min(l.von, l.nach), std::max(l.von, l.nach)}];
        }
        for (const auto& [paar, anzahl] : paare)
            EXPECT_TRUE(anzahl == 1 || m[paar.first - 1][paar.second - 1] * m[paar.second - 1][paar.first - 1] < 0)
                << paar.first << " " << paar.second;
    }
}

TEST(Soziogramm, PngByTheEndingOfTheFile)
{
    const Ergebnis e = Zeichnen(kKlein, {"--soziogramm-art", "zielscheibe"}, "Bild.PNG");
    ASSERT_EQ(e.cli.status, 0) << e.cli.fehler;
    EXPECT_EQ(e.bild.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_GT(e.bild.size(), 1000u);
}

TEST(Soziogramm, NoRunThatFailsOrIsNotSquareLeavesOne)
{
    struct Fall {
        const char* name;
        std::string eingabe;
        std::vector<std::string> args;
        int status;
    };
    const Fall faelle[] = {
        {"a failed run", kKlein, {"--gewicht", "abc"}, 1},
        {"a count that is not square", "1 0 1", {}, 0},
        {"one person fails in section 1", "0", {}, 1},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", fall.eingabe);
        WriteBytes(folder.path() / "s.svg", "von einem fr\xFChren Lauf");
        std::vector<std::string> args{"--soziogramm", "s.svg"};
        args.insert(args.end(), fall.args.begin(), fall.args.end());
        const CliErgebnis e = RunCli(folder.path(), args);
        EXPECT_EQ(e.status, fall.status) << e.fehler;
        EXPECT_FALSE(fs::exists(folder.path() / "s.svg"));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2)
            << "only in.txt and out.txt";
    }
}

TEST(Soziogramm, ATargetThatCannotBeWrittenFailsTheRunWithOutTxtWhole)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", kKlein);
    const CliErgebnis ohne = RunCli(folder.path(), {});
    ASSERT_EQ(ohne.status, 0);
    const std::string bericht = ReadBytes(folder.path() / "out.txt");

    const CliErgebnis e = RunCli(folder.path(), {"--soziogramm", "fehlt/s.svg"});
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.fehler, "Datei nicht gefunden.\n");
    EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), bericht);
}

TEST(Soziogramm, WrongEndingOrViewIsAUsageErrorBeforeTheRun)
{
    const std::vector<std::string> faelle[] = {
        {"--soziogramm", "s.pdf"},
        {"--soziogramm", "svg"},
        {"--soziogramm", "s.svg", "--soziogramm-art", "kreis"},
    };
    for (const auto& args : faelle) {
        SCOPED_TRACE(args[1]);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kKlein);
        const CliErgebnis e = RunCli(folder.path(), args);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(std::count(e.fehler.begin(), e.fehler.end(), '\n'), 2) << e.fehler;
        EXPECT_NE(e.fehler.find("\nMehr mit --help.\n"), std::string::npos) << e.fehler;
        EXPECT_FALSE(fs::exists(folder.path() / "out.txt"));
    }
}

}  // namespace
