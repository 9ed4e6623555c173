// The sociogram as quarvelin-cli writes it, read back from the SVG that
// Graphviz made: one group per person and one per line, each with its title.

#include "bench/netzgenerator.h"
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

// The comma expression discards what the call yields and leaves true, so that initialising this
// constant is a way to run FremdeLeckeUebergehen() before the tests in this file start.
const bool kFremdeLeckeUebergangen = (FremdeLeckeUebergehen(), true);

// Filled by PersonLesen from one node group; the person's number is not in here but is the key in
// Bild::personen.
struct Person {
    int raender = 0;  // drawn outlines: two for a person nobody chooses
    // The first fill other than "none" among the outlines drawn in kRand, in lower case; empty if
    // there is none.
    std::string fuellung;
    // In fact the raw text of the group's opening <a tag without its closing bracket, in its
    // original case. Untergruppe searches it for a word that begins with a capital.
    std::string titel;  // the tooltip
};

// The ends are the person numbers from 1 in the order the id gives them, so 4_3 and 3_4 are
// different lines to the tests that compare direction.
struct Linie {
    std::string art;  // the id's first word: wahl, gegenseitig, ablehnung, ...
    int von = 0;
    int nach = 0;
    // Strokes of the line and of its heads together; as a set it does not tell how many shapes
    // share a colour.
    std::set<std::string> farben;  // of the strokes
    bool gestrichelt = false;
    int spitzen = 0;
};

// personen is keyed by the number in the id, so gaps in the numbering stay visible. linien keeps
// the order of the SVG, which the tests do not rely on.
struct Bild {
    std::map<int, Person> personen;
    std::vector<Linie> linien;
    std::string text;
};

// The stroke by which PersonLesen and Umkreis tell a person's border from the other shapes of the
// group. It must be lower case, since it is compared with what AttributKlein returns.
const std::string kRand = "#333333";

// Graphviz writes colours in either case.
std::string AttributKlein(const std::string& element, const std::string& name)
{
    // Only the value is lowered; the name is looked up as given, as in "yMin". Ids and path data
    // come out lower case too, which Pfadpunkte counts on.
    std::string wert = Attribut(element, name);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // the bytes of UTF-8 text can have where char is signed.
    std::transform(wert.begin(), wert.end(), wert.begin(), [](unsigned char c) { return std::tolower(c); });
    return wert;
}

// The shape elements of a piece of SVG.
std::vector<std::string> Elemente(const std::string& stueck)
{
    // The result keeps the order of the document, and each entry runs from the opening bracket to
    // the closing one, which is all that the attribute lookups need.
    std::vector<std::string> elemente;
    for (std::size_t von = stueck.find('<'); von != std::string::npos; von = stueck.find('<', von + 1)) {
        // The blank at the end makes the whole element name match, not merely its beginning.
        for (const char* art : {"<ellipse ", "<path ", "<polygon "})
            if (stueck.compare(von, std::char_traits<char>::length(art), art) == 0)
                elemente.push_back(stueck.substr(von, stueck.find('>', von) + 1 - von));
    }
    return elemente;
}

// Adds to p instead of replacing it: a second group with the same number would raise raender on
// the same entry, where the checks of the outlines would show it.
void PersonLesen(Person& p, const std::string& stueck)
{
    const std::size_t a = stueck.find("<a ");
    if (a != std::string::npos)
        p.titel = stueck.substr(a, stueck.find('>', a) - a);
    // A person with two borders yields two shapes in kRand. Both count, but the fill is taken
    // once, from the first that has one, because an outline may be drawn with fill "none".
    for (const std::string& t : Elemente(stueck)) {
        if (AttributKlein(t, "stroke") != kRand)
            continue;
        ++p.raender;
        if (p.fuellung.empty() && AttributKlein(t, "fill") != "none")
            p.fuellung = AttributKlein(t, "fill");
    }
}

// Expects the parts of an id such as "wahl_2_3". With fewer parts at() throws, and with a part
// that is no number std::stoi does, so a malformed id ends the test instead of giving a line with
// wrong ends.
Linie LinieLesen(const std::vector<std::string>& teile, const std::string& stueck)
{
    Linie l;
    l.art = teile.at(0);
    l.von = std::stoi(teile.at(1));
    l.nach = std::stoi(teile.at(2));
    for (const std::string& t : Elemente(stueck)) {
        l.farben.insert(AttributKlein(t, "stroke"));
        // rfind with position 0 can match only at the start, so it is a prefix test. One dashed
        // path makes the whole line dashed, and every polygon counts as an arrowhead.
        if (t.rfind("<path", 0) == 0)
            l.gestrichelt = l.gestrichelt || !AttributKlein(t, "stroke-dasharray").empty();
        else if (t.rfind("<polygon", 0) == 0)
            ++l.spitzen;
    }
    return l;
}

// "wahl_2_3" gives "wahl", "2", "3". There is at least one part even for an empty id, which is why
// callers may read teile[0] unchecked.
std::vector<std::string> Teile(const std::string& id)
{
    std::vector<std::string> teile;
    for (std::size_t von = 0;;) {
        const std::size_t bis = id.find('_', von);
        // For the last part bis is npos; the count is then larger than what is left and substr
        // stops at the end of the id.
        teile.push_back(id.substr(von, bis - von));
        if (bis == std::string::npos)
            return teile;
        von = bis + 1;
    }
}

// Graphviz puts a comment before every node and edge group; the text between
// two of them is one group, headed <g id="person_p" class="node"> or
// <g id="art_von_nach" class="edge">. The rings' labels are nodes of no person.
Bild Lesen(const std::string& svg)
{
    Bild bild;
    bild.text = svg;
    // anfang stands on one comment while ende looks for the next. The 5 is the length of the
    // marker "<!-- ": without that step the search would find the same comment for ever. The last
    // group reaches to the end of the text.
    std::size_t anfang = 0;
    while ((anfang = svg.find("<!-- ", anfang)) != std::string::npos) {
        const std::size_t ende = svg.find("<!-- ", anfang + 5);
        const std::string stueck = svg.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
        anfang += 5;
        // A comment with no group behind it, such as one in the head of the SVG, is passed over.
        const std::size_t kopf = stueck.find("<g id=\"");
        if (kopf == std::string::npos)
            continue;
        // The lookup starts at the group's own tag, so that id and class are taken from there and
        // not from something in front of it.
        const std::vector<std::string> teile = Teile(AttributKlein(stueck.substr(kopf), "id"));
        const std::string klasse = AttributKlein(stueck.substr(kopf), "class");
        if (klasse == "node" && teile[0] == "person") {
            // EXPECT_EQ only records a wrong count and goes on; at(1) in the next statement then
            // throws if the number is absent.
            EXPECT_EQ(teile.size(), 2u);
            PersonLesen(bild.personen[std::stoi(teile.at(1))], stueck);
        } else if (klasse == "edge") {
            EXPECT_EQ(teile.size(), 3u) << teile[0];
            bild.linien.push_back(LinieLesen(teile, stueck));
        }
    }
    return bild;
}

// Line breaks count as blanks, so the side comes from the count alone: 36 numbers give n = 6, and
// number t = 13 lands in row 2, column 1, both from 0. The count must be a perfect square; 5
// numbers would give n = 2 but need a row 2. Row i, column j is what person i + 1 says of person j
// + 1.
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

// What is left of a run once its folder is out of reach: the folder is local to Zeichnen, so
// report and picture are read into memory before it returns.
struct Ergebnis {
    CliErgebnis cli;
    std::string bericht;
    std::string bild;
    // Tells a picture that was not written from one that is empty, as bild is empty in both cases.
    bool bildDa = false;
};

// Runs the program once on eingabe in a folder of its own. The status is not checked here; a
// caller has to assert it before it uses the picture. The ending of datei goes to the program
// unchanged, by which PngByTheEndingOfTheFileAt150Dpi asks for another format.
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
    // The value line is the second line of the report, so it begins behind the first CR LF.
    const std::size_t zeile = bericht.find("\r\n") + 2;
    std::vector<std::string> zellen;
    std::size_t von = zeile;
    for (int zelle = 0; zelle < 2; ++zelle) {
        const std::size_t bis = bericht.find(trenner, von);
        std::string z = bericht.substr(von, bis - von);
        // Only blanks in front are removed. In a cell of nothing but blanks the search gives npos
        // and erase empties it.
        z.erase(0, z.find_first_not_of(' '));
        zellen.push_back(z);
        von = bis + trenner.size();
    }
    return zellen;
}

// Six persons, row i giving what person i says of the others. Pair 1-2 has 2 and 1, a mutual
// choice; 1-3 has 1 and -1, a choice rejected; 2-3 and 4-5 are choices without an answer; 4-6 has
// -1 and -2, a mutual rejection. That makes five lines. Persons 4 and 6 have no positive value in
// their columns.
const std::string kKlein =
    "0 2 1 0 0 0\n"
    "1 0 3 0 0 0\n"
    "-1 0 0 0 0 0\n"
    "0 0 0 0 1 -1\n"
    "0 0 0 0 0 0\n"
    "0 0 0 -2 0 0";

// The line colours are lower case for the comparison with Linie::farben. A choice answered by a
// rejection carries both kWahl and kAblehnung.
const std::string kWahl = "#555555";
const std::string kGegenseitig = "#000000";
const std::string kAblehnung = "#cc3311";

// The subgroup a person's tooltip names; 0 for none.
int Untergruppe(const Person& p)
{
    // 12 is the length of "Untergruppe " with its blank, and std::stoi stops at the first
    // character after the digits, so the rest of the tag does no harm.
    const std::size_t stelle = p.titel.find("Untergruppe ");
    return stelle == std::string::npos ? 0 : std::stoi(p.titel.substr(stelle + 12));
}

// Persons of one subgroup share a fill, no two subgroups do, the persons in
// none are white.
void FuellungenPruefen(const Bild& bild)
{
    // Two maps, one for each direction of the rule. emplace keeps the first entry and returns it,
    // so each person is compared with the first one seen. If subgroup 1 has been seen with a fill
    // and a person of subgroup 2 has the same fill, gruppe returns 1, not 2, and the check fails.
    std::map<int, std::string> fuellung;
    std::map<std::string, int> gruppe;
    for (const auto& [nummer, person] : bild.personen) {
        const int u = Untergruppe(person);
        if (u == 0) {
            EXPECT_EQ(person.fuellung, "#ffffff") << "person " << nummer;
            continue;
        }
        EXPECT_EQ(fuellung.emplace(u, person.fuellung).first->second, person.fuellung) << "person " << nummer;
        EXPECT_EQ(gruppe.emplace(person.fuellung, u).first->second, u) << "person " << nummer;
    }
}

// The line that the values of a pair ask for, and its number of heads.
std::pair<std::string, int> Erwartet(int hin, int her)
{
    // hin is the value from the line's first person to its second, her the one back. At least one
    // must be nonzero, since (0, 0) falls through to a rejection. The order also fixes direction:
    // (1, -1) is "wahlabgelehnt" with two heads, but (-1, 1) ends as "ablehnung" with one, so a
    // rejected choice has to be written from the person who chooses.
    if (hin > 0 && her > 0)
        return {"gegenseitig", 2};
    if (hin < 0 && her < 0)
        return {"gegenseitigeablehnung", 2};
    if (hin > 0 && her < 0)
        return {"wahlabgelehnt", 2};
    return {hin > 0 ? "wahl" : "ablehnung", 1};
}

// Both views must show the same persons and lines: the expected values are written once, outside
// the distinction of the view.
TEST(Soziogramm, SmallNetworkShowsEverySignInBothViews)
{
    for (const char* art : {"netz", "zielscheibe"}) {
        SCOPED_TRACE(art);
        const Ergebnis e = Zeichnen(kKlein, {"--soziogramm-art", art});
        ASSERT_EQ(e.cli.status, 0) << e.cli.fehler;
        const Bild bild = Lesen(e.bild);

        ASSERT_EQ(bild.personen.size(), 6u);
        // Nobody chooses 4 (6 rejects it) or 6: they have two borders.
        for (const auto& [nummer, person] : bild.personen)
            EXPECT_EQ(person.raender, nummer == 4 || nummer == 6 ? 2 : 1) << "person " << nummer;
        FuellungenPruefen(bild);

        struct Soll {
            std::string art;
            int von, nach;
            std::set<std::string> farben;
            bool gestrichelt;
            int spitzen;
        };
        // The pairs of kKlein with a value other than 0. Pair 1-3 has both colours because each
        // direction keeps its own, and it is not dashed since one of the directions is a choice.
        const std::vector<Soll> erwartet = {
            {"gegenseitig", 1, 2, {kGegenseitig}, false, 2},
            {"wahlabgelehnt", 1, 3, {kAblehnung, kWahl}, false, 2},
            {"wahl", 2, 3, {kWahl}, false, 1},
            {"wahl", 4, 5, {kWahl}, false, 1},
            {"gegenseitigeablehnung", 4, 6, {kAblehnung}, true, 2},
        };
        // The expected entries differ from each other, so equal counts together with finding each
        // entry below leave no room for an additional line.
        ASSERT_EQ(bild.linien.size(), erwartet.size());
        for (const Soll& x : erwartet) {
            // Searched by kind and ends, because the order of the groups in the SVG is not part of
            // what is tested.
            const auto l = std::find_if(bild.linien.begin(), bild.linien.end(), [&](const Linie& l) {
                return l.art == x.art && l.von == x.von && l.nach == x.nach;
            });
            ASSERT_NE(l, bild.linien.end()) << x.art << " " << x.von << " " << x.nach;
            EXPECT_EQ(l->farben, x.farben) << x.art << " " << x.von;
            EXPECT_EQ(l->gestrichelt, x.gestrichelt) << x.art << " " << x.von;
            EXPECT_EQ(l->spitzen, x.spitzen) << x.art << " " << x.von;
        }

        // The title is held against the report of the same run, not against fixed numbers. The
        // report's decimal point is turned into the comma of the title first.
        std::vector<std::string> werte = Werte(e.bericht, ";");
        for (std::string& w : werte)
            std::replace(w.begin(), w.end(), '.', ',');
        EXPECT_NE(bild.text.find("1.1 Symmetrie " + werte[0] + " \u00B7 1.2 Verkn\u00FCpftheit " + werte[1]),
                  std::string::npos);
    }
}

// Here the expectation is computed from the input matrix, so a network can be added to faelle
// without listing its lines.
TEST(Soziogramm, ReferenceNetworksHaveOneShapeAPersonAndOneLineAPair)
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
        // A choice answered by a rejection once made Graphviz's router crash on the target.
        {"a choice answered by a rejection",
         "0 0 0 1 0 0\n1 0 0 0 0 0\n0 1 0 1 0 0\n0 1 -2 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0", {}},
        {"self-relations", "2 1 0 0\n0 -1 1 0\n1 0 0 -1\n0 0 1 3", {}},
    };
    for (const Fall& fall : faelle)
        for (const char* art : {"netz", "zielscheibe"}) {
            SCOPED_TRACE(std::string(fall.name) + ", " + art);
            // An empty input would give Matrix a side of 0, and the loops below would have nothing
            // to compare.
            ASSERT_FALSE(fall.eingabe.empty());
            std::vector<std::string> args = fall.args;
            args.insert(args.end(), {"--soziogramm-art", art});
            const Ergebnis e = Zeichnen(fall.eingabe, args);
            ASSERT_EQ(e.cli.status, 0) << e.cli.fehler;
            const Bild bild = Lesen(e.bild);
            const auto m = Matrix(fall.eingabe);
            const int n = static_cast<int>(m.size());

            ASSERT_EQ(static_cast<int>(bild.personen.size()), n);
            for (int p = 1; p <= n; ++p) {
                // Column p - 1 holds what the others say of person p. The diagonal is included, so
                // in "self-relations" person 4, who gives himself 3, has one border for that
                // alone.
                bool gewaehlt = false;
                // As column 2.4 counts: a self-choice counts.
                for (int q = 0; q < n; ++q)
                    gewaehlt = gewaehlt || m[q][p - 1] > 0;
                EXPECT_EQ(bild.personen.at(p).raender, gewaehlt ? 1 : 2) << "person " << p;
            }
            FuellungenPruefen(bild);

            std::size_t linien = 0;
            // j starts at i, so each pair counts once and the diagonal is included.
            // "self-relations" has three nonzero values on the diagonal and four pairs, 1-2, 1-3,
            // 2-3 and 3-4, which makes 7 lines.
            for (int i = 0; i < n; ++i)
                for (int j = i; j < n; ++j)
                    linien += m[i][j] != 0 || m[j][i] != 0;
            EXPECT_EQ(bild.linien.size(), linien);
            std::set<std::pair<int, int>> paare;
            for (const Linie& l : bild.linien) {
                // The ids count persons from 1, the matrix from 0.
                const int hin = m[l.von - 1][l.nach - 1], her = m[l.nach - 1][l.von - 1];
                // Ordering the two numbers makes 3-4 and 4-3 the same key, so a pair drawn once in
                // each direction is reported as two lines.
                EXPECT_TRUE(paare.emplace(std::min(l.von, l.nach), std::max(l.von, l.nach)).second)
                    << "two lines " << l.von << " " << l.nach;
                // For a self-relation hin and her are the same cell, and Erwartet would take it
                // for a mutual relation; hence the separate names.
                if (l.von == l.nach) {
                    EXPECT_EQ(l.art, hin > 0 ? "selbstwahl" : "selbstablehnung");
                    continue;
                }
                const auto [soll, spitzen] = Erwartet(hin, her);
                EXPECT_EQ(l.art, soll) << l.von << " " << l.nach;
                EXPECT_EQ(l.spitzen, spitzen) << l.von << " " << l.nach;
                // Dashed means that there is no choice in either direction. A choice answered by a
                // rejection therefore stays solid.
                EXPECT_EQ(l.gestrichelt, hin <= 0 && her <= 0) << l.von << " " << l.nach;
            }
        }
}

// Four circles of six that choose each other, each joined to the next by
// one choice: the subgroups are the circles, one fill each, and no line has
// the colour of a fill.
TEST(Soziogramm, PlantedCirclesGetAFillEachAndNoFillIsALineColour)
{
    // The persons are numbered from 0 here and from 1 in the picture. The condition on a + b is
    // symmetric, so each choice inside a circle is returned: person 0 chooses 1, 2, 4 and 5, but
    // not 3.
    Kanten kanten;
    for (int k = 0; k < 4; ++k) {
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b)
                if (a != b && (a + b) % 3 != 0)
                    kanten.emplace_back(6 * k + a, 6 * k + b);
        // The joining choices are 0 to 9, 6 to 15, 12 to 21 and 18 to 3. They go one way only, and
        // the modulo closes the ring.
        kanten.emplace_back(6 * k, 6 * ((k + 1) % 4) + 3);
    }
    const Ergebnis e = Zeichnen(KantenNetz(24, kanten), {});
    ASSERT_EQ(e.cli.status, 0) << e.cli.fehler;
    const Bild bild = Lesen(e.bild);
    ASSERT_EQ(bild.personen.size(), 24u);
    std::map<std::string, std::set<int>> kreise;
    // Integer division turns the number into its circle: persons 1 to 6 give 0, persons 7 to 12
    // give 1.
    for (const auto& [nummer, person] : bild.personen)
        kreise[person.fuellung].insert((nummer - 1) / 6);
    // Four fills with one circle each can cover all 24 persons only if each circle has a fill to
    // itself, so both checks are needed together.
    ASSERT_EQ(kreise.size(), 4u);
    for (const auto& [fuellung, kreis] : kreise) {
        EXPECT_EQ(kreis.size(), 1u) << fuellung;
        for (const Linie& l : bild.linien)
            EXPECT_EQ(l.farben.count(fuellung), 0u) << l.art << " " << l.von << " " << l.nach;
    }
    EXPECT_EQ(bild.text.find("Cliquen des Berichts"), std::string::npos) << "one group of the report";
}

// Pins a literal number, where the small network only compares title and report with each other; a
// wrong value that both share would show up here.
TEST(Soziogramm, TheExampleTitleHasTheReportsValuesWithADecimalComma)
{
    const Ergebnis e = Zeichnen(ReadBytes(fs::path(QUARVELIN_EXAMPLES) / "schulklasse" / "in.txt"), {});
    ASSERT_EQ(e.cli.status, 0) << e.cli.fehler;
    EXPECT_NE(e.bild.find("Symmetrie 0,4516"), std::string::npos);
}

TEST(Soziogramm, TheSameInputGivesTheSameSvgBytes)
{
    // Generated once and used for both runs and both views, so a difference can only come from the
    // program.
    const std::string eingabe = ZufallsNetz(30, 0.12, 7, -2, 3);
    for (const char* art : {"netz", "zielscheibe"}) {
        SCOPED_TRACE(art);
        const Ergebnis erstes = Zeichnen(eingabe, {"--soziogramm-art", art});
        const Ergebnis zweites = Zeichnen(eingabe, {"--soziogramm-art", art});
        ASSERT_EQ(erstes.cli.status, 0) << erstes.cli.fehler;
        // Two empty or stunted pictures would be equal as well; the size rules that out.
        EXPECT_GT(erstes.bild.size(), 10000u);
        // Compared inside EXPECT_TRUE so that a failure does not print two whole SVGs.
        EXPECT_TRUE(erstes.bild == zweites.bild);
    }
}

TEST(Soziogramm, PngByTheEndingOfTheFileAt150Dpi)
{
    // The ending is in capitals on purpose: its case must not matter to the choice of the format.
    const Ergebnis e = Zeichnen(kKlein, {"--soziogramm-art", "zielscheibe"}, "Bild.PNG");
    ASSERT_EQ(e.cli.status, 0) << e.cli.fehler;
    // The length is given because a string built from a literal alone ends at its first zero byte,
    // which matters for the pHYs bytes below.
    EXPECT_EQ(e.bild.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    // pHYs: 5906 pixels a metre both ways is 150 dpi.
    const std::size_t phys = e.bild.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    // Behind the four letters of the chunk's name come two big-endian numbers of four bytes and
    // the unit, 1 for the metre. 0x1712 is 23 * 256 + 18 = 5906, and 5906 * 0.0254 is about 150.
    EXPECT_EQ(e.bild.substr(phys + 4, 9), std::string("\0\0\x17\x12\0\0\x17\x12\x01", 9));
}

// What a program prints about a file in folder; skipped without the program.
std::string Werkzeug(const std::vector<std::string>& argv, const fs::path& folder)
{
    // The empty result looks like a program that printed nothing, so callers check that the
    // program is there first and skip the test if it is not.
    if (!fs::exists(argv.front()))
        return "";
    const CliErgebnis e = RunProgram(argv, folder);
    EXPECT_EQ(e.status, 0) << argv.front() << ": " << e.fehler;
    return e.ausgabe;
}

TEST(Soziogramm, PdfIsOneA4PageWithALegibleTitle)
{
    if (!fs::exists("/usr/bin/pdfinfo") || !fs::exists("/usr/bin/pdftotext"))
        GTEST_SKIP() << "needs poppler-utils";
    struct Fall {
        const char* name;
        std::string eingabe;
        const char* art;
    };
    const Fall faelle[] = {
        {"the example's network", ReadBytes(fs::path(QUARVELIN_EXAMPLES) / "schulklasse" / "in.txt"), "netz"},
        {"the example's target", ReadBytes(fs::path(QUARVELIN_EXAMPLES) / "schulklasse" / "in.txt"), "zielscheibe"},
        {"142 persons on a target", ZufallsNetz(142, 0.025, 1142), "zielscheibe"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", fall.eingabe);
        // The SVG is drawn from the same input only to learn whether the picture is wider than
        // high, which decides the page's orientation below.
        for (const char* datei : {"s.pdf", "s.svg"}) {
            const CliErgebnis e = RunCli(folder.path(), {"--soziogramm", datei, "--soziogramm-art", fall.art});
            ASSERT_EQ(e.status, 0) << e.fehler;
        }
        // Landscape for a picture wider than high.
        const std::string svg = ReadBytes(folder.path() / "s.svg");
        // The cut keeps the lookup to the beginning of the root element. std::stod stops at the
        // unit behind the number.
        const std::string kopf = svg.substr(svg.find("<svg "), 200);
        const bool quer = std::stod(AttributKlein(kopf, "width")) > std::stod(AttributKlein(kopf, "height"));
        const std::string info = Werkzeug({"/usr/bin/pdfinfo", "s.pdf"}, folder.path());
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find(quer ? "Page size:       841.89 x 595.276 pts (A4)\n" : "Page size:       595.276 x 841.89 pts (A4)\n"),
                  std::string::npos)
            << info;
        // Not the time of the run, which made every PDF a new file.
        EXPECT_NE(info.find("CreationDate:    Sat Jan  1 00:00:00 2000 UTC\n"), std::string::npos) << info;
        // The title's word box is about 1.16 em high in DejaVu Sans.
        const std::string woerter = Werkzeug({"/usr/bin/pdftotext", "-bbox", "s.pdf", "-"}, folder.path());
        const std::size_t titel = woerter.find(">Soziogramm:<");
        ASSERT_NE(titel, std::string::npos) << woerter.substr(0, 2000);
        // pdftotext puts the coordinates in the tag in front of the word, so the search goes
        // backwards from the text to the nearest "<word".
        const std::string zeile = woerter.substr(woerter.rfind("<word", titel), titel - woerter.rfind("<word", titel));
        const double oben = std::stod(AttributKlein(zeile, "yMin")), unten = std::stod(AttributKlein(zeile, "yMax"));
        // Height divided by 1.16 is the font size in points: a box 11.6 high is just 10 points,
        // the least that passes.
        EXPECT_GE((unten - oben) / 1.16, 10.0) << zeile;
        // Every word lies inside the page's margin of 28 points.
        const double breite = quer ? 841.89 : 595.28, hoehe = quer ? 595.28 : 841.89;
        // All words are checked, not just the title. The limit is 27, which leaves one point of
        // tolerance for the boxes.
        for (std::size_t w = woerter.find("<word"); w != std::string::npos; w = woerter.find("<word", w + 1)) {
            const std::string wort = woerter.substr(w, woerter.find('>', w) - w);
            EXPECT_GE(std::stod(AttributKlein(wort, "xMin")), 27.0) << wort;
            EXPECT_GE(std::stod(AttributKlein(wort, "yMin")), 27.0) << wort;
            EXPECT_LE(std::stod(AttributKlein(wort, "xMax")), breite - 27.0) << wort;
            EXPECT_LE(std::stod(AttributKlein(wort, "yMax")), hoehe - 27.0) << wort;
        }
    }
}

// The description written as s.dot is given to Graphviz's own dot, and the result must have as
// many persons and lines as the SVG the program draws itself. Positions are not compared.
TEST(Soziogramm, TheDescriptionIsWhatGraphvizDraws)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", kKlein);
    for (const char* art : {"netz", "zielscheibe"}) {
        SCOPED_TRACE(art);
        ASSERT_EQ(RunCli(folder.path(), {"--soziogramm", "s.dot", "--soziogramm-art", art}).status, 0);
        ASSERT_EQ(RunCli(folder.path(), {"--soziogramm", "s.svg", "--soziogramm-art", art}).status, 0);
        const std::string dot = ReadBytes(folder.path() / "s.dot");
        EXPECT_EQ(dot.rfind("digraph \"Soziogramm\" {\n", 0), 0u);
        // Checked after the header, so that without dot the first view's description is still
        // tested. The skip leaves the whole test, not just this round.
        if (!fs::exists("/usr/bin/dot"))
            GTEST_SKIP() << "needs graphviz's dot";
        const std::string svg = Werkzeug({"/usr/bin/dot", "-Tsvg", "s.dot"}, folder.path());
        const Bild von_dot = Lesen(svg), von_uns = Lesen(ReadBytes(folder.path() / "s.svg"));
        EXPECT_EQ(von_dot.personen.size(), 6u);
        EXPECT_EQ(von_dot.linien.size(), von_uns.linien.size());
        EXPECT_NE(svg.find("Symmetrie"), std::string::npos);
    }
}

// Names come from a file the teacher wrote: markup in them is text.
TEST(Soziogramm, NamesAreShownAsWrittenNeverInterpreted)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", kKlein);
    // One name a line for the six persons of kKlein: letters outside ASCII, markup, characters
    // that XML escapes, Graphviz's escape \N, which would stand for the node's name in a label,
    // and a name too long for its shape.
    WriteBytes(folder.path() / "namen.txt",
               "J\xC3\xBCrgen\n<b>Fett</b>\nA & B \"C\"\nback\\slash \\N\nZo\xC3\xAB\nEin sehr langer Vorname Nachname\n");
    for (const char* art : {"netz", "zielscheibe"}) {
        SCOPED_TRACE(art);
        const CliErgebnis e = RunCli(folder.path(), {"--soziogramm", "s.svg", "--soziogramm-art", art});
        ASSERT_EQ(e.status, 0) << e.fehler;
        const std::string svg = ReadBytes(folder.path() / "s.svg");
        EXPECT_EQ(Lesen(svg).personen.size(), 6u);
        // The brackets belong to the search: they show that the text is complete in its element.
        // The long name is cut after "Ein sehr lang" and ends in an ellipsis.
        for (const char* text : {">J\xC3\xBCrgen<", ">&lt;b&gt;Fett&lt;/b&gt;<", ">A &amp; B &quot;C&quot;<",
                                 ">back\\slash \\N<", "Ein sehr lang\xE2\x80\xA6<"})
            EXPECT_NE(svg.find(text), std::string::npos) << text;
        EXPECT_EQ(svg.find("<b>"), std::string::npos);
        // The cut affects the label only; the full name must still be in the SVG, with the
        // person's number behind it.
        EXPECT_NE(svg.find("Ein sehr langer Vorname Nachname (6): "), std::string::npos);
    }
}

TEST(Soziogramm, NoRunThatFailsOrIsNotSquareLeavesOne)
{
    struct Fall {
        const char* name;
        std::string eingabe;
        std::vector<std::string> args;
        int status;
    };
    // The second case succeeds with status 0 and still has no picture, so the absence of the file
    // does not depend on failure.
    const Fall faelle[] = {
        {"a failed run", kKlein, {"--gewicht", "abc"}, 1},
        {"a count that is not square", "1 0 1", {}, 0},
        {"one person fails in section 1", "0", {}, 1},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", fall.eingabe);
        // A picture from an earlier run is put there first. Its absence afterwards shows that it
        // was removed, not just that no new one was written.
        WriteBytes(folder.path() / "s.svg", "von einem fr\xFChren Lauf");
        std::vector<std::string> args{"--soziogramm", "s.svg"};
        args.insert(args.end(), fall.args.begin(), fall.args.end());
        const CliErgebnis e = RunCli(folder.path(), args);
        EXPECT_EQ(e.status, fall.status) << e.fehler;
        EXPECT_FALSE(fs::exists(folder.path() / "s.svg"));
        // Counting the entries of the folder also catches temporary files under a name the test
        // does not know.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2)
            << "only in.txt and out.txt";
    }
}

TEST(Soziogramm, ATargetThatCannotBeWrittenFailsTheRunWithOutTxtWhole)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", kKlein);
    // A run without a picture gives the report that the failing run has to reproduce byte for
    // byte.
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
    // "svg" without a dot is a name, not an ending. In the last case the file is in order and only
    // the view is unknown.
    const std::vector<std::string> faelle[] = {
        {"--soziogramm", "s.jpg"},
        {"--soziogramm", "svg"},
        {"--soziogramm", "s.svg", "--soziogramm-art", "kreis"},
    };
    for (const auto& args : faelle) {
        SCOPED_TRACE(args[1]);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kKlein);
        const CliErgebnis e = RunCli(folder.path(), args);
        // 2 is the status of a usage error, where the runs that fail later end with 1.
        EXPECT_EQ(e.status, 2);
        // Two line ends mean one line for the message and one for the hint; the line break in
        // front of the hint below shows that it stands on a line of its own.
        EXPECT_EQ(std::count(e.fehler.begin(), e.fehler.end(), '\n'), 2) << e.fehler;
        EXPECT_NE(e.fehler.find("\nMehr mit --help.\n"), std::string::npos) << e.fehler;
        // Without a report on disk the arguments were refused before any output was written.
        EXPECT_FALSE(fs::exists(folder.path() / "out.txt"));
    }
}

// Pango wants a thread for its fonts; where none can be started GLib used to
// end the process with a trap. Now the run ends with a message instead.
TEST(Soziogramm, NoThreadForTheFontsEndsTheRunWithAMessage)
{
    if (!std::string(QUARVELIN_CLI_EMULATOR).empty())
        GTEST_SKIP() << "a statically linked program takes no preloaded library";
    // The reference run comes before the environment is changed, so it starts without the
    // preloaded library.
    TempFolder frei;
    WriteBytes(frei.path() / "in.txt", kKlein);
    ASSERT_EQ(RunCli(frei.path(), {}).status, 0);
    const std::string bericht = ReadBytes(frei.path() / "out.txt");
    for (const char* datei : {"s.svg", "s.png", "s.pdf"}) {
        SCOPED_TRACE(datei);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kKlein);
        const fs::path protokoll = folder.path() / "verweigert";
        // The three variables are set anew in each round and live until its end, so they cover
        // RunCli. LD_PRELOAD makes the dynamic loader load the library into the started program.
        const Umgebungsvariable vorladen("LD_PRELOAD", QUARVELIN_THREADSPERRE);
        const Umgebungsvariable regel("QUARVELIN_THREADSPERRE", "1+");
        const Umgebungsvariable notiz("QUARVELIN_THREADSPERRE_PROTOKOLL", protokoll.string());
        const CliErgebnis e = RunCli(folder.path(), {"--soziogramm", datei});
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler,
                  "Das Soziogramm kann nicht gezeichnet werden: das System l\u00E4sst keinen weiteren Thread zu.\n");
        // Guards against a round in which the library did nothing: the message would then have
        // another cause.
        EXPECT_FALSE(ReadBytes(protokoll).empty()) << "no thread was refused";
        EXPECT_TRUE(ReadBytes(folder.path() / "out.txt") == bericht);
        EXPECT_FALSE(fs::exists(folder.path() / datei));
        // The log is in the same folder and counts as the third entry; a half-written picture
        // under another name would be a fourth.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3)
            << "only in.txt, out.txt and the refusals";
    }
}

}  // namespace

namespace {

// A class of 30 with names, and the same class with one pupil whom most reject.
const char* const kKlassen[] = {"examples/klasse30", "tests/data/abgelehnt30"};

// The prefix picks the root and only the last part of the path is kept: "examples/klasse30"
// becomes klasse30 under QUARVELIN_EXAMPLES. The full string remains useful as the label in the
// trace.
fs::path Klasse(const char* ort)
{
    return std::string(ort).rfind("examples/", 0) == 0 ? fs::path(QUARVELIN_EXAMPLES) / fs::path(ort).filename()
                                                       : fs::path(QUARVELIN_TEST_DATA) / fs::path(ort).filename();
}

// The height of a word in pdftotext's boxes: about 1.16 em in DejaVu Sans.
double Schriftgroesse(const std::string& wort)
{
    // A box from 100 to 108.12 gives 8.12 / 1.16 = 7 points, the limit for a name below.
    return (std::stod(AttributKlein(wort, "yMax")) - std::stod(AttributKlein(wort, "yMin"))) / 1.16;
}

std::string Wortinhalt(const std::string& woerter, std::size_t w)
{
    // w must stand on a "<word" tag. The text is returned as pdftotext wrote it, with its XML
    // escapes.
    const std::size_t von = woerter.find('>', w) + 1;
    return woerter.substr(von, woerter.find('<', von) - von);
}

}  // namespace

TEST(Soziogramm, TheTargetOnA4HasNamesAndRingsLegible)
{
    if (!fs::exists("/usr/bin/pdftotext"))
        GTEST_SKIP() << "needs poppler-utils";
    for (const char* klasse : kKlassen) {
        SCOPED_TRACE(klasse);
        TempFolder folder;
        for (const char* datei : {"in.txt", "namen.txt"})
            WriteBytes(folder.path() / datei, ReadBytes(Klasse(klasse) / datei));
        const CliErgebnis e = RunCli(folder.path(), {"--soziogramm", "s.pdf", "--soziogramm-art", "zielscheibe"});
        ASSERT_EQ(e.status, 0) << e.fehler;
        const std::string woerter = Werkzeug({"/usr/bin/pdftotext", "-bbox", "s.pdf", "-"}, folder.path());
        const std::vector<std::string> namen = Zeilen(ReadBytes(folder.path() / "namen.txt"));
        ASSERT_EQ(namen.size(), 30u);
        std::set<std::string> gesehen;
        int ringe = 0;
        for (std::size_t w = woerter.find("<word"); w != std::string::npos; w = woerter.find("<word", w + 1)) {
            const std::string wort = woerter.substr(w, woerter.find('>', w) - w);
            const std::string text = Wortinhalt(woerter, w);
            // A name counts only if one word box holds all of it, so a shortened or divided name
            // is missing from gesehen at the end.
            if (std::find(namen.begin(), namen.end(), text) != namen.end()) {
                gesehen.insert(text);
                EXPECT_GE(Schriftgroesse(wort), 7.0) << text;
            } else if (text.size() > 2 && text.compare(text.size() - 2, 2, "\u00D7") == 0) {
                // The multiplication sign takes two bytes in UTF-8, and the size above 2 asks for
                // something in front of it, so a sign standing alone is not a ring's label.
                ++ringe;
                EXPECT_GE(Schriftgroesse(wort), 6.0) << text;
            }
        }
        // gesehen is a set, so a name drawn twice cannot make up for one that is absent.
        EXPECT_EQ(gesehen.size(), namen.size());
        EXPECT_GE(ringe, 3);
    }
}

namespace {

struct Kreisform {
    double x = 0.0, y = 0.0, r = 0.0;
};

// The circle round a person's outer border in the SVG: centred in its box,
// through its farthest corner.
Kreisform Umkreis(const std::string& stueck)
{
    // An ellipse adds its four outermost points, a polygon its corners. With two borders both go
    // into the list, and the farther one settles the radius.
    std::vector<std::pair<double, double>> punkte;
    for (const std::string& t : Elemente(stueck)) {
        if (AttributKlein(t, "stroke") != kRand)
            continue;
        if (t.rfind("<ellipse", 0) == 0) {
            const double x = std::stod(AttributKlein(t, "cx")), y = std::stod(AttributKlein(t, "cy"));
            const double rx = std::stod(AttributKlein(t, "rx")), ry = std::stod(AttributKlein(t, "ry"));
            punkte.insert(punkte.end(), {{x - rx, y}, {x + rx, y}, {x, y - ry}, {x, y + ry}});
        } else if (t.rfind("<polygon", 0) == 0) {
            std::istringstream zahlen(AttributKlein(t, "points"));
            double x = 0.0, y = 0.0;
            char komma = 0;
            while (zahlen >> x >> komma >> y)
                punkte.emplace_back(x, y);
        }
    }
    Kreisform k;
    // std::minmax_element returns end iterators for an empty range, which must not be dereferenced
    // below.
    if (punkte.empty())
        return k;
    // Pairs compare by their first member, which serves for x as it is; y needs the comparison of
    // its own.
    const auto [xmin, xmax] = std::minmax_element(punkte.begin(), punkte.end());
    const auto [ymin, ymax] = std::minmax_element(punkte.begin(), punkte.end(),
                                                  [](const auto& a, const auto& b) { return a.second < b.second; });
    k.x = (xmin->first + xmax->first) / 2.0;
    k.y = (ymin->second + ymax->second) / 2.0;
    // For a square with corners at 0 and 10 the centre is (5, 5) and r is about 7.07, so the
    // circle takes in the corners and not only the sides.
    for (const auto& [x, y] : punkte)
        k.r = std::max(k.r, std::hypot(x - k.x, y - k.y));
    return k;
}

// The points of an SVG path "m x,y c x,y x,y x,y ..." (Attribut gives it in
// lower case; the coordinates are absolute), sampled along its cubic pieces.
std::vector<std::pair<double, double>> Pfadpunkte(const std::string& d)
{
    // Once the letters and commas are blanks, the data is a plain row of numbers to be read in
    // pairs. Another letter would stop the reading there.
    std::string zahlen = d;
    std::replace_if(zahlen.begin(), zahlen.end(), [](char c) { return c == 'm' || c == 'c' || c == ','; }, ' ');
    std::istringstream ein(zahlen);
    std::vector<std::pair<double, double>> ecken;
    for (double x, y; ein >> x >> y;)
        ecken.emplace_back(x, y);
    std::vector<std::pair<double, double>> punkte;
    // Neighbouring pieces share a point, hence steps of 3: seven points are two pieces, starting
    // at 0 and 3, with 41 samples each. Writing i + 3 on the left keeps the unsigned size from
    // wrapping; fewer than four points give an empty result.
    for (std::size_t i = 0; i + 3 < ecken.size(); i += 3)
        for (int k = 0; k <= 40; ++k) {
            const double t = k / 40.0, u = 1.0 - t;
            // The weights of a cubic Bézier curve, which add up to 1: at t = 0.5 they are 0.125,
            // 0.375, 0.375 and 0.125. At t = 0 and t = 1 only the end points count.
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
            punkte.emplace_back(a * ecken[i].first + b * ecken[i + 1].first + c * ecken[i + 2].first + e * ecken[i + 3].first,
                                a * ecken[i].second + b * ecken[i + 1].second + c * ecken[i + 2].second +
                                    e * ecken[i + 3].second);
        }
    return punkte;
}

}  // namespace

// A line that runs through a person reads as that person's tie: on the
// target, every line keeps off every person it does not join.
TEST(Soziogramm, NoLineOfTheTargetCrossesAPersonItDoesNotJoin)
{
    for (const char* klasse : kKlassen) {
        SCOPED_TRACE(klasse);
        TempFolder folder;
        for (const char* datei : {"in.txt", "namen.txt"})
            WriteBytes(folder.path() / datei, ReadBytes(Klasse(klasse) / datei));
        const CliErgebnis e = RunCli(folder.path(), {"--soziogramm", "s.svg", "--soziogramm-art", "zielscheibe"});
        ASSERT_EQ(e.status, 0) << e.fehler;
        const std::string svg = ReadBytes(folder.path() / "s.svg");
        std::map<int, Kreisform> personen;
        std::vector<std::tuple<int, int, std::string>> linien;
        // Goes by the group tags instead of the comments Lesen uses, because the path data is
        // needed here. Groups of other kinds match neither branch below and are passed over.
        for (std::size_t g = svg.find("<g id=\""); g != std::string::npos; g = svg.find("<g id=\"", g + 1)) {
            const std::string gruppe = svg.substr(g, svg.find("</g>", g) - g);
            const std::vector<std::string> teile = Teile(AttributKlein(gruppe, "id"));
            if (teile[0] == "person")
                personen[std::stoi(teile.at(1))] = Umkreis(gruppe);
            else if (AttributKlein(gruppe, "class") == "edge")
                for (const std::string& t : Elemente(gruppe))
                    if (t.rfind("<path", 0) == 0)
                        linien.emplace_back(std::stoi(teile.at(1)), std::stoi(teile.at(2)), AttributKlein(t, "d"));
        }
        // Without these two checks an SVG that was misread would pass, as there would be no person
        // or line to compare.
        ASSERT_EQ(personen.size(), 30u);
        ASSERT_GT(linien.size(), 50u);
        for (const auto& [von, nach, d] : linien) {
            const auto punkte = Pfadpunkte(d);
            ASSERT_FALSE(punkte.empty()) << von << " " << nach << " " << d;
            for (const auto& [nummer, k] : personen) {
                // A line has to touch the two persons it joins, so they are left out.
                if (nummer == von || nummer == nach)
                    continue;
                // Starts above any distance in the picture, so the first sample replaces it.
                double naechster = 1e9;
                for (const auto& [x, y] : punkte)
                    naechster = std::min(naechster, std::hypot(x - k.x, y - k.y));
                // The nearest sample must be no closer to the centre than the circle round the
                // outer border. The distance is taken at the samples, so the 40 steps in
                // Pfadpunkte set how fine the check is.
                EXPECT_GE(naechster, k.r) << "the line " << von << "-" << nach << " crosses person " << nummer;
            }
        }
    }
}
