// The program under address-space limits (ulimit -v) over the range where
// Graphviz, Pango and cairo once ended it with a signal or their own English:
// every combination of a sociogram's format and view, with and without the
// workbook and the names, at 30 and at 142 persons. A run ends with exit 0
// and all its files, or with exit 1, a German line ("Zu wenig
// Arbeitsspeicher." or why the sociogram cannot be drawn, a library's own
// words at most as a second line) and nothing left but the inputs and
// out.txt.

#include "bench/netzgenerator.h"
#include "testhilfe.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Netz {
    const char* name;
    std::string eingabe;
    std::string namen;
    std::vector<int> grenzen;  // KB
    int pnggrenze;             // one more for the PNG, where its bitmap fits
};

// From von to bis in steps of schritt, KB.
std::vector<int> Grenzen(std::vector<int> grenzen, int von, int bis, int schritt)
{
    for (int grenze = von; grenze <= bis; grenze += schritt)
        grenzen.push_back(grenze);
    return grenzen;
}

std::string Nummernnamen(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "Sch\u00FCler " + std::to_string(i) + "\r\n";
    return text;
}

// The class of 30 failed between 40,000 and 82,500 KB, the 142 persons
// between 85,000 and 100,000 (and at 92,000 with nothing on standard error);
// each range is swept in steps of 2,500 KB, with a few limits on either side
// (a run of 142 persons takes most of a second: theirs are fewer, and only
// at the top one is a workbook of 142 persons, some 20 seconds to write,
// drawn whole). Three
// powers keep the report's part short; the pictures need none.
const std::vector<Netz>& Netze()
{
    static const std::vector<Netz> netze = [] {
        const fs::path klasse = fs::path(QUARVELIN_EXAMPLES) / "klasse30";
        return std::vector<Netz>{
            {"30 persons", ReadBytes(klasse / "in.txt"), ReadBytes(klasse / "namen.txt"),
             Grenzen({30000, 35000, 95000, 105000}, 40000, 87500, 2500), 120000},
            {"142 persons", ZufallsNetz(142, 0.025, 1142), Nummernnamen(142),
             Grenzen({92000, 105000}, 85000, 100000, 2500), 110000},
        };
    }();
    return netze;
}

const char* const kFormate[] = {"svg", "png", "pdf", "dot"};

std::vector<std::string> Zeilen(const std::string& text)
{
    std::vector<std::string> zeilen;
    std::istringstream lesen(text);
    for (std::string zeile; std::getline(lesen, zeile);)
        zeilen.push_back(zeile);
    return zeilen;
}

// A failure's text: one German line, a library's words at most as a second.
void MeldungPruefen(const std::string& fehler)
{
    const std::vector<std::string> zeilen = Zeilen(fehler);
    ASSERT_FALSE(zeilen.empty()) << "exit 1 with nothing on standard error";
    EXPECT_TRUE(zeilen[0] == "Zu wenig Arbeitsspeicher." ||
                zeilen[0].rfind("Das Soziogramm kann nicht gezeichnet werden: ", 0) == 0)
        << fehler;
    EXPECT_LE(zeilen.size(), 2u) << fehler;
    if (zeilen.size() == 2) {
        EXPECT_EQ(zeilen[1].rfind("Graphviz: ", 0), 0u) << fehler;
    }
}

std::set<std::string> Dateien(const fs::path& ordner)
{
    std::set<std::string> dateien;
    for (const fs::directory_entry& eintrag : fs::directory_iterator(ordner))
        dateien.insert(eintrag.path().filename().string());
    return dateien;
}

struct Grenzlauf {
    CliErgebnis e;
    std::set<std::string> eingaben, dateien;  // the folder's files before and after the run
};

// The program under the limit in a folder of its own: the sociogram in
// format bild and view art, the workbook when mappe, the names when mitNamen.
Grenzlauf Laufen(const Netz& netz, int grenze, const std::string& bild, const char* art, bool mappe, bool mitNamen)
{
    TempFolder folder;
    Grenzlauf lauf;
    WriteBytes(folder.path() / "in.txt", netz.eingabe);
    lauf.eingaben.insert("in.txt");
    if (mitNamen) {
        WriteBytes(folder.path() / "namen.txt", netz.namen);
        lauf.eingaben.insert("namen.txt");
    }
    std::vector<std::string> aufruf{"/bin/bash", "-c", "ulimit -v " + std::to_string(grenze) + " && exec \"$0\" \"$@\"",
                                    QUARVELIN_CLI, "--potenzen", "3", "--soziogramm", bild, "--soziogramm-art", art};
    if (mappe)
        aufruf.insert(aufruf.end(), {"--arbeitsmappe", "m.xlsx"});
    lauf.e = RunProgram(aufruf, folder.path());
    lauf.dateien = Dateien(folder.path());
    return lauf;
}

// One ctest entry for each network and format: its limits, both views, with
// and without the workbook and the names.
class Speichergrenzen : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Speichergrenzen, EndWithExitAndAGermanLineNeverASignal)
{
    const Netz& netz = Netze()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const std::string bild = std::string("s.") + kFormate[std::get<1>(GetParam())];
    std::vector<int> grenzen = netz.grenzen;
    if (bild == "s.png")
        grenzen.push_back(netz.pnggrenze);
    int gezeichnet = 0, abgelehnt = 0;
    for (const int grenze : grenzen)
        for (const char* art : {"netz", "zielscheibe"})
            for (const bool mappe : {false, true})
                for (const bool mitNamen : {false, true}) {
                    SCOPED_TRACE(std::string(netz.name) + ", ulimit -v " + std::to_string(grenze) + ", " + art +
                                 (mappe ? ", workbook" : "") + (mitNamen ? ", names" : ""));
                    const Grenzlauf lauf = Laufen(netz, grenze, bild, art, mappe, mitNamen);
                    std::set<std::string> mitBericht = lauf.eingaben;
                    mitBericht.insert("out.txt");
                    if (lauf.e.status == 0) {
                        ++gezeichnet;
                        EXPECT_EQ(lauf.e.fehler, "");
                        mitBericht.insert(bild);
                        if (mappe)
                            mitBericht.insert("m.xlsx");
                        EXPECT_TRUE(lauf.dateien == mitBericht);
                        continue;
                    }
                    ++abgelehnt;
                    ASSERT_EQ(lauf.e.status, 1) << "ended by a signal (-1) or with another code\n" << lauf.e.fehler;
                    MeldungPruefen(lauf.e.fehler);
                    EXPECT_TRUE(lauf.dateien == lauf.eingaben || lauf.dateien == mitBericht) << "files left behind";
                    if (HasFailure())
                        return;
                }
    // The range holds both ends: runs that fail and runs that draw.
    EXPECT_GT(gezeichnet, 0);
    EXPECT_GT(abgelehnt, 0);
}

INSTANTIATE_TEST_SUITE_P(SoziogrammBilder, Speichergrenzen,
                         ::testing::Combine(::testing::Range(0, 2),
                                            ::testing::Range(0, static_cast<int>(std::size(kFormate)))));

}  // namespace
