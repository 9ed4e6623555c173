// The workbook, read back by a real reader (openpyxl) and held against the
// out.txt of the same run.

#include "testhilfe.h"

#include "bench/netzgenerator.h"

#include "textio/fehler.h"
#include "zusatz/arbeitsmappe.h"
#include "zusatz/zusatzlauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Both paths start from the test data folder given at build time. If that is absolute, they stay
// valid when a test changes the current folder.
const fs::path kBeispiel = fs::path(QUARVELIN_TEST_DATA) / ".." / ".." / "examples" / "schulklasse" / "in.txt";
const std::string kPruefer = (fs::path(QUARVELIN_TEST_DATA) / ".." / "arbeitsmappe_pruefen.py").string();

// Runs /usr/bin/python3 with the arguments in the current folder; its exit
// status, its output (standard output, then standard error) in ausgabe.
int Python(const std::vector<std::string>& args, std::string& ausgabe)
{
    std::vector<std::string> argv{"/usr/bin/python3"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The child starts in the current folder, so scripts may name files relatively once an
    // ImOrdner is in place.
    const CliErgebnis e = RunProgram(std::move(argv), fs::current_path());
    ausgabe = e.ausgabe + e.fehler;
    return e.status;
}

// Holds the workbook against out.txt beside it; with namen.txt there, against its names too.
void Pruefen(const fs::path& folder, const std::string& mappe, std::uint32_t zeilenjeblatt = kZeilenJeBlatt)
{
    // The checker takes the workbook, out.txt, in.txt and the rows per sheet in this order.
    // zeilenjeblatt has to be the number the workbook was written with.
    std::vector<std::string> args{kPruefer, (folder / mappe).string(), (folder / "out.txt").string(),
                                  (folder / "in.txt").string(), std::to_string(zeilenjeblatt)};
    if (fs::exists(folder / "namen.txt"))
        args.insert(args.end(), {"--namen", (folder / "namen.txt").string()});
    std::string ausgabe;
    // EXPECT instead of ASSERT lets a loop over many workbooks go on; the checker's output becomes
    // the failure text.
    EXPECT_EQ(Python(args, ausgabe), 0) << ausgabe;
}

// Runs the analysis in folder in this process, as the window does.
class ImOrdner {
public:
    // The current folder belongs to the whole process, so the destructor puts it back even when an
    // ASSERT leaves the test early. Declare it after the TempFolder: destruction runs in reverse,
    // and the folder is then left before its own object goes.
    explicit ImOrdner(const fs::path& folder) : zurueck_(fs::current_path()) { fs::current_path(folder); }
    ~ImOrdner() { fs::current_path(zurueck_); }

private:
    fs::path zurueck_;
};

std::vector<std::string> Dateien(const fs::path& folder)
{
    std::vector<std::string> namen;
    for (const auto& eintrag : fs::directory_iterator(folder))
        namen.push_back(eintrag.path().filename().string());
    // Directory iteration has no fixed order; sorted names can be compared with a literal list.
    // Since the whole list is compared, a leftover temporary file fails the test too.
    std::sort(namen.begin(), namen.end());
    return namen;
}

TEST(Arbeitsmappe, HoldsEveryFigureOfTheExampleAsTheReportPrintsIt)
{
    // OhneOpenpyxl gives the reason why the reader cannot be used, or an empty text when it can.
    if (const std::string grund = OhneOpenpyxl(); !grund.empty())
        GTEST_SKIP() << grund;
    TempFolder ohne;
    TempFolder mit;
    fs::copy_file(kBeispiel, ohne.path() / "in.txt");
    fs::copy_file(kBeispiel, mit.path() / "in.txt");
    ASSERT_EQ(RunCli(ohne.path(), {}).status, 0);
    const CliErgebnis e = RunCli(mit.path(), {"--arbeitsmappe", "bericht.xlsx"});
    ASSERT_EQ(e.status, 0) << e.fehler;
    // Asking for a workbook must not change a byte of the report, so the same input is run with
    // and without the option.
    EXPECT_EQ(ReadBytes(mit.path() / "out.txt"), ReadBytes(ohne.path() / "out.txt"));
    EXPECT_EQ(Dateien(mit.path()), (std::vector<std::string>{"bericht.xlsx", "in.txt", "out.txt"}));
    Pruefen(mit.path(), "bericht.xlsx");
}

// Four circles of six, each person choosing the others of the own circle;
// person k of circle k chooses one of circle k + 1, a ring of one-way choices
// that joins the class. Circle of person p (counted from 0): p % 4.
std::string GepflanzteKlasse()
{
    std::vector<std::vector<int>> m(24, std::vector<int>(24, 0));
    for (std::size_t p = 0; p < 24; ++p)
        for (std::size_t q = 0; q < 24; ++q)
            if (p != q && p % 4 == q % 4)
                m[p][q] = 2;
    // Persons 0 to 3 are the first members of circles 0 to 3, so this sets 0 to 1, 1 to 2, 2 to 3
    // and 3 to 0. These choices weigh 1 against 2 inside a circle.
    for (std::size_t k = 0; k < 4; ++k)
        m[k][(k + 1) % 4] = 1;
    return AlsEingabe(m);
}

// Names that a spreadsheet would read as a formula, a number or markup stay text.
const std::vector<std::string> kNamen = {
    "Anna Müller", "=1+1",           "Björn Schäfer", "@x",          "Clara Weiß",    "+49 30",
    "Dörte Öztürk", "-3",            "Émile Jäger",   "Frida Groß",  "<b>Gül</b>",    "Hans-Jürgen Krüger",
    "Ida Köhler",  "Jonas Bäcker",   "Käthe Süß",     "Lukas Meier", "Mia & Söhne",   "Nils Ärmel",
    "Olga Übel",   "Paul \"Pö\" Kühn", "Quirin Zoë",  "Rüdiger",     "Sören Łukasz",  "Tülay Şahin",
};

std::string AlsZeilen(const std::vector<std::string>& namen)
{
    std::string text;
    for (const std::string& name : namen)
        text += name + "\n";
    return text;
}

TEST(Arbeitsmappe, APlantedClassShowsItsFourCirclesAndEveryName)
{
    if (const std::string grund = OhneOpenpyxl(); !grund.empty())
        GTEST_SKIP() << grund;
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", GepflanzteKlasse());
    // kNamen has 24 entries, one for each person of the planted class; adding or removing one
    // breaks the match.
    WriteBytes(folder.path() / "namen.txt", AlsZeilen(kNamen));
    const CliErgebnis e = RunCli(folder.path(), {"--arbeitsmappe", "mappe.xlsx"});
    ASSERT_EQ(e.status, 0) << e.fehler;
    // Joined by the ring, the class is one network to the report (1.4 is 1),
    // which then lists no groups; the checker holds the workbook to that.
    EXPECT_EQ(ReadBytes(folder.path() / "out.txt").find("Folgende Cliquen"), std::string::npos);
    Pruefen(folder.path(), "mappe.xlsx");

    std::string spalte;
    // The script looks for the row that starts with 'Person' and in it for the column
    // 'Untergruppe', then prints the 24 cells below on one line. It does not depend on where the
    // table stands in the sheet.
    ASSERT_EQ(Python({"-c",
                      "import openpyxl\n"
                      "b = openpyxl.load_workbook('" + (folder.path() / "mappe.xlsx").string() + "')['Bericht']\n"
                      "r = next(k for k in range(1, b.max_row + 1) if b.cell(k, 1).value == 'Person')\n"
                      "c = next(k for k in range(1, b.max_column + 1) if b.cell(r, k).value == 'Untergruppe')\n"
                      "print(*(b.cell(r + 1 + p, c).value for p in range(24)))"},
                     spalte),
              0)
        << spalte;
    // The labels of the subgroups are of no interest, only who shares one. The persons are
    // collected by label and the labels then dropped, so any numbering of the groups passes.
    // Splitting at blanks needs labels without blanks.
    std::map<std::string, std::set<std::size_t>> gruppen;
    std::istringstream woerter(spalte);
    std::string wort;
    for (std::size_t p = 0; woerter >> wort; ++p)
        gruppen[wort].insert(p);
    std::set<std::set<std::size_t>> kreise;
    for (std::size_t k = 0; k < 4; ++k) {
        // Circle 1, for example, is {1, 5, 9, 13, 17, 21}.
        std::set<std::size_t> kreis;
        for (std::size_t p = k; p < 24; p += 4)
            kreis.insert(p);
        kreise.insert(kreis);
    }
    std::set<std::set<std::size_t>> gefunden;
    for (const auto& [gruppe, mitglieder] : gruppen)
        gefunden.insert(mitglieder);
    EXPECT_EQ(gefunden, kreise) << spalte;
    // An empty cell prints as None and would otherwise pass as a group of its own.
    EXPECT_EQ(gruppen.count("None"), 0u) << spalte;
}

// A name longer than a cell holds fails the workbook with a message, not the library.
TEST(Arbeitsmappe, ANameLongerThanACellFailsWithAMessage)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", "0 1 1 0");
    const ImOrdner im(folder.path());
    Laufergebnis ergebnis = Analyse({});
    // The names are put straight into the result, past any reading of namen.txt, so that the limit
    // is met in the writing of the workbook.
    ergebnis.namen = {"Anna", std::string(40000, 'x')};
    EXPECT_EQ(FehlermeldungVon([&] { ArbeitsmappeSchreiben("mappe.xlsx", ergebnis); }),
              "Eine Zelle der Arbeitsmappe fasst höchstens 32767 Zeichen");
}

// Random networks of 2 to 60 persons with rejections, most with names drawn
// from kNamen. Every workbook must be whole; the small ones must also pass
// the checker. QUARVELIN_ZUFALLSMAPPEN sets the number of networks (for long
// runs in Release and under valgrind).
TEST(Arbeitsmappe, RandomNetworksGiveWholeWorkbooks)
{
    if (const std::string grund = OhneOpenpyxl(); !grund.empty())
        GTEST_SKIP() << grund;
    const char* anzahl = std::getenv("QUARVELIN_ZUFALLSMAPPEN");
    const int faelle = anzahl != nullptr ? std::atoi(anzahl) : 24;
    // The fixed seed gives the same networks on each run of the same build, so a failing case can
    // be repeated by its number.
    std::mt19937 zufall(20261222);
    TempFolder folder;
    std::vector<std::string> mappen;
    int geprueft = 0;
    for (int fall = 0; fall < faelle; ++fall) {
        // Squaring r favours small networks: r = 0.5 gives 2 + 14 = 16 persons, and the largest r,
        // 0.999, gives 2 + 58 = 60.
        const double r = static_cast<double>(zufall() % 1000) / 1000.0;
        const int n = 2 + static_cast<int>(r * r * 59.0);
        const fs::path ordner = folder.path() / std::to_string(fall);
        fs::create_directory(ordner);
        WriteBytes(ordner / "in.txt", ZufallsNetz(n, 0.05 + 0.3 * (zufall() % 100) / 100.0, zufall(), -1, 3));
        std::vector<std::string> namen;
        // Every fourth network goes without names. The others draw with repetition, so the same
        // name can stand for several persons.
        if (fall % 4 != 0)
            for (int p = 0; p < n; ++p)
                namen.push_back(kNamen[zufall() % kNamen.size()]);
        {
            const ImOrdner im(ordner);
            Laufergebnis ergebnis = Analyse({});
            ergebnis.namen = namen;
            // The condition groups as (1 + zufall() % 3) == 1, so about one workbook in three is
            // cut into sheets of 500 rows.
            ArbeitsmappeSchreiben("mappe.xlsx", ergebnis, {}, 1 + zufall() % 3 == 1 ? 500 : kZeilenJeBlatt);
        }
        mappen.push_back((ordner / "mappe.xlsx").string());
        // The checker starts a Python process for each workbook, so only the first four networks
        // of up to 8 persons go through it.
        if (n <= 8 && geprueft < 4) {
            SCOPED_TRACE("network " + std::to_string(fall));
            // The analysis got its names in memory; the file is written only now, because Pruefen
            // passes names on only if namen.txt exists.
            if (!namen.empty())
                WriteBytes(ordner / "namen.txt", AlsZeilen(namen));
            Pruefen(ordner, "mappe.xlsx");
            ++geprueft;
        }
    }
    // One process opens all the workbooks. testzip returns None when every member's checksum is
    // right, and a failed assert makes the exit status nonzero. With -c the first argument is "-c"
    // itself, so the printed number is that of the workbooks and shows that none was left out.
    std::vector<std::string> args{"-c",
                                  "import sys, zipfile, openpyxl\n"
                                  "for f in sys.argv[1:]:\n"
                                  "    assert zipfile.ZipFile(f).testzip() is None, f\n"
                                  "    assert openpyxl.load_workbook(f, read_only=True).sheetnames[0] == 'Bericht', f\n"
                                  "print(len(sys.argv) - 1)"};
    args.insert(args.end(), mappen.begin(), mappen.end());
    std::string ausgabe;
    EXPECT_EQ(Python(args, ausgabe), 0) << ausgabe;
    EXPECT_EQ(ausgabe, std::to_string(faelle) + "\n");
    // Without this the test could pass although no network was small enough for the checker.
    EXPECT_GT(geprueft, 0);
}

TEST(Arbeitsmappe, ALongListingContinuesOnFurtherSheets)
{
    if (const std::string grund = OhneOpenpyxl(); !grund.empty())
        GTEST_SKIP() << grund;
    TempFolder folder;
    fs::copy_file(kBeispiel, folder.path() / "in.txt");
    const ImOrdner im(folder.path());
    const Laufergebnis ergebnis = Analyse({});
    // 14 persons: a matrix of the listing takes 14 rows, so 50 rows a sheet
    // cut matrices in the middle.
    ArbeitsmappeSchreiben("klein.xlsx", ergebnis, {}, 50);
    // The checker must be told the same 50 rows, or it would look for the continuation in the
    // wrong place.
    Pruefen(folder.path(), "klein.xlsx", 50);
    std::string blaetter;
    // The listing begins on the fifth sheet, index 4, and its continuations follow directly. With
    // 14 persons and at least one matrix of 14 rows each it takes 196 rows or more, so three
    // sheets of 50 are sure to be filled.
    ASSERT_EQ(Python({"-c", "import openpyxl; print(openpyxl.load_workbook('klein.xlsx').sheetnames[4:7])"}, blaetter), 0)
        << blaetter;
    EXPECT_EQ(blaetter, "['Indirekte Beziehungen', 'Indirekte Beziehungen 2', 'Indirekte Beziehungen 3']\n");
}

TEST(Arbeitsmappe, ShowsTheSociogramOnALastSheet)
{
    if (const std::string grund = OhneOpenpyxl(); !grund.empty())
        GTEST_SKIP() << grund;
    // A PNG of one white pixel.
    const std::string png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
        "\x01\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xff"
        "\xff\x3f\x00\x05\xfe\x02\xfe\x0d\xef\x46\xb8\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        69);
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", "0 1 1 0");
    // The picture is also laid beside the workbook so that the script can compare it with the
    // embedded one byte for byte. Its length is given explicitly above because the data contains
    // zero bytes, at which a plain C string would end.
    WriteBytes(folder.path() / "bild.png", png);
    const ImOrdner im(folder.path());
    // The picture is the third argument; without it there is no 'Soziogramm' sheet.
    ArbeitsmappeSchreiben("mappe.xlsx", Analyse({}), png);
    std::string ausgabe;
    ASSERT_EQ(Python({"-c",
                      "import openpyxl, zipfile\n"
                      "print(openpyxl.load_workbook('mappe.xlsx').sheetnames)\n"
                      "print(zipfile.ZipFile('mappe.xlsx').read('xl/media/image1.png') == open('bild.png', 'rb').read())"},
                     ausgabe),
              0)
        << ausgabe;
    EXPECT_EQ(ausgabe, "['Bericht', 'Status', 'Untergruppen', 'Korrelationen', 'Indirekte Beziehungen', 'Beziehungsmatrix', "
                       "'Soziogramm']\nTrue\n");
}

// The picture fills the page as far as its shape allows and keeps its
// proportions, in inches: its pixels over the resolution its header names
// (a pHYs chunk; none: 96 dpi). Across or upright as it is shaped.
TEST(Arbeitsmappe, TheSociogramKeepsItsProportionsAtAnyResolution)
{
    if (const std::string grund = OhneOpenpyxl(); !grund.empty())
        GTEST_SKIP() << grund;
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", "0 1 1 0");
    const ImOrdner im(folder.path());
    const Laufergebnis ergebnis = Analyse({});
    // Width and height in pixels, dots per metre across and down (-1: no pHYs);
    // the picture's width over its height in inches, and whether it lies across.
    struct Fall {
        int breite, hoehe, dpmx, dpmy;
        double verhaeltnis;
        bool quer;
    };
    // The fourth case has 200 x 100 pixels but a quarter of the resolution downwards: 200 / 5669 m
    // by 100 / 1417 m is about 0.035 by 0.071, so it stands upright at a ratio of 0.5. A
    // resolution of 0 has to give the same as no pHYs chunk at all.
    for (const Fall& fall : {Fall{200, 100, -1, -1, 2.0, true}, Fall{200, 100, 0, 0, 2.0, true},
                             Fall{200, 100, 5669, 5669, 2.0, true},
                             Fall{200, 100, 5669, 1417, 0.5, false}, Fall{90, 300, 3780, 3780, 0.3, false}}) {
        SCOPED_TRACE(std::to_string(fall.breite) + "x" + std::to_string(fall.hoehe) + " at " +
                     std::to_string(fall.dpmx) + "/" + std::to_string(fall.dpmy));
        std::string png;
        // The script builds a white greyscale picture of the given size by hand, each chunk with
        // its length and checksum. The pHYs chunk is written only for values from 0 up, its last
        // byte 1 meaning dots per metre.
        ASSERT_EQ(Python({"-c",
                          "import struct, sys, zlib\n"
                          "w, h, x, y = map(int, sys.argv[1:5])\n"
                          "def teil(art, daten):\n"
                          "    return struct.pack('>I', len(daten)) + art + daten + "
                          "struct.pack('>I', zlib.crc32(art + daten))\n"
                          "png = b'\\x89PNG\\r\\n\\x1a\\n' + teil(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 0, 0, 0, 0))\n"
                          "if x >= 0: png += teil(b'pHYs', struct.pack('>IIB', x, y, 1))\n"
                          "png += teil(b'IDAT', zlib.compress(b''.join(b'\\0' + b'\\xff' * w for _ in range(h))))\n"
                          "open('bild.png', 'wb').write(png + teil(b'IEND', b''))",
                          std::to_string(fall.breite), std::to_string(fall.hoehe), std::to_string(fall.dpmx),
                          std::to_string(fall.dpmy)},
                         png),
                  0)
            << png;
        ArbeitsmappeSchreiben("mappe.xlsx", ergebnis, ReadBytes(folder.path() / "bild.png"));
        std::string mass;
        // The size is read from the drawing's XML, where lengths are in units of 1/914400 inch,
        // and the page settings come from openpyxl.
        ASSERT_EQ(Python({"-c",
                          "import openpyxl, re, zipfile\n"
                          "x = zipfile.ZipFile('mappe.xlsx').read('xl/drawings/drawing1.xml').decode()\n"
                          "cx, cy = map(int, re.search(r'<a:ext cx=\"(\\d+)\" cy=\"(\\d+)\"', x).groups())\n"
                          "b = openpyxl.load_workbook('mappe.xlsx')['Soziogramm']\n"
                          "print(cx / 914400, cy / 914400, b.page_setup.orientation, b.page_setup.paperSize)"},
                         mass),
                  0)
            << mass;
        double zollbreite = 0.0;
        double zollhoehe = 0.0;
        std::string lage;
        std::string papier;
        std::istringstream(mass) >> zollbreite >> zollhoehe >> lage >> papier;
        EXPECT_NEAR(zollbreite / zollhoehe, fall.verhaeltnis, 0.01) << mass;
        EXPECT_EQ(lage, fall.quer ? "landscape" : "portrait") << mass;
        // 9 is the spreadsheet code for A4.
        EXPECT_EQ(papier, "9");
        // Within A4 less its margins, and filling it one way.
        const double seitenbreite = fall.quer ? 10.29 : 6.87;
        // A4 is 11.69 by 8.27 inches. Both positions leave out 1.4 inches across and 1.5 down,
        // which is why the two pairs are not simply swapped.
        const double seitenhoehe = fall.quer ? 6.77 : 10.19;
        EXPECT_LE(zollbreite, seitenbreite + 0.01) << mass;
        EXPECT_LE(zollhoehe, seitenhoehe + 0.01) << mass;
        // One side must reach the edge. At a ratio of 2 across, a width of 10.29 makes the height
        // about 5.15, so the width decides; at 0.5 upright, a height of 10.19 makes the width
        // about 5.1, and the height decides.
        EXPECT_GT(std::max(zollbreite / seitenbreite, zollhoehe / seitenhoehe), 0.99) << mass;
    }
}

// Asked for together, the workbook carries the very picture that the sociogram file holds.
TEST(Arbeitsmappe, WithTheSociogramItsPictureIsTheLastSheet)
{
    if (const std::string grund = OhneOpenpyxl(); !grund.empty())
        GTEST_SKIP() << grund;
    FremdeLeckeUebergehen();
    TempFolder folder;
    fs::copy_file(kBeispiel, folder.path() / "in.txt");
    // Both files come from the same run, so the comparison below shows that the picture in the
    // workbook is the one saved in bild.png.
    const CliErgebnis e = RunCli(folder.path(), {"--arbeitsmappe", "mappe.xlsx", "--soziogramm", "bild.png"});
    ASSERT_EQ(e.status, 0) << e.fehler;
    const ImOrdner im(folder.path());
    std::string ausgabe;
    ASSERT_EQ(Python({"-c",
                      "import openpyxl, zipfile\n"
                      "print(openpyxl.load_workbook('mappe.xlsx').sheetnames[-1])\n"
                      "print(zipfile.ZipFile('mappe.xlsx').read('xl/media/image1.png') == open('bild.png', 'rb').read())"},
                     ausgabe),
              0)
        << ausgabe;
    EXPECT_EQ(ausgabe, "Soziogramm\nTrue\n");
}

TEST(Arbeitsmappe, ANotSquareInputGivesItsTextOnOneSheet)
{
    if (const std::string grund = OhneOpenpyxl(); !grund.empty())
        GTEST_SKIP() << grund;
    TempFolder folder;
    // Three numbers form no square matrix. The run still ends with status 0, and the workbook
    // holds only the report's text.
    WriteBytes(folder.path() / "in.txt", "1 2 3");
    ASSERT_EQ(RunCli(folder.path(), {"--arbeitsmappe", "out.xlsx"}).status, 0);
    std::string ausgabe;
    // The script prints the sheet names and the second row of the first column.
    ASSERT_EQ(Python({"-c",
                      "import openpyxl\n"
                      "m = openpyxl.load_workbook('" + (folder.path() / "out.xlsx").string() + "')\n"
                      "print(m.sheetnames, [r[0] for r in m['Bericht'].iter_rows(values_only=True)][1])"},
                     ausgabe),
              0)
        << ausgabe;
    EXPECT_EQ(ausgabe, "['Bericht'] oder Ihre Matrix enthält leere Zellen\n");
}

TEST(Arbeitsmappe, AFailedRunLeavesNone)
{
    TempFolder folder;
    fs::copy_file(kBeispiel, folder.path() / "in.txt");
    // An old workbook under the target name must be gone after the failed run, so that it cannot
    // be taken for the result. out.txt is there all the same.
    WriteBytes(folder.path() / "out.xlsx", "von gestern");
    const CliErgebnis e = RunCli(folder.path(), {"--gewicht", "abc", "--arbeitsmappe", "out.xlsx"});
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.fehler, "'abc' ist kein gültiger Gleitkommawert.\n");
    EXPECT_EQ(Dateien(folder.path()), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST(Arbeitsmappe, OneThatCannotBeWrittenFailsWithTheIoMessageAndOutTxtComplete)
{
    TempFolder vergleich;
    fs::copy_file(kBeispiel, vergleich.path() / "in.txt");
    ASSERT_EQ(RunCli(vergleich.path(), {}).status, 0);
    const std::string bericht = ReadBytes(vergleich.path() / "out.txt");
    {
        SCOPED_TRACE("a folder that may not be written");
        TempFolder folder;
        fs::copy_file(kBeispiel, folder.path() / "in.txt");
        fs::create_directory(folder.path() / "gesperrt");
        // The bits for others decide this case: out.txt can be created in the folder and in.txt
        // can be read, while gesperrt can be entered and listed but not written.
        fs::permissions(folder.path(), fs::perms::all);
        fs::permissions(folder.path() / "in.txt", fs::perms::owner_all | fs::perms::others_read);
        fs::permissions(folder.path() / "gesperrt", fs::perms::owner_all | fs::perms::others_read |
                                                         fs::perms::others_exec);
        const CliErgebnis e = RunCli(folder.path(), {"--arbeitsmappe", "gesperrt/out.xlsx"}, true);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, "Dateizugriff verweigert.\n");
        EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), bericht);
        // No half-written or temporary file may remain in the target folder either.
        EXPECT_TRUE(fs::is_empty(folder.path() / "gesperrt"));
    }
    {
        // A file size limit that out.txt stays below but the sheets' rows do
        // not: a write fails inside the library, in the middle of a sheet.
        SCOPED_TRACE("a write that fails");
        TempFolder folder;
        fs::copy_file(kBeispiel, folder.path() / "in.txt");
        const ImOrdner im(folder.path());
        // The analysis runs before the limit is set, so out.txt is already complete when the
        // writing of the workbook fails.
        const Laufergebnis ergebnis = Analyse({});
        rlimit alt{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &alt), 0);
        rlimit eng = alt;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
        // afterwards without special rights.
        eng.rlim_cur = 100000;
        // By default SIGXFSZ ends the process. Ignored, it lets the write return with EFBIG, the
        // error expected below.
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &eng), 0);
        std::string meldung;
        // The message is only stored here and checked after the limit and the signal handler are
        // back, so that a failing check cannot leave them changed for later tests.
        try {
            // GanzSchreiben hands over a temporary name to write to. After the failure neither
            // that file nor out.xlsx may be left, as the list of files below shows.
            GanzSchreiben("out.xlsx", [&](const std::string& temporaer) { ArbeitsmappeSchreiben(temporaer, ergebnis); });
        } catch (const Failure& f) {
            meldung = f.what();
        }
        ::setrlimit(RLIMIT_FSIZE, &alt);
        std::signal(SIGXFSZ, signal);
        EXPECT_EQ(meldung, IoMessage(EFBIG));
        EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), bericht);
        EXPECT_EQ(Dateien(folder.path()), (std::vector<std::string>{"in.txt", "out.txt"}));
    }
}

}  // namespace
