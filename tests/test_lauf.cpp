// The run as a user meets it: quarvelin-cli in a folder with an in.txt.

#include "testhilfe.h"
#include "textio/fehler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Expected reports are compared byte for byte, so the CR LF at the end belongs to the text. A
// report that starts with this line comes from a matrix that was accepted as square.
const std::string kKopf =
    "1.1.Symmetrie;1.2.Verknuepftheit;1.3.Reflexivitaet;1.4.Vernetztheit;1.5.Cliquen;1.6.indAsym\r\n";

// The umlauts are escaped as single Windows-1252 bytes because that is how out.txt holds them,
// while the messages on standard error are compared as UTF-8. Typing them directly in this source
// would put two bytes in place of each and the comparison would fail.
const std::string kNichtQuadratisch =
    "Sie haben nicht eine quadratische Matrix eingegeben\r\n"
    "oder Ihre Matrix enth\xE4lt leere Zellen\r\n"
    "oder Ihre Datei enth\xE4lt nach der Matrix leere Zellen oder andere (unsichtbare) Zeichen.\r\n"
    "Beim Einf\xFCgen von Tabellen aus Excel steht z.B. am Schluss ein Absatzzeichen, das\r\n"
    "gel\xF6scht werden muss.\r\n";

// Three persons: 0 2 0 / 1 0 1 / 0 0 0, and its cells 1.1 to 1.5.
const std::string kDreiPersonen = "0 2 0\r\n1 0 1\r\n0 0 0";
// Ends after the fifth semicolon, with neither the sixth cell nor a line break, because runs that
// are refused over the number of powers stop exactly there. The run with 2000 powers gets further
// and appends its sixth cell to this text.
const std::string kDreiPersonenZellen = "0.6667;    0.3333;   0.0000;1;0.0000;";

// What is left of one run, held as plain values so that nothing refers to the folder afterwards.
// berichtDa tells an out.txt that exists but is empty from one that was never created.
struct Lauf {
    CliErgebnis ergebnis;
    std::string bericht;
    bool berichtDa = false;
};

// aufVollePlatte: every write to out.txt fails as on a full disk.
Lauf Analysieren(const std::string& eingabe, const std::vector<std::string>& args = {}, bool aufVollePlatte = false)
{
    // A folder of its own for each call, with in.txt as the only file put there, so an out.txt
    // found after the run was made by that run.
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", eingabe);
    // Both stay empty in an ordinary run, which leaves the environment as it is. When filled, they
    // live until the function returns and so cover the whole of RunCli.
    std::optional<Umgebungsvariable> vorladen;
    std::optional<Umgebungsvariable> voll;
    if (aufVollePlatte) {
        // The dynamic loader reads LD_PRELOAD when a program starts, so it has to be set before
        // RunCli. The second variable carries the name of the file whose writes are to fail.
        vorladen.emplace("LD_PRELOAD", QUARVELIN_VOLLPLATTE);
        voll.emplace("QUARVELIN_VOLLPLATTE", "out.txt");
    }
    Lauf lauf;
    lauf.ergebnis = RunCli(folder.path(), args);
    lauf.berichtDa = fs::exists(folder.path() / "out.txt");
    lauf.bericht = ReadBytes(folder.path() / "out.txt");
    return lauf;
}

// What the command line writes to standard error for a failure's text.
std::string Meldung(const std::string& text) { return MitErklaerung(text) + "\n"; }

// Compares whole reports with that of a plain "1 0 0 1", so a reading rule can be checked without
// spelling out what the analysis writes.
TEST(Lauf, ReadingRulesDecideWhetherTheMatrixIsSquare)
{
    const std::string quadrat = Analysieren("1 0 0 1").bericht;
    // Makes sure that the yardstick is a real analysis. Were it the refusal text, the square and
    // the non-square cases could no longer be told apart.
    ASSERT_EQ(quadrat.substr(0, kKopf.size()), kKopf);
    struct Fall {
        const char* name;
        std::string eingabe;
        bool gleichWieQuadrat;
        std::string hinweis;  // on standard error, why in.txt is not square
    };
    // The square cases must all read as 1 0 0 1. With 31 zeros before "10 0 1", the first 32
    // digits give 1 and the 33rd digit, 0, starts the next number, which makes four numbers. The
    // five numbers behind the Ctrl-Z would make nine in all, a square too, so reading them would
    // produce a different report. The trailing line break counts as a fifth number, and 5 is not a
    // square.
    const Fall faelle[] = {
        {"line breaks between numbers do not matter", "1\r\n0\n0\t1", true, ""},
        {"a Ctrl-Z after the last digit ends the input", std::string("1 0 0 1\x1A"), true, ""},
        {"a Ctrl-Z in the middle hides the rest", std::string("1 0 0 1\x1A 5 6 7 8 9"), true, ""},
        {"hexadecimal and signed tokens", "$1 -0 0x0 +1", true, ""},
        {"a token of 33 digits is cut after 32", std::string(31, '0') + "10 0 1", true, ""},
        {"a trailing line break adds a 0", "1 0 0 1\r\n", false,
         "in.txt endet mit einem Zeilenumbruch; ohne ihn wäre die Matrix quadratisch.\n"},
        {"an empty file", "", false, "in.txt enthält keine Zahl.\n"},
        {"three numbers", "1 2 3", false, "in.txt enthält 3 Zahlen; 3 ist keine Quadratzahl (1 × 1 = 1, 2 × 2 = 4).\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const Lauf lauf = Analysieren(fall.eingabe);
        // A matrix that is not square does not count as a failure: the status stays 0, out.txt
        // receives the refusal text and standard error only adds the reason.
        EXPECT_EQ(lauf.ergebnis.status, 0);
        EXPECT_EQ(lauf.ergebnis.fehler, fall.hinweis);
        EXPECT_EQ(lauf.ergebnis.ausgabe, "");
        EXPECT_EQ(lauf.bericht, fall.gleichWieQuadrat ? quadrat : kNichtQuadratisch);
    }
}

// A failing run keeps what it has already written, so the expected report of a case shows how far
// the run had come when it stopped.
TEST(Lauf, FailuresEndTheRunWhereTheyHappen)
{
    // The ties 1 to 5, 5 to 4 and 3 to 2 form two separate groups, which gives a list with two
    // cliques. The weight of degrees is read only after that list, so the report of that failure
    // ends with it.
    const std::string gruppen = "0 0 0 0 1\r\n0 0 0 0 0\r\n0 1 0 0 0\r\n0 0 0 0 0\r\n0 0 0 1 0";
    const std::string gruppenAbschnitt = kKopf + "0.0000;    0.2000;   0.0000;0;0.9600;0;  \r\n\r\n\r\n"
                                         "Folgende Cliquen kommen vor:\r\n{1, 5, 4}\r\n{2, 3}\r\n";
    // 40 rows of the largest 32-bit number. Each further matrix power multiplies the entries by 40
    // * 2147483647, about 8.6e10, so they pass the double range of about 1.8e308 near the 29th
    // power, before the default of 40 powers is reached.
    const std::string riesig = [] {
        std::string zeilen;
        for (int i = 0; i < 40; ++i) {
            for (int j = 0; j < 40; ++j)
                zeilen += "2147483647 ";
            zeilen += "\r\n";
        }
        // A row ends in a blank, CR and LF, hence 3. A line break left at the end would count as a
        // further 0, and 1601 numbers are not a square, so the run would succeed with the refusal
        // text and never reach the powers.
        zeilen.resize(zeilen.size() - 3);  // no blank or line break after the last number
        return zeilen;
    }();
    struct Fall {
        const char* name;
        std::string eingabe;
        std::vector<std::string> args;
        std::string meldung;
        std::string bericht;
        bool aufVollePlatte = false;
    };
    // The bad weight is paired with three numbers, which are not square: had in.txt been read
    // first, the run would have ended differently. With 2000 powers the divisor would be 3^2000,
    // far beyond the double range. E/A-Fehler 28 carries Linux's ENOSPC. Literals such as "\xA0"
    // "0 1" are split because a hexadecimal escape would otherwise swallow the digit that follows.
    const Fall faelle[] = {
        {"weight text is not a number: before in.txt is read", "1 2 3", {"--gewicht", "abc"},
         "'abc' ist kein gültiger Gleitkommawert.", ""},
        {"weight beyond the double range", "1 0 0 1", {"--gewicht", "1e400"}, "Gleitkommaüberlauf.", ""},
        // The reader's failure, then where and why on a line of its own.
        {"a token that is not a whole number", "1 0 0 1.0", {},
         "Ungültige numerische Eingabe.\nin.txt, Zeile 1: „1.0“ ist keine ganze Zahl; in.txt nimmt nur ganze Zahlen, "
         "keine Dezimalzahlen.",
         ""},
        {"a byte-order mark", "\xEF\xBB\xBF" "1 0 0 1", {},
         "Ungültige numerische Eingabe.\nin.txt, Zeile 1: „\uFEFF1“ ist keine ganze Zahl; am Anfang steht die "
         "unsichtbare Kennung einer UTF-8-Datei (BOM), bitte ohne sie speichern.",
         ""},
        {"a non-breaking space inside a token", "1 0\xA0" "0 1", {},
         "Ungültige numerische Eingabe.\nin.txt, Zeile 1: „0\u00A00“ ist keine ganze Zahl; darin steht ein "
         "geschütztes Leerzeichen statt eines Leerschlags.",
         ""},
        {"33 digits that do not fit", std::string(33, '7'), {},
         "Ungültige numerische Eingabe.\nin.txt, Zeile 1: „" + std::string(32, '7') +
             "“ ist keine ganze Zahl; in.txt nimmt nur ganze Zahlen von -2147483648 bis 2147483647.",
         ""},
        {"only blanks: one person, 1.5 divides by zero", " \r\n \r\n", {}, "Gleitkommadivision durch Null.",
         kKopf + "0.0000;    0.0000;   0.0000;1;"},
        {"number of powers typed back to n", kDreiPersonen, {"--potenzen", "n"},
         "'n' ist kein gültiger Integerwert.", kKopf + kDreiPersonenZellen},
        {"number of powers below 2", kDreiPersonen, {"--potenzen", "1"},
         "Die Anzahl der Potenzen muss mindestens 2 sein.", kKopf + kDreiPersonenZellen},
        {"an overflowing power sum of large values", riesig, {}, "Gleitkommaüberlauf.",
         kKopf + "1.0000;    1.0000;   1.0000;1;0.0000;"},
        {"a large k: n^k of the divisor overflows", kDreiPersonen, {"--potenzen", "2000"}, "Gleitkommaüberlauf.",
         kKopf + kDreiPersonenZellen + "1;   \r\n"},
        {"the weight of degrees is not a number", gruppen, {"--indgewicht", "x"},
         "'x' ist kein gültiger Gleitkommawert.", gruppenAbschnitt},
        {"a full disk", "1 2 3", {}, "E/A-Fehler 28.", "", true},
        {"a full disk at the last block is no success either", "1 0 0 1", {}, "E/A-Fehler 28.", "", true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A statically linked program takes no preloaded library.
        if (fall.aufVollePlatte && !std::string(QUARVELIN_CLI_EMULATOR).empty())
            continue;
        const Lauf lauf = Analysieren(fall.eingabe, fall.args, fall.aufVollePlatte);
        EXPECT_EQ(lauf.ergebnis.status, 1);
        EXPECT_EQ(lauf.ergebnis.fehler, Meldung(fall.meldung));
        EXPECT_EQ(lauf.ergebnis.ausgabe, "");
        // Holds even for the earliest failures, such as a bad weight: out.txt has been created by
        // then and stays behind empty.
        EXPECT_TRUE(lauf.berichtDa);
        EXPECT_EQ(lauf.bericht, fall.bericht);
    }
}

TEST(Lauf, HugeNumbersOfPowersEndAtOnceWhereThePowersVanish)
{
    // The only ties are 1 to 2 and 2 to 3, so the square holds just the path from 1 to 3 and the
    // cube is zero.
    const std::string kette = "0 1 0\r\n0 0 1\r\n0 0 0";
    const std::string kettenZellen = kKopf + "0.0000;    0.3333;   0.0000;1;0.0000;0;  \r\n";
    // B^2 is not zero, B^3 is: the loops stop there, and n^k of the divisor
    // overflows as it would after two billion passes.
    const Lauf riesig = Analysieren(kette, {"--potenzen", "2147483647"});
    EXPECT_EQ(riesig.ergebnis.fehler, Meldung("Gleitkommaüberlauf."));
    EXPECT_EQ(riesig.bericht, kettenZellen);

    // A cycle's powers repeat: two billion passes come to the same end.
    const Lauf kreis = Analysieren("0 1 0\r\n0 0 1\r\n1 0 0", {"--potenzen", "2147483647"});
    EXPECT_EQ(kreis.ergebnis.fehler, Meldung("Gleitkommaüberlauf."));
    EXPECT_EQ(kreis.bericht, kKopf + "0.0000;    0.5000;   0.0000;1;0.0000;1;   \r\n");

    // The weighted loop still scales M on every skipped pass: 4^(k-1) stays
    // below the double range for k = 512 and passes it for k = 513.
    const Lauf knapp = Analysieren(kette, {"--potenzen", "512", "--gewicht", "4"});
    // With k = 512 the factor is 4^511 = 2^1022, which a double holds; with k = 513 it is 4^512 =
    // 2^1024, just past the largest power of two, 2^1023. The divisor's 3^513 is still in range,
    // so the weight alone decides.
    EXPECT_EQ(knapp.ergebnis.status, 0) << knapp.ergebnis.fehler;
    const Lauf ueber = Analysieren(kette, {"--potenzen", "513", "--gewicht", "4"});
    EXPECT_EQ(ueber.ergebnis.fehler, Meldung("Gleitkommaüberlauf."));
    EXPECT_EQ(ueber.bericht, kettenZellen);
    // 3^600 is about 1.9e286 and fits, so the overflow must come from the scaling: 4^599 = 2^1198
    // is too large whatever its sign. With 0.5 in the next run the factor shrinks instead, and the
    // same number of powers succeeds.
    const Lauf negativ = Analysieren(kette, {"--potenzen", "600", "--gewicht", "-4"});
    EXPECT_EQ(negativ.ergebnis.fehler, Meldung("Gleitkommaüberlauf."));
    const Lauf klein = Analysieren(kette, {"--potenzen", "600", "--gewicht", "0.5"});
    EXPECT_EQ(klein.ergebnis.status, 0) << klein.ergebnis.fehler;
}

TEST(Lauf, TheDefaultPowersEndNetworksOfMoreThan142Persons)
{
    // Builds n rows of n zeros, with each separator written before its item rather than after it.
    // The text thus ends on a digit, since a final line break would count as one number too many.
    const auto leer = [](int n) {
        std::string zeilen;
        for (int i = 0; i < n; ++i) {
            zeilen += i == 0 ? "" : "\r\n";
            for (int j = 0; j < n; ++j)
                zeilen += j == 0 ? "0" : " 0";
        }
        return zeilen;
    };
    // As many powers as persons: n^n of the divisor stays in the double
    // range for 142 and leaves it for 143.
    EXPECT_EQ(Analysieren(leer(142)).ergebnis.status, 0);
    const Lauf ueber = Analysieren(leer(143));
    EXPECT_EQ(ueber.ergebnis.fehler, Meldung("Gleitkommaüberlauf."));
    // The same 143 persons with one power fewer succeed, which shows that the size of the network
    // alone is no obstacle.
    const Lauf weniger = Analysieren(leer(143), {"--potenzen", "142"});
    ASSERT_EQ(weniger.ergebnis.status, 0) << weniger.ergebnis.fehler;
    // The failed report must be strictly shorter before it is compared as a beginning; two equal
    // reports would pass the prefix check although nothing had been cut off.
    ASSERT_LT(ueber.bericht.size(), weniger.bericht.size());
    EXPECT_EQ(weniger.bericht.substr(0, ueber.bericht.size()), ueber.bericht) << "ends where the powers begin";
    EXPECT_EQ(ueber.bericht.find("2.1."), std::string::npos) << "section 1 only";
}

TEST(Lauf, FileFailuresLoseNothing)
{
    {
        // in.txt has to be found before out.txt is opened for writing, or the earlier report would
        // be emptied by a run that has nothing to analyse.
        SCOPED_TRACE("missing in.txt leaves out.txt untouched");
        TempFolder folder;
        WriteBytes(folder.path() / "out.txt", "alt");
        const CliErgebnis e = RunCli(folder.path(), {});
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, Meldung("Datei nicht gefunden."));
        EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), "alt");
    }
    {
        SCOPED_TRACE("out.txt is a folder");
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", "1 0 0 1");
        fs::create_directory(folder.path() / "out.txt");
        const CliErgebnis e = RunCli(folder.path(), {});
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, Meldung("Dateizugriff verweigert."));
    }
    {
        SCOPED_TRACE("read-only out.txt");
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", "1 0 0 1");
        WriteBytes(folder.path() / "out.txt", "alt");
        // The folder is open to everyone and in.txt is readable for others, so the missing write
        // permission of out.txt is the only thing left that can refuse the run, for its owner as
        // for another user.
        fs::permissions(folder.path(), fs::perms::all);
        fs::permissions(folder.path() / "in.txt", fs::perms::owner_all | fs::perms::others_read);
        fs::permissions(folder.path() / "out.txt", fs::perms::owner_read | fs::perms::others_read);
        const CliErgebnis e = RunCli(folder.path(), {}, true);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.fehler, Meldung("Dateizugriff verweigert."));
        EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), "alt");
    }
    {
        SCOPED_TRACE("another program holds out.txt");
        TempFolder folder;
        WriteBytes(folder.path() / "in.txt", "1 0 0 1");
        WriteBytes(folder.path() / "out.txt", "alt");
        // Opened without O_TRUNC, so that "alt" survives. An flock lock belongs to the open file,
        // not to the path, so the run's own opening of out.txt conflicts with this one until the
        // handle is closed.
        const int handle = ::open((folder.path() / "out.txt").c_str(), O_RDWR);
        ASSERT_EQ(::flock(handle, LOCK_EX), 0);
        const CliErgebnis e = RunCli(folder.path(), {});
        ::close(handle);
        EXPECT_EQ(e.status, 1);
        // EWOULDBLOCK is the answer to a lock request that does not wait, so the run gives up at
        // once instead of hanging until the test lets go.
        EXPECT_EQ(e.fehler, Meldung("E/A-Fehler " + std::to_string(EWOULDBLOCK) + "."));
        EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), "alt");
    }
}

TEST(Lauf, BinaryGarbageIsRefused)
{
    // The generator's sequence is laid down by the C++ standard, so the fixed seed gives the same
    // five inputs on every run.
    std::mt19937 zufall(42);
    for (int versuch = 0; versuch < 5; ++versuch) {
        std::string muell(4096, '\0');
        for (char& c : muell)
            c = static_cast<char>(zufall());
        const Lauf lauf = Analysieren(muell);
        EXPECT_EQ(lauf.ergebnis.status, 1);
        // The message, then one line on the token where the reading stopped.
        const std::string kopf = "Ungültige numerische Eingabe.\nin.txt, Zeile ";
        EXPECT_EQ(lauf.ergebnis.fehler.substr(0, kopf.size()), kopf);
        // Exactly two line ends: one behind the message, one behind the line on the token. A raw
        // line feed from the garbage reaching standard error would raise the count.
        EXPECT_EQ(std::count(lauf.ergebnis.fehler.begin(), lauf.ergebnis.fehler.end(), '\n'), 2);
        EXPECT_EQ(lauf.bericht, "");
    }
}

TEST(Lauf, HundredMegabytesThatAreNotSquare)
{
    // 50 000 001 numbers: between 7071^2 and 7072^2.
    std::string eingabe;
    // 50 million times two bytes plus the final digit, reserved at once so that the string does
    // not grow by repeated copying.
    eingabe.reserve(100'000'001);
    for (int i = 0; i < 50'000'000; ++i)
        eingabe += "1 ";
    eingabe += "1";
    const Lauf lauf = Analysieren(eingabe);
    EXPECT_EQ(lauf.ergebnis.status, 0) << lauf.ergebnis.fehler;
    EXPECT_EQ(lauf.bericht, kNichtQuadratisch);
    EXPECT_EQ(lauf.ergebnis.fehler, "in.txt enthält 50000001 Zahlen; 50000001 ist keine Quadratzahl "
                                    "(7071 × 7071 = 49999041, 7072 × 7072 = 50013184).\n");
}

}  // namespace
