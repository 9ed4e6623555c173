// The names file: its encodings and line ends, its mistakes, the count of
// persons it is checked against, and a run with names whose out.txt is the
// same as without.

#include "testhilfe.h"

#include "textio/namen.h"
#include "textio/textfile.h"
#include "zusatz/zusatzlauf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <optional>
#include <random>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Without a line break at the end, which would count as a tenth number and make the matrix not
// square.
const std::string kDreiPersonen = "0 2 0\r\n1 0 1\r\n0 0 0";

TEST(Namensdatei, EncodingsLineEndsAndBlanks)
{
    struct Fall {
        const char* name;
        std::string bytes;
        std::vector<std::string> namen;
    };
    // A file that is valid UTF-8 throughout is taken as such; otherwise all of it is read as
    // Windows-1252. That is why the mixed case turns the two bytes C3 BC of its first name into
    // two characters, U+00C3 and U+00BC. A byte without a meaning in Windows-1252 becomes U+FFFD.
    // Some literals are split because letters from A to F after a hexadecimal escape would be
    // taken as part of it.
    const Fall faelle[] = {
        {"UTF-8, LF", "Anna\nJürgen\nMüller\n", {"Anna", "Jürgen", "Müller"}},
        {"UTF-8 with BOM, CR LF, no last line end", "\xEF\xBB\xBF" "Anna\r\nJürgen\r\nMüller",
         {"Anna", "Jürgen", "Müller"}},
        {"Windows-1252, CR LF", "Anna\r\nJ\xFCrgen\r\nM\xFCller\r\n", {"Anna", "Jürgen", "Müller"}},
        {"Windows-1252 above 0x7F", "\x80uro\r\nSch\xE4" "fer \x84" "Fl\xFC" "gel\x93\r\n\x8A" "ime",
         {"€uro", "Schäfer „Flügel“", "Šime"}},
        {"a byte Windows-1252 leaves unused", "A\x81" "B", {"A\xEF\xBF\xBD" "B"}},
        // One byte that is no UTF-8 makes the whole file Windows-1252.
        {"UTF-8 and Windows-1252 mixed", "Jürgen\nM\xFCller", {"J\xC3\x83\xC2\xBC" "rgen", "Müller"}},
        {"blank lines at the end", "Anna\nBen\n\n \t\r\n\n", {"Anna", "Ben"}},
        {"blanks and tabs around a name", "  Anna \t\n\tBen Müller  \n", {"Anna", "Ben Müller"}},
        {"a tab inside a name stays", "Anna\tMüller\n", {"Anna\tMüller"}},
        {"lone CR ends a line", "Anna\rBen\r", {"Anna", "Ben"}},
        {"markup and paths are text", "<b>Anna</b>\n../Ben & Co\n", {"<b>Anna</b>", "../Ben & Co"}},
        {"empty file", "", {}},
        {"a BOM alone", "\xEF\xBB\xBF", {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::vector<std::string> namen;
        // The names are handed out through the capture, since FehlermeldungVon itself only returns
        // the message, empty when nothing was thrown.
        EXPECT_EQ(FehlermeldungVon([&] { namen = NamenAusText(fall.bytes, "namen.txt"); }), "");
        EXPECT_EQ(namen, fall.namen);
    }
}

TEST(Namensdatei, MistakesNameTheirLine)
{
    struct Fall {
        std::string bytes;
        std::string meldung;
    };
    // An empty line is tolerated only at the end of the file. Before a further name it is a
    // mistake, reported with its own number, because every later name would otherwise move to a
    // different person. Texts with zero bytes are built with an explicit length of 10, as they
    // would otherwise end at the first zero. The UTF-16 message has no line number, since it
    // concerns the whole file.
    const Fall faelle[] = {
        {"Anna\nBen\n\nCarla\nDora\n", "namen.txt, Zeile 3: der Name ist leer"},
        {"\nAnna\nBen", "namen.txt, Zeile 1: der Name ist leer"},
        {"Anna\r\nBen\r\n \t \r\nCarla", "namen.txt, Zeile 3: der Name ist leer"},
        {"Anna\r\rBen", "namen.txt, Zeile 2: der Name ist leer"},
        {std::string("Anna\nB\0en\n", 10), "namen.txt, Zeile 2: der Name enthält ein Steuerzeichen"},
        {"Anna\nBen\x7F", "namen.txt, Zeile 2: der Name enthält ein Steuerzeichen"},
        {"Anna\nBen\xC2\x85", "namen.txt, Zeile 2: der Name enthält ein Steuerzeichen"},
        {"Anna\n\x1B[31mBen", "namen.txt, Zeile 2: der Name enthält ein Steuerzeichen"},
        {"Anna\nBen\xEF\xBF\xBF", "namen.txt, Zeile 2: der Name enthält das Nichtzeichen U+FFFF"},
        {"Anna\nBen\nC\xEF\xB7\x90", "namen.txt, Zeile 3: der Name enthält das Nichtzeichen U+FDD0"},
        {"\xEF\xB7\xAF", "namen.txt, Zeile 1: der Name enthält das Nichtzeichen U+FDEF"},
        {"Anna\n\xF0\x9F\xBF\xBE", "namen.txt, Zeile 2: der Name enthält das Nichtzeichen U+1FFFE"},
        {"Anna\n\xF4\x8F\xBF\xBF", "namen.txt, Zeile 2: der Name enthält das Nichtzeichen U+10FFFF"},
        {std::string("\xFF\xFE" "A\0n\0n\0a\0", 10), "namen.txt ist als UTF-16 gespeichert; bitte als UTF-8 speichern"},
        {std::string("\xFE\xFF\0A\0n\0n\0a", 10), "namen.txt ist als UTF-16 gespeichert; bitte als UTF-8 speichern"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.bytes);
        EXPECT_EQ(FehlermeldungVon([&] { NamenAusText(fall.bytes, "namen.txt"); }), fall.meldung);
    }
}

// The check every name passes, from the names file or a questionnaire: the
// neighbours of the refused ranges are text.
TEST(Namensdatei, PlainTextOnly)
{
    struct Fall {
        std::string name;
        std::string fehler;
    };
    // Most cases sit on either side of a limit: U+FDCF and U+FDF0 enclose the refused block U+FDD0
    // to U+FDEF, U+009F is the last control character and U+00A0 is allowed again. Tab is the
    // control character that passes, whereas CR is refused. A lone surrogate has a message of its
    // own, while a sequence that is cut off, like the final C3, is reported as invalid UTF-8.
    const Fall faelle[] = {
        {"Anna\tMüller", ""},
        {"\xEF\xB7\x8F", ""},              // U+FDCF
        {"\xEF\xB7\xB0", ""},              // U+FDF0
        {"\xEF\xBF\xBD", ""},              // U+FFFD
        {"\xEF\xBF\xBC", ""},              // U+FFFC
        {"\xF0\x9F\xBF\xBD", ""},          // U+1FFFD
        {"\xEE\x80\x80", ""},              // U+E000
        {"\xED\x9F\xBF", ""},              // U+D7FF
        {"\xC2\xA0", ""},                  // U+00A0
        {"A\xC2\x9F", "der Name enthält ein Steuerzeichen"},
        {"A\r", "der Name enthält ein Steuerzeichen"},
        {"\xED\xA0\x80", "der Name enthält ein einzelnes Surrogat (U+D800)"},
        {"Ben\xED\xBF\xBF", "der Name enthält ein einzelnes Surrogat (U+DFFF)"},
        {"\xEF\xBF\xBE", "der Name enthält das Nichtzeichen U+FFFE"},
        {"\xF3\xBF\xBF\xBF", "der Name enthält das Nichtzeichen U+FFFFF"},
        {"A\xC3", "der Name ist kein gültiges UTF-8"},
    };
    for (const Fall& fall : faelle) {
        // Prints the bytes in escaped form, so that a failure with control characters or broken
        // UTF-8 can still be read.
        SCOPED_TRACE(::testing::PrintToString(fall.name));
        EXPECT_EQ(NamensfehlerVon(fall.name), fall.fehler);
    }
}

// Whatever the bytes, the names are clean UTF-8 that reads back as itself, or
// the file is refused with a message that names it.
TEST(Namensdatei, AnyBytesGiveCleanNamesOrAMessage)
{
    // Pieces rather than random bytes, so that valid characters, broken sequences, line ends and
    // byte-order marks meet often. The zero byte needs an explicit length, because a literal would
    // give an empty string.
    const std::string bausteine[] = {"a", "Z", " ", "\t", "\r", "\n", "\r\n", "\xC3\xBC", "\xFC", "\xE2\x82\xAC",
                                     "\x80", "\x81", "\xC3", "\xED\xA0\x80", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF",
                                     std::string(1, '\0'), "\x7F", "\xC2\x85", "\xFF"};
    // The fixed seed makes a failing case come back on the next run with the same standard
    // library.
    std::mt19937 zufall(20261222);
    for (int fall = 0; fall < 3000; ++fall) {
        std::string bytes;
        // A length of 0 is included, so the empty file is among the cases.
        const int laenge = std::uniform_int_distribution<int>(0, 24)(zufall);
        for (int i = 0; i < laenge; ++i)
            bytes += bausteine[std::uniform_int_distribution<std::size_t>(0, std::size(bausteine) - 1)(zufall)];
        SCOPED_TRACE(::testing::PrintToString(bytes));
        std::vector<std::string> namen;
        const std::string meldung = FehlermeldungVon([&] { namen = NamenAusText(bytes, "namen.txt"); });
        if (!meldung.empty()) {
            // Finding the file's name at position 0 means that the message begins with it. A
            // refused file yields no names, so the remaining checks are skipped.
            EXPECT_EQ(meldung.rfind("namen.txt", 0), 0u) << meldung;
            continue;
        }
        // The names are written out one to a line and read again. They must come back the same,
        // which would fail if a name still had blanks around it, contained a line end or were not
        // valid UTF-8, since the file would then be decoded as Windows-1252.
        std::string wieder;
        for (const std::string& name : namen) {
            ASSERT_FALSE(name.empty());
            EXPECT_NE(name.front(), ' ');
            EXPECT_NE(name.back(), '\t');
            wieder += name + "\n";
        }
        EXPECT_EQ(NamenAusText(wieder, "namen.txt"), namen);
    }
}

TEST(Namensdatei, CountAgainstThePersons)
{
    // Thirteen equal names are enough, because this check looks at their number and not at their
    // content.
    const std::vector<std::string> dreizehn(13, "Anna");
    EXPECT_EQ(FehlermeldungVon([&] { NamenAnzahlPruefen(dreizehn, 14, "namen.txt"); }),
              "namen.txt enthält 13 Namen, die Matrix aber 14 Personen");
    // With a single person the message changes to the singular, and the file is named with its
    // folder, just as it was passed in.
    EXPECT_EQ(FehlermeldungVon([&] { NamenAnzahlPruefen(dreizehn, 1, "klasse/liste.txt"); }),
              "klasse/liste.txt enthält 13 Namen, die Matrix aber 1 Person");
    EXPECT_EQ(FehlermeldungVon([&] { NamenAnzahlPruefen({}, 3, "namen.txt"); }),
              "namen.txt enthält 0 Namen, die Matrix aber 3 Personen");
    EXPECT_EQ(FehlermeldungVon([&] { NamenAnzahlPruefen(dreizehn, 13, "namen.txt"); }), "");
}

TEST(Namensdatei, PersonsAreCountedAsTheRunReadsTheMatrix)
{
    struct Fall {
        // An absent value and an empty string are different cases here: no file at all and a file
        // of zero bytes.
        std::optional<std::string> bytes;  // none: no in.txt
        std::optional<std::int32_t> personen;
    };
    // Whatever prevents a count, be it a missing file, a token that is no number or a number of
    // cells that is not square, gives an empty result instead of an error. The good matrix comes
    // again at the end because it has to follow the failures to show that they left nothing
    // behind.
    const Fall faelle[] = {
        {kDreiPersonen, 3},
        {"0 1\r\n1 0", 2},
        {"7", 1},
        // The line break after the last number is one number more.
        {"0 1\r\n1 0\r\n", std::nullopt},
        {"1 0 1", std::nullopt},
        {"", std::nullopt},
        {"0 x\r\n1 0", std::nullopt},
        {std::nullopt, std::nullopt},
        // A failed count leaves no pending code for the next reading.
        {"0 1\r\n1 0", 2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.bytes.value_or("(no file)"));
        TempFolder folder;
        if (fall.bytes)
            WriteBytes(folder.path() / "in.txt", *fall.bytes);
        EXPECT_EQ(PersonenZaehlen((folder.path() / "in.txt").string()), fall.personen);
        EXPECT_EQ(PendingIoCode(), 0);
    }
}

TEST(Namensdatei, TheRunHandsTheNamesToTheOutputs)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", kDreiPersonen);
    // Windows-1252, with blanks around one name and an empty last line, so the names in the result
    // must already be decoded and trimmed.
    WriteBytes(folder.path() / "namen.txt", "J\xFCrgen\r\nM\xFCller\r\n  Anna  \r\n\r\n");
    WriteBytes(folder.path() / "andere.txt", "X\nY\nZ\n");
    // The files are named without a folder from here on, so this object has to live until the last
    // run of the test.
    const ImOrdner imOrdner(folder.path());
    Laufergebnis ergebnis;
    // Without a names file in the options, the run picks up namen.txt beside in.txt by itself.
    EXPECT_EQ(FehlermeldungVon([&] { ergebnis = AnalyseMitZusaetzen({}, {}); }), "");
    EXPECT_EQ(ergebnis.namen, (std::vector<std::string>{"Jürgen", "Müller", "Anna"}));

    Zusatzausgaben zusaetze;
    // A file given in the options takes the place of namen.txt, which is still in the folder.
    zusaetze.namen = "andere.txt";
    EXPECT_EQ(FehlermeldungVon([&] { ergebnis = AnalyseMitZusaetzen({}, zusaetze); }), "");
    EXPECT_EQ(ergebnis.namen, (std::vector<std::string>{"X", "Y", "Z"}));

    // With neither an option nor namen.txt the run succeeds without names. The empty message
    // matters here: had the run failed, the assignment would not have happened and the result
    // would still hold X, Y and Z.
    fs::remove(folder.path() / "namen.txt");
    EXPECT_EQ(FehlermeldungVon([&] { ergebnis = AnalyseMitZusaetzen({}, {}); }), "");
    EXPECT_TRUE(ergebnis.namen.empty());
}

// An earlier report, dated back so that even a touch within the same second shows.
fs::file_time_type AlterBerichtAnlegen(const fs::path& datei)
{
    WriteBytes(datei, "alter Bericht");
    const auto alt = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(datei, alt);
    // Read back instead of returning alt, since a file system may store times more coarsely than
    // the clock gives them, and the caller compares for equality.
    return fs::last_write_time(datei);
}

TEST(Namensdatei, AFaultyNamesFileFailsBeforeOutTxtIsTouched)
{
    struct Fall {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> namen;  // namen.txt; none: no such file
        std::string fehler;
    };
    // Where the option names a missing file, namen.txt holds three fitting names, so quietly
    // falling back to it would let the run succeed and be noticed. The outputs asked for in the
    // last case must not be written either when the names are wrong.
    const Fall faelle[] = {
        {"too few", {}, "Anna\nBen\n", "namen.txt enthält 2 Namen, die Matrix aber 3 Personen.\n"},
        {"too many", {}, "Anna\nBen\nCarla\nDora\n", "namen.txt enthält 4 Namen, die Matrix aber 3 Personen.\n"},
        {"an empty line", {}, "Anna\n\nCarla\n", "namen.txt, Zeile 2: der Name ist leer.\n"},
        {"--namen short", {"--namen", "liste.txt"}, std::nullopt,
         "liste.txt enthält 1 Namen, die Matrix aber 3 Personen.\n"},
        {"--namen without its file", {"--namen", "fehlt.txt"}, "Anna\nBen\nCarla\n",
         "fehlt.txt: Datei nicht gefunden.\n"},
        {"--namen a folder", {"--namen", "."}, std::nullopt, ". ist ein Ordner, keine Datei.\n"},
        {"namen.txt a folder", {}, std::nullopt, "namen.txt ist ein Ordner, keine Datei.\n"},
        {"--namen a FIFO", {"--namen", "pipe"}, std::nullopt, "pipe ist eine benannte Pipe, keine Datei.\n"},
        {"--namen a device", {"--namen", "/dev/zero"}, std::nullopt, "/dev/zero ist ein Gerät, keine Datei.\n"},
        {"--namen over 1 MB", {"--namen", "gross.txt"}, std::nullopt, "gross.txt ist größer als 1 MB.\n"},
        {"a noncharacter", {}, "Anna\nB\xEF\xBF\xBE" "en\nCarla\n",
         "namen.txt, Zeile 2: der Name enthält das Nichtzeichen U+FFFE.\n"},
        // A build without the output libraries refuses the others before it reads the names.
        {"outputs asked too",
         AusgabebibliothekenEnthalten() ? std::vector<std::string>{"--soziogramm", "out.svg", "--arbeitsmappe", "out.xlsx"}
                                        : std::vector<std::string>{"--soziogramm", "out.dot"},
         "Anna\n", "namen.txt enthält 1 Namen, die Matrix aber 3 Personen.\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", kDreiPersonen);
        WriteBytes(folder.path() / "liste.txt", "Anna\n");
        // One byte over the limit: the limit less one in letters, plus two line ends. Apart from
        // its size the file would be acceptable, as it holds one name and an empty last line.
        WriteBytes(folder.path() / "gross.txt", std::string(kEingabedateiGrenze - 1, 'A') + "\n\n");
        // Opening a pipe for reading normally blocks until someone writes to it, and nobody does
        // here. The run must therefore recognise it as a pipe beforehand, or the test would hang.
        ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
        // Without content for namen.txt the file is missing, except in the one case, picked by its
        // name, that puts a folder in its place.
        if (fall.namen)
            WriteBytes(folder.path() / "namen.txt", *fall.namen);
        else if (std::string_view(fall.name) == "namen.txt a folder")
            fs::create_directory(folder.path() / "namen.txt");
        WriteBytes(folder.path() / "out.svg", "altes Bild");
        const fs::file_time_type vorher = AlterBerichtAnlegen(folder.path() / "out.txt");

        const CliErgebnis e = RunCli(folder.path(), fall.args);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, fall.fehler);
        EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), "alter Bericht");
        // The content alone would not reveal a run that opened out.txt and wrote the same bytes
        // again; the unchanged time does.
        EXPECT_EQ(fs::last_write_time(folder.path() / "out.txt"), vorher);
        EXPECT_EQ(ReadBytes(folder.path() / "out.svg"), "altes Bild");
        EXPECT_FALSE(fs::exists(folder.path() / "out.xlsx"));
    }
}

TEST(Namensdatei, OutTxtIsTheSameWithNames)
{
    // The matrix of the school class from the examples. The fourteen names below must match its
    // number of persons, or the run would be refused.
    const std::string klasse = ReadBytes(fs::path(QUARVELIN_EXAMPLES) / "schulklasse" / "in.txt");
    std::string vierzehn;
    for (const char* name : {"Jürgen", "Müller", "Anna", "Ben", "Carla", "Dora", "Emil", "Frieda", "Gül", "Hans",
                             "Ida", "Jonas", "Kai", "Lea"})
        vierzehn += std::string(name) + "\r\n";
    // An empty namen means that no namen.txt is written. klasse.txt is put into the folder in
    // every case but takes effect only through the option.
    struct Fall {
        const char* name;
        std::string eingabe;
        std::string namen;  // as namen.txt
        std::vector<std::string> args;
        std::string fehler = "";  // standard error
    };
    const Fall faelle[] = {
        {"namen.txt beside in.txt", klasse, vierzehn, {}},
        {"--namen", klasse, "", {"--namen", "klasse.txt"}},
        // A matrix that is not square is the run's to report; the names are not counted.
        {"not square", "1 0 1", "Anna\n", {}, "in.txt enthält 3 Zahlen; 3 ist keine Quadratzahl (1 × 1 = 1, 2 × 2 = 4).\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The reference run has a folder of its own without any names file, so the two reports can
        // differ only through the names.
        TempFolder ohne;
        WriteBytes(ohne.path() / "in.txt", fall.eingabe);
        ASSERT_EQ(RunCli(ohne.path(), {}).status, 0);

        TempFolder mit;
        WriteBytes(mit.path() / "in.txt", fall.eingabe);
        WriteBytes(mit.path() / "klasse.txt", vierzehn);
        if (!fall.namen.empty())
            WriteBytes(mit.path() / "namen.txt", fall.namen);
        const CliErgebnis e = RunCli(mit.path(), fall.args);
        EXPECT_EQ(e.status, 0) << e.fehler;
        // The case that is not square supplies one name for three numbers. Its hint on the matrix
        // must be the whole of standard error, without a complaint about the count.
        EXPECT_EQ(e.fehler, fall.fehler);
        const std::string bericht = ReadBytes(mit.path() / "out.txt");
        // Two empty reports would also be equal, so the comparison below proves something only if
        // this one has content.
        EXPECT_FALSE(bericht.empty());
        EXPECT_EQ(bericht, ReadBytes(ohne.path() / "out.txt"));
    }
}

}  // namespace
