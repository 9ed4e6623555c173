// Both views of 200 random networks (3 in a sanitizer build), drawn as SVG
// and PNG in this process as a run draws them: each SVG has one shape a
// person and one line a related pair, and on the target no two persons
// overlap. QUARVELIN_BILDER=k draws only the first k random networks (the run
// under valgrind); the large ones come only with all of them.
// Then every combination of outputs a user can ask for, run as the program
// and the window run them: each format in both views, with and without the
// workbook and the names, on 3 networks (1 in a sanitizer build);
// QUARVELIN_KOMBINATIONSNETZE=k takes only the first k (the runs under
// valgrind).

#include "bench/netzgenerator.h"
#include "run/analyse.h"
#include "testhilfe.h"
#include "zusatz/soziogramm.h"
#include "zusatz/zusatzlauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using Matrix = std::vector<std::vector<int>>;

struct Netzfall {
    Matrix m;
    std::vector<std::string> namen;
};

// A class: groups that choose among themselves, a few choices and
// rejections between them, returned choices, choices answered by a
// rejection, isolates, now and then a self-relation and names with markup.
Netzfall NaechstesNetz(std::mt19937& zufall, int n)
{
    std::uniform_real_distribution<double> anteil(0.0, 1.0);
    std::uniform_int_distribution<int> wert(1, 3);
    const int gruppen = std::uniform_int_distribution<int>(1, std::max(1, std::min(5, n / 3)))(zufall);
    std::vector<int> gruppe(static_cast<std::size_t>(n));
    std::vector<bool> allein(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        gruppe[i] = std::uniform_int_distribution<int>(0, gruppen - 1)(zufall);
        allein[i] = anteil(zufall) < 0.08;
    }
    // Each person chooses some five of its group, at most a third of it.
    const double innen = std::min(0.35, 5.0 * gruppen / n);
    Netzfall fall{Matrix(n, std::vector<int>(n, 0)), {}};
    Matrix& m = fall.m;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j || allein[i] || allein[j])
                continue;
            const double wahl = gruppe[i] == gruppe[j] ? innen : 0.03;
            const double zufallswert = anteil(zufall);
            if (zufallswert < wahl)
                m[i][j] = wert(zufall);
            else if (zufallswert < wahl + 0.04)
                m[i][j] = -wert(zufall);
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (m[i][j] > 0 && m[j][i] == 0 && anteil(zufall) < 0.15)
                m[j][i] = anteil(zufall) < 0.5 ? wert(zufall) : -wert(zufall);
    if (anteil(zufall) < 0.15)
        m[0][0] = anteil(zufall) < 0.5 ? 2 : -1;
    static const char* const kNamen[] = {"J\u00FCrgen", "Zo\u00EB", "\u00D6mer", "\u00C4rzte & S\u00F6hne",
                                         "<i>Kai</i>", "Ren\u00E9e \"R\u00F6\"", "back\\slash", "",
                                         "Ein ganz besonders langer Name", "\u0141ukasz", "S\u00F8ren"};
    if (anteil(zufall) < 0.5)
        for (int i = 0; i < n; ++i)
            fall.namen.emplace_back(kNamen[std::uniform_int_distribution<std::size_t>(0, std::size(kNamen) - 1)(zufall)]);
    return fall;
}

// The run's result for a network, made in a folder of its own.
Laufergebnis Ergebnisvon(const Netzfall& fall)
{
    Laufergebnis ergebnis;
    // Few powers: the dense large networks would overflow them, and the picture needs none.
    EXPECT_EQ(LaufImOrdner(AlsEingabe(fall.m), [&] { ergebnis = Analyse({"", "3", "", ""}); }).fehler, "");
    ergebnis.namen = fall.namen;
    return ergebnis;
}

std::string Attribut(std::string_view element, std::string_view name)
{
    std::string muster = " ";
    muster.append(name).append("=\"");
    const std::size_t von = element.find(muster);
    if (von == std::string_view::npos)
        return "";
    const std::size_t anfang = von + muster.size();
    return std::string(element.substr(anfang, element.find('"', anfang) - anfang));
}

struct Kreis {
    double x = 0.0, y = 0.0, r = 0.0;
};

// The circle round a person's outer border: centred in its box, through its
// farthest point.
Kreis Umriss(std::string_view gruppe)
{
    std::vector<std::pair<double, double>> punkte;
    for (std::size_t von = gruppe.find('<'); von != std::string_view::npos; von = gruppe.find('<', von + 1)) {
        const std::string_view element = gruppe.substr(von, gruppe.find('>', von) - von);
        if (Attribut(element, "stroke") != "#333333")
            continue;
        if (element.rfind("<ellipse", 0) == 0) {
            const double x = std::stod(Attribut(element, "cx")), y = std::stod(Attribut(element, "cy"));
            const double rx = std::stod(Attribut(element, "rx")), ry = std::stod(Attribut(element, "ry"));
            punkte.insert(punkte.end(), {{x - rx, y}, {x + rx, y}, {x, y - ry}, {x, y + ry}});
        } else if (element.rfind("<polygon", 0) == 0) {
            std::istringstream zahlen(Attribut(element, "points"));
            double x = 0.0, y = 0.0;
            char komma = 0;
            while (zahlen >> x >> komma >> y)
                punkte.emplace_back(x, y);
        }
    }
    EXPECT_FALSE(punkte.empty());
    const auto [xmin, xmax] = std::minmax_element(punkte.begin(), punkte.end());
    const auto [ymin, ymax] = std::minmax_element(punkte.begin(), punkte.end(),
                                                  [](const auto& a, const auto& b) { return a.second < b.second; });
    Kreis k{(xmin->first + xmax->first) / 2.0, (ymin->second + ymax->second) / 2.0, 0.0};
    for (const auto& [x, y] : punkte)
        k.r = std::max(k.r, std::hypot(x - k.x, y - k.y));
    return k;
}

struct Svgbild {
    std::vector<Kreis> personen;  // by number, from 1
    std::set<std::pair<int, int>> paare;
    std::size_t linien = 0;
};

Svgbild Lesen(const std::string& svg, int n)
{
    Svgbild bild;
    bild.personen.resize(static_cast<std::size_t>(n) + 1);
    std::vector<int> gesehen(static_cast<std::size_t>(n) + 1, 0);
    for (std::size_t g = svg.find("<g id=\""); g != std::string::npos; g = svg.find("<g id=\"", g + 1)) {
        const std::size_t ende = svg.find("</g>", g);
        const std::string_view gruppe(svg.data() + g, ende - g);
        const std::string id = Attribut(gruppe, "id");
        int a = 0, b = 0;
        if (std::sscanf(id.c_str(), "person_%d", &a) == 1 && a >= 1 && a <= n) {
            ++gesehen[a];
            bild.personen[a] = Umriss(gruppe);
        } else if (Attribut(gruppe, "class") == "edge") {
            const std::size_t strich = id.find('_');
            EXPECT_EQ(std::sscanf(id.c_str() + strich, "_%d_%d", &a, &b), 2) << id;
            ++bild.linien;
            bild.paare.emplace(std::min(a, b), std::max(a, b));
        }
    }
    for (int p = 1; p <= n; ++p)
        EXPECT_EQ(gesehen[p], 1) << "person " << p;
    return bild;
}

std::set<std::pair<int, int>> Paare(const Matrix& m)
{
    std::set<std::pair<int, int>> paare;
    for (std::size_t i = 0; i < m.size(); ++i)
        for (std::size_t j = i; j < m.size(); ++j)
            if (m[i][j] != 0 || m[j][i] != 0)
                paare.emplace(static_cast<int>(i) + 1, static_cast<int>(j) + 1);
    return paare;
}

void UeberlappungenPruefen(const Svgbild& bild)
{
    for (std::size_t p = 1; p < bild.personen.size(); ++p)
        for (std::size_t q = p + 1; q < bild.personen.size(); ++q) {
            const Kreis& a = bild.personen[p];
            const Kreis& b = bild.personen[q];
            EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), a.r + b.r) << "persons " << p << " and " << q << " touch";
        }
}

void BilderPruefen(const Netzfall& fall, bool ueberlappung)
{
    const Laufergebnis ergebnis = Ergebnisvon(fall);
    const int n = static_cast<int>(fall.m.size());
    ASSERT_EQ(ergebnis.n, n);
    for (const Soziogrammart art : {Soziogrammart::Netz, Soziogrammart::Zielscheibe}) {
        SCOPED_TRACE(art == Soziogrammart::Netz ? "netz" : "zielscheibe");
        std::vector<std::string> bilder;
        const std::string fehler = FehlermeldungVon(
            [&] { bilder = SoziogrammZeichnen(SoziogrammDot(ergebnis, art), {Bildformat::Svg, Bildformat::Png}); });
        ASSERT_EQ(fehler, "");
        ASSERT_EQ(bilder.size(), 2u);
        const Svgbild bild = Lesen(bilder[0], n);
        EXPECT_EQ(bild.linien, bild.paare.size()) << "a pair with two lines";
        EXPECT_TRUE(bild.paare == Paare(fall.m));
        if (art == Soziogrammart::Zielscheibe && ueberlappung)
            UeberlappungenPruefen(bild);
        EXPECT_EQ(bilder[1].substr(0, 16), std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16));
        EXPECT_GT(bilder[1].size(), 2000u);
    }
}

constexpr int kAlle = 200;

int Anzahl()
{
    const char* anzahl = std::getenv("QUARVELIN_BILDER");
    return anzahl != nullptr ? std::atoi(anzahl) : QUARVELIN_BILDER_STANDARD;
}

// Four blocks of the same stream of networks, so that ctest spreads the
// sweep over the processor's cores.
constexpr int kBloecke = 4;
class Zufallsklassen : public ::testing::TestWithParam<int> {};

TEST_P(Zufallsklassen, DrawWholeInBothViews)
{
    std::mt19937 zufall(20261222);
    const int faelle = Anzahl();
    for (int f = 0; f < faelle; ++f) {
        const int n = std::uniform_int_distribution<int>(2, 60)(zufall);
        const Netzfall fall = NaechstesNetz(zufall, n);
        if (f % kBloecke != GetParam())
            continue;
        SCOPED_TRACE("network " + std::to_string(f) + ", " + std::to_string(n) + " persons:\n" + AlsEingabe(fall.m));
        BilderPruefen(fall, true);
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(SoziogrammBilder, Zufallsklassen, ::testing::Range(0, kBloecke));

// The largest classes the target is made for keep every person clear of the others.
TEST(SoziogrammBilder, LargeNetworksUpTo142Persons)
{
    if (Anzahl() < kAlle)
        GTEST_SKIP() << "only the first random classes";
    std::mt19937 zufall(142);
    for (const int n : {90, 142}) {
        SCOPED_TRACE(std::to_string(n) + " persons");
        BilderPruefen(NaechstesNetz(zufall, n), true);
    }
}

// --- Every combination of outputs -------------------------------------------

// The networks of the combinations: the smallest pair (the one a PDF beside
// a workbook once crashed on), the example class of 30 with its names and a
// random class of 60 whose names carry markup.
std::vector<Netzfall> Kombinationsnetze()
{
    std::vector<Netzfall> netze{{{{0, 1}, {1, 0}}, {"Anna", "Bo"}}};
    const char* anzahl = std::getenv("QUARVELIN_KOMBINATIONSNETZE");
    const std::size_t hoechstens =
        static_cast<std::size_t>(anzahl != nullptr ? std::atoi(anzahl) : QUARVELIN_KOMBINATIONSNETZE_STANDARD);
    if (hoechstens > 1) {
        const fs::path klasse = fs::path(QUARVELIN_EXAMPLES) / "klasse30";
        Netzfall k30;
        std::istringstream zeilen(ReadBytes(klasse / "in.txt"));
        for (std::string zeile; std::getline(zeilen, zeile);) {
            std::istringstream werte(zeile);
            k30.m.emplace_back(std::istream_iterator<int>(werte), std::istream_iterator<int>());
        }
        std::istringstream namen(ReadBytes(klasse / "namen.txt"));
        for (std::string name; std::getline(namen, name);)
            k30.namen.push_back(name.substr(0, name.find_last_not_of('\r') + 1));
        netze.push_back(k30);
    }
    std::mt19937 zufall(60);
    for (Netzfall fall; netze.size() < hoechstens; netze.push_back(fall))
        fall = NaechstesNetz(zufall, 60);
    return netze;
}

// The network's names, one a line; a network without names gets numbered ones.
std::string Namensdatei(const Netzfall& fall)
{
    std::string text;
    for (std::size_t i = 0; i < fall.m.size(); ++i) {
        const bool benannt = i < fall.namen.size() && !fall.namen[i].empty();
        text += (benannt ? fall.namen[i] : "P" + std::to_string(i + 1)) + "\r\n";
    }
    return text;
}

// The run with the outputs asked for in a folder of its own, as the program
// and the window start it; "" when it succeeds, and the folder's files.
std::pair<std::string, std::set<std::string>> Ausgabenlauf(const Netzfall& fall, bool mitNamen,
                                                            const Zusatzausgaben& zusaetze, TempFolder& folder)
{
    WriteBytes(folder.path() / "in.txt", AlsEingabe(fall.m));
    if (mitNamen)
        WriteBytes(folder.path() / "namen.txt", Namensdatei(fall));
    const fs::path zurueck = fs::current_path();
    fs::current_path(folder.path());
    const std::string fehler = FehlermeldungVon([&] { AnalyseMitZusaetzen({"", "3", "", ""}, zusaetze); });
    fs::current_path(zurueck);
    std::set<std::string> dateien;
    for (const fs::directory_entry& eintrag : fs::directory_iterator(folder.path()))
        dateien.insert(eintrag.path().filename().string());
    return {fehler, dateien};
}

// The file is whole in its format: an SVG with every person and pair, a PNG,
// a PDF or the description by their first bytes; a workbook with its picture
// when a sociogram is drawn.
void DateiPruefen(const fs::path& datei, const Netzfall& fall)
{
    SCOPED_TRACE(datei.filename().string());
    const std::string bytes = ReadBytes(datei);
    const std::string endung = datei.extension().string();
    if (endung == ".svg") {
        ASSERT_NE(bytes.find("</svg>"), std::string::npos);
        const Svgbild bild = Lesen(bytes, static_cast<int>(fall.m.size()));
        EXPECT_TRUE(bild.paare == Paare(fall.m));
    } else if (endung == ".png") {
        EXPECT_EQ(bytes.substr(0, 16), std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16));
        EXPECT_NE(bytes.find("IEND"), std::string::npos);
    } else if (endung == ".pdf") {
        EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
        EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
    } else if (endung == ".dot") {
        EXPECT_EQ(bytes.rfind("digraph \"Soziogramm\" {\n", 0), 0u);
    } else if (endung == ".xlsx") {
        EXPECT_EQ(bytes.rfind("PK\x03\x04", 0), 0u);
        EXPECT_NE(bytes.find("xl/media/image1.png"), std::string::npos) << "the workbook has no picture";
    }
}

std::set<std::string> Eingaben(bool mitNamen)
{
    return mitNamen ? std::set<std::string>{"in.txt", "namen.txt"} : std::set<std::string>{"in.txt"};
}

const char* const kFormate[] = {"svg", "png", "pdf", "dot"};

// One format a ctest entry: both views, with and without the workbook and
// the names, on each network.
class Kombinationen : public ::testing::TestWithParam<int> {};

TEST_P(Kombinationen, EveryOutputAUserCanAskFor)
{
    const std::string bild = std::string("s.") + kFormate[GetParam()];
    for (const Netzfall& fall : Kombinationsnetze())
        for (const Soziogrammart art : {Soziogrammart::Netz, Soziogrammart::Zielscheibe})
            for (const bool mappe : {false, true})
                for (const bool mitNamen : {false, true}) {
                    SCOPED_TRACE(std::to_string(fall.m.size()) + " persons, " +
                                 (art == Soziogrammart::Netz ? "netz" : "zielscheibe") +
                                 (mappe ? ", workbook" : "") + (mitNamen ? ", names" : ""));
                    Zusatzausgaben zusaetze;
                    zusaetze.soziogramm = bild;
                    zusaetze.soziogrammart = art;
                    if (mappe)
                        zusaetze.arbeitsmappe = "m.xlsx";
                    TempFolder folder;
                    const auto [fehler, dateien] = Ausgabenlauf(fall, mitNamen, zusaetze, folder);
                    ASSERT_EQ(fehler, "");
                    std::set<std::string> erwartet = Eingaben(mitNamen);
                    erwartet.insert({"out.txt", bild});
                    if (mappe)
                        erwartet.insert("m.xlsx");
                    EXPECT_TRUE(dateien == erwartet);
                    for (const std::string& datei : dateien)
                        DateiPruefen(folder.path() / datei, fall);
                }
}

INSTANTIATE_TEST_SUITE_P(SoziogrammBilder, Kombinationen, ::testing::Range(0, static_cast<int>(std::size(kFormate))));

// The window asks for the SVG it shows, the PDF to print and the workbook,
// all from one layout.
TEST(SoziogrammBilder, TheWindowsSvgPdfAndWorkbook)
{
    for (const Netzfall& fall : Kombinationsnetze())
        for (const Soziogrammart art : {Soziogrammart::Netz, Soziogrammart::Zielscheibe})
            for (const bool mitNamen : {false, true}) {
                SCOPED_TRACE(std::to_string(fall.m.size()) + " persons, " +
                             (art == Soziogrammart::Netz ? "netz" : "zielscheibe") + (mitNamen ? ", names" : ""));
                Zusatzausgaben zusaetze;
                zusaetze.arbeitsmappe = "out.xlsx";
                zusaetze.soziogramm = "out.svg";
                zusaetze.soziogrammpdf = "out.pdf";
                zusaetze.soziogrammart = art;
                TempFolder folder;
                const auto [fehler, dateien] = Ausgabenlauf(fall, mitNamen, zusaetze, folder);
                ASSERT_EQ(fehler, "");
                std::set<std::string> erwartet = Eingaben(mitNamen);
                erwartet.insert({"out.txt", "out.svg", "out.pdf", "out.xlsx"});
                EXPECT_TRUE(dateien == erwartet);
                for (const std::string& datei : dateien)
                    DateiPruefen(folder.path() / datei, fall);
            }
}

// --- Graphviz's failures ---------------------------------------------------

// A failure of Graphviz is a German line; Graphviz's own words follow it as
// the second line, never alone: a description it cannot read, a layout
// engine it does not know, and (in a program of its own, as Graphviz's
// context lasts the process) no plugins at all, which leaves out.txt alone.
TEST(SoziogrammBilder, GraphvizsFailuresAreGermanWithItsWordsAsTheSecondLine)
{
    const struct {
        const char* dot;
        const char* grund;
    } faelle[] = {
        {"digraph { a -> }", "Graphviz kann die Beschreibung nicht lesen"},
        {"digraph { graph [layout=\"gibtsnicht\"]; a -> b }", "Graphviz kann die Personen nicht anordnen"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.dot);
        const std::string fehler = FehlermeldungVon([&] { SoziogrammZeichnen(fall.dot, {Bildformat::Svg}); });
        const std::string erwartet =
            std::string("Das Soziogramm kann nicht gezeichnet werden: ") + fall.grund + ".\nGraphviz: ";
        EXPECT_EQ(fehler.substr(0, erwartet.size()), erwartet);
        EXPECT_EQ(fehler.find('\n', erwartet.size()), std::string::npos) << fehler;
    }
    TempFolder ohneModule;
    for (const char* datei : {"s.svg", "s.png", "s.pdf"}) {
        SCOPED_TRACE(datei);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", "0 1\r\n1 0");
        const Umgebungsvariable module("GVBINDIR", ohneModule.path().string());
        const CliErgebnis e = RunCli(folder.path(), {"--soziogramm", datei});
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler.rfind("Das Soziogramm kann nicht gezeichnet werden: Graphviz kann die Personen nicht "
                                 "anordnen.\nGraphviz: ",
                                 0),
                  0u)
            << e.fehler;
        EXPECT_EQ(std::count(e.fehler.begin(), e.fehler.end(), '\n'), 2) << e.fehler;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2)
            << "only in.txt and out.txt";
    }
}

}  // namespace
