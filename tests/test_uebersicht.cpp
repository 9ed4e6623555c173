// The class overview as quarvelin-cli writes it, read back with poppler's
// tools: two A4 pages, the picture with legible names, the table by name.

#include "testhilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The comma expression makes the call while this constant is initialized, ahead of the test
// registrations further down. The stored value has no meaning of its own.
const bool kFremdeLeckeUebergangen = (FremdeLeckeUebergehen(), true);

bool PopplerDa()
{
    // These are the same fixed paths the tests launch, so a copy of the tools elsewhere on the
    // PATH does not count.
    return fs::exists("/usr/bin/pdfinfo") && fs::exists("/usr/bin/pdftotext");
}

// Runs one tool inside the folder, so that a relative name such as u.pdf is found there. A failing
// tool is recorded without ending the test, and the caller still gets whatever was printed.
std::string Werkzeug(const std::vector<std::string>& argv, const fs::path& folder)
{
    const CliErgebnis e = RunProgram(argv, folder);
    EXPECT_EQ(e.status, 0) << argv.front() << ": " << e.fehler;
    return e.ausgabe;
}

struct Wort {
    std::string text;
    double groesse = 0.0;  // the box's height over 1.16, about the font's size in DejaVu Sans
    // The top edge of the box, measured downwards from the top of the page; sorting by it gives
    // the order of the rows.
    double oben = 0.0;
};

// The words of each page, from pdftotext -bbox.
std::vector<std::vector<Wort>> Seiten(const std::string& woerter)
{
    std::vector<std::vector<Wort>> seiten;
    for (std::size_t s = woerter.find("<page"); s != std::string::npos; s = woerter.find("<page", s + 1)) {
        std::vector<Wort>& seite = seiten.emplace_back();
        // The end of the page bounds the search for words. Without it the words of the second page
        // would be counted for the first as well.
        const std::size_t ende = woerter.find("</page>", s);
        for (std::size_t w = woerter.find("<word", s); w != std::string::npos && w < ende; w = woerter.find("<word", w + 1)) {
            const std::string kopf = woerter.substr(w, woerter.find('>', w) - w);
            const std::size_t von = woerter.find('>', w) + 1;
            // A box from yMin 100 to yMax 111.6 is 11.6 high and gives a size of 10.
            const double oben = std::stod(Attribut(kopf, "yMin"));
            seite.push_back({woerter.substr(von, woerter.find('<', von) - von),
                             (std::stod(Attribut(kopf, "yMax")) - oben) / 1.16, oben});
        }
    }
    return seiten;
}

struct Lauf {
    TempFolder folder;
    CliErgebnis cli;
};

// Copies the two input files of the example class into the run's own folder, so that all output
// lands there and the example stays unchanged.
void Klasse(const fs::path& ziel)
{
    for (const char* datei : {"in.txt", "namen.txt"})
        WriteBytes(ziel / datei, ReadBytes(fs::path(QUARVELIN_EXAMPLES) / "klasse30" / datei));
}

}  // namespace

TEST(Uebersicht, TwoA4PagesThePictureAndTheTableLegible)
{
    if (!PopplerDa())
        GTEST_SKIP() << "needs poppler-utils";
    for (const char* art : {"zielscheibe", "netz"}) {
        SCOPED_TRACE(art);
        TempFolder folder;
        Klasse(folder.path());
        const CliErgebnis e = RunCli(folder.path(), {"--uebersicht", "u.pdf", "--titel", "Klasse 7b, M\u00E4rz 2027",
                                                     "--soziogramm-art", art});
        ASSERT_EQ(e.status, 0) << e.fehler;
        const std::string info = Werkzeug({"/usr/bin/pdfinfo", "u.pdf"}, folder.path());
        // The line break after the 2 is part of the search, so a count that merely starts with 2,
        // such as 20, does not match.
        EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
        // 210 by 297 mm at 72 points to the inch give 595.276 by 841.89.
        EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Title:           Klasse 7b, M\u00E4rz 2027\n"), std::string::npos) << info;

        const auto seiten = Seiten(Werkzeug({"/usr/bin/pdftotext", "-bbox", "u.pdf", "-"}, folder.path()));
        // This has to be an ASSERT, because the code below indexes both pages.
        ASSERT_EQ(seiten.size(), 2u);
        const std::vector<std::string> namen = Zeilen(ReadBytes(folder.path() / "namen.txt"));
        ASSERT_EQ(namen.size(), 30u);
        const auto ist = [](const std::vector<Wort>& seite, const std::string& text) {
            return std::find_if(seite.begin(), seite.end(), [&](const Wort& w) { return w.text == text; });
        };
        // pdftotext splits the title at its blanks, so the comma belongs to the word.
        EXPECT_NE(ist(seiten[0], "7b,"), seiten[0].end()) << "the title";
        for (const std::string& name : namen) {
            const auto wort = ist(seiten[0], name);
            ASSERT_NE(wort, seiten[0].end()) << name << " on the picture";
            EXPECT_GE(wort->groesse, 7.0) << name;
        }
        // Page 2: every word of the table and the text at least 8 pt, the
        // rows in the order of the names.
        for (const Wort& w : seiten[1])
            EXPECT_GE(w.groesse, 8.0) << w.text;
        // Collects the first place of each name on page 2. A missing name is passed over here and
        // shows up in the comparison of the sizes.
        std::vector<std::pair<double, std::string>> reihe;
        for (const std::string& name : namen)
            if (const auto wort = ist(seiten[1], name); wort != seiten[1].end())
                reihe.emplace_back(wort->oben, name);
        ASSERT_EQ(reihe.size(), namen.size());
        std::sort(reihe.begin(), reihe.end());
        EXPECT_EQ(reihe.front().second, "Anna");
        // The umlaut sorts like its base letter. In plain byte order its first UTF-8 byte, C3,
        // would put this name behind everything that begins with an ASCII letter.
        EXPECT_EQ(reihe[1].second, "\u00C4nne");
        EXPECT_EQ(reihe.back().second, "Zo\u00EB");
        for (const char* text : {"gew\u00E4hlt", "abgelehnt", "gegenseitig", "Untergruppe", "Status", "Momentaufnahme:"})
            EXPECT_NE(ist(seiten[1], text), seiten[1].end()) << text;
    }
}

TEST(Uebersicht, TheTitleIsPlainTextAndHasADefault)
{
    if (!PopplerDa())
        GTEST_SKIP() << "needs poppler-utils";
    // Without the option the default title is expected. The second title looks like markup and
    // must come out character for character, neither interpreted nor escaped.
    const std::pair<std::vector<std::string>, std::string> faelle[] = {
        {{}, "Klassen\u00FCbersicht"},
        {{"--titel", "<b>7b</b> & Co"}, "<b>7b</b> & Co"},
    };
    for (const auto& [args, titel] : faelle) {
        SCOPED_TRACE(titel);
        TempFolder folder;
        Klasse(folder.path());
        std::vector<std::string> alle{"--uebersicht", "u.pdf"};
        alle.insert(alle.end(), args.begin(), args.end());
        const CliErgebnis e = RunCli(folder.path(), alle);
        ASSERT_EQ(e.status, 0) << e.fehler;
        // The options -f 1 and -l 1 limit the text to the first page, and the dash sends it to
        // standard output.
        const std::string text = Werkzeug({"/usr/bin/pdftotext", "-f", "1", "-l", "1", "u.pdf", "-"}, folder.path());
        // Searching backwards from position 0 can only match at the start, so this tests a prefix.
        // The added line break makes the title the whole first line.
        EXPECT_EQ(text.rfind(titel + "\n", 0), 0u) << text.substr(0, 200);
    }
}

TEST(Uebersicht, TheSameInputGivesTheSameBytes)
{
    std::string erstes;
    // Each run gets a fresh folder. Anything that varies between runs, such as a time stamp, a
    // random identifier or the folder's path, would make the files differ.
    for (int lauf = 0; lauf < 2; ++lauf) {
        TempFolder folder;
        Klasse(folder.path());
        const CliErgebnis e = RunCli(folder.path(), {"--uebersicht", "u.pdf", "--soziogramm-art", "zielscheibe"});
        ASSERT_EQ(e.status, 0) << e.fehler;
        const std::string pdf = ReadBytes(folder.path() / "u.pdf");
        // Checked first, so that two equal but empty or broken files cannot pass.
        ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
        if (lauf == 0)
            erstes = pdf;
        else
            EXPECT_TRUE(pdf == erstes) << "the two runs differ";
    }
}

TEST(Uebersicht, ABadNameIsRefusedBeforeTheRun)
{
    struct Fall {
        const char* datei;
        bool ordner;  // a folder lies under the name
        const char* meldung;
    };
    // Each message is compared as a prefix, so the second case leaves open the reason that follows
    // the file name.
    const Fall faelle[] = {
        {"u.png", false, "quarvelin-cli: die Klassen\u00FCbersicht braucht eine Datei auf .pdf, nicht u.png\n"},
        {"u.pdf", true, "quarvelin-cli: Ausgabe u.pdf: "},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.datei);
        TempFolder folder;
        Klasse(folder.path());
        if (fall.ordner)
            fs::create_directory(folder.path() / fall.datei);
        const CliErgebnis e = RunCli(folder.path(), {"--uebersicht", fall.datei});
        // The refusal ends with status 2, whereas the failing run in the next test ends with 1.
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.fehler.rfind(fall.meldung, 0), 0u) << e.fehler;
        // The missing report shows that the run was stopped before it wrote any result.
        EXPECT_FALSE(fs::exists(folder.path() / "out.txt"));
        // A folder that was there must survive the refusal, and none may appear under the other
        // name.
        EXPECT_EQ(fs::is_directory(folder.path() / fall.datei), fall.ordner);
    }
}

// Like every output: a run that fails leaves no overview, an old one goes.
TEST(Uebersicht, AFailedRunLeavesNone)
{
    TempFolder folder;
    Klasse(folder.path());
    // Stands for the overview of an earlier run, which must not be mistaken for the result of the
    // failed one.
    WriteBytes(folder.path() / "u.pdf", "alt");
    const CliErgebnis e = RunCli(folder.path(), {"--uebersicht", "u.pdf", "--gewicht", "abc"});
    EXPECT_EQ(e.status, 1);
    EXPECT_FALSE(fs::exists(folder.path() / "u.pdf"));
}
