// The hint on an in.txt that the run did not take: its words for each cause,
// and its reading against the run's own reader.

#include "testhilfe.h"
#include "textio/eingabehinweis.h"
#include "textio/fehler.h"
#include "textio/textfile.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The hint is compared as a whole string, so a change of wording, of the number printed or of the
// „ “ quotes has to be made here as well. An empty string means that the bytes already read as a
// square matrix.
TEST(Eingabehinweis, NamesTheCauseInGerman)
{
    // The bytes are a std::string so that an entry can hold NUL bytes. Such entries pass the
    // length themselves, since the constructor from a plain literal would stop at the first NUL.
    struct Fall {
        const char* name;
        std::string bytes;
        std::string hinweis;
    };
    // Shared by the endings that count as one line break: CR LF together, LF alone, CR alone, and
    // CR LF followed by Ctrl-Z. The break makes the reader count one more 0, so "1 0\r\n0 1\r\n"
    // gives 5 numbers, while without it there are 4 = 2 × 2.
    const std::string umbruch = "in.txt endet mit einem Zeilenumbruch; ohne ihn wäre die Matrix quadratisch.";
    // Some literals are split in two, as in "\xA0" "0 1", because a hex escape would otherwise
    // swallow the digits after it. For the counts, take "1 2 3 4 5\r\n": 5 numbers and the 0 from
    // the line break make 6, which lies between 4 and 9. A token is cut after 32 bytes, so 32
    // zeros followed by x read as a valid 0 and then as a token x that has no digits.
    const Fall faelle[] = {
        {"square", "1 0\r\n0 1", ""},
        {"square with line breaks and tabs between", "1\t0\n0\r1", ""},
        {"only blanks read as one 0", " \r\n", ""},
        {"trailing CR LF", "1 0\r\n0 1\r\n", umbruch},
        {"trailing LF", "1 0\n0 1\n", umbruch},
        {"trailing lone CR", "1 0\r0 1\r", umbruch},
        {"trailing CR LF before a Ctrl-Z", "1 0\r\n0 1\r\n\x1A", umbruch},
        {"several line breaks and blanks", "1 0\r\n0 1 \r\n\r\n \t\n",
         "in.txt endet mit 2 Leerschlägen, einem Tabulator und 3 Zeilenumbrüchen; ohne sie wäre die Matrix "
         "quadratisch."},
        {"one blank", "1 0 0 1 ", "in.txt endet mit einem Leerschlag; ohne ihn wäre die Matrix quadratisch."},
        {"a NUL byte", std::string("1 0 0 1\0", 8),
         "in.txt endet mit einem Steuerzeichen; ohne es wäre die Matrix quadratisch."},
        {"a count that is not square", "1 2 3 4 5 6 7 8 9 10",
         "in.txt enthält 10 Zahlen; 10 ist keine Quadratzahl (3 × 3 = 9, 4 × 4 = 16)."},
        {"not square even without the line break", "1 2 3 4 5\r\n",
         "in.txt enthält 5 Zahlen, und weil es mit einem Zeilenumbruch endet, zählt eine Zahl 0 dazu; 6 ist keine "
         "Quadratzahl (2 × 2 = 4, 3 × 3 = 9)."},
        {"empty", "", "in.txt enthält keine Zahl."},
        {"numbers after a Ctrl-Z", "1 0\r\n0\x1A 1",
         "in.txt enthält 3 Zahlen; 3 ist keine Quadratzahl (1 × 1 = 1, 2 × 2 = 4); nach dem Zeichen Strg+Z in "
         "Zeile 2 wird nichts mehr gelesen."},
        {"semicolons", "1;0\r\n0;1",
         "in.txt, Zeile 1: „1;0“ ist keine ganze Zahl; zwischen den Zahlen steht „;“ statt eines Leerschlags."},
        {"commas between numbers", "0 0\r\n1,0,1",
         "in.txt, Zeile 2: „1,0,1“ ist keine ganze Zahl; zwischen den Zahlen steht „,“ statt eines Leerschlags."},
        {"a decimal comma", "1 0,5 0 1",
         "in.txt, Zeile 1: „0,5“ ist keine ganze Zahl; in.txt nimmt nur ganze Zahlen, keine Dezimalzahlen."},
        {"a decimal point with a sign", "1 0 0 -1.",
         "in.txt, Zeile 1: „-1.“ ist keine ganze Zahl; in.txt nimmt nur ganze Zahlen, keine Dezimalzahlen."},
        {"a letter on line 3", "1 0 0\n0 1 0\n0 0 1x\n",
         "in.txt, Zeile 3: „1x“ ist keine ganze Zahl; darin steht der Buchstabe „x“."},
        {"lines by CR LF, LF and lone CR", "1\r\n2\n3\r4\r\n\r\n5e3",
         "in.txt, Zeile 6: „5e3“ ist keine ganze Zahl; darin steht der Buchstabe „e“."},
        {"a character that is no letter", "1 2#",
         "in.txt, Zeile 1: „2#“ ist keine ganze Zahl; darin steht das Zeichen „#“."},
        {"a Windows-1252 umlaut", "1 0\n\xE4 1", "in.txt, Zeile 2: „ä“ ist keine ganze Zahl; darin steht das Zeichen „ä“."},
        {"a UTF-8 umlaut", "1 0\n0\xC3\xA4 1",
         "in.txt, Zeile 2: „0ä“ ist keine ganze Zahl; darin steht das Zeichen „ä“."},
        {"beyond the 32-bit range", "2147483648 1 1 1",
         "in.txt, Zeile 1: „2147483648“ ist keine ganze Zahl; in.txt nimmt nur ganze Zahlen von -2147483648 bis "
         "2147483647."},
        {"hexadecimal beyond 32 bits", "$100000000",
         "in.txt, Zeile 1: „$100000000“ ist keine ganze Zahl; in.txt nimmt nur ganze Zahlen von -2147483648 bis "
         "2147483647."},
        {"a bad hexadecimal digit", "0x1G", "in.txt, Zeile 1: „0x1G“ ist keine ganze Zahl; darin steht der Buchstabe „G“."},
        {"a sign alone", "1 - 1", "in.txt, Zeile 1: „-“ ist keine ganze Zahl; nach „-“ fehlen die Ziffern."},
        {"a prefix alone", "-$", "in.txt, Zeile 1: „-$“ ist keine ganze Zahl; nach „-$“ fehlen die Ziffern."},
        {"the reader cuts a token after 32 bytes", std::string(32, '1') + "5",
         "in.txt, Zeile 1: „" + std::string(32, '1') +
             "“ ist keine ganze Zahl; in.txt nimmt nur ganze Zahlen von -2147483648 bis 2147483647."},
        {"the cut-off rest is a token of its own", std::string(32, '0') + "x 1",
         "in.txt, Zeile 1: „x“ ist keine ganze Zahl; nach „x“ fehlen die Ziffern."},
        {"a non-breaking space (Windows-1252)", "1 0\xA0" "0 1",
         "in.txt, Zeile 1: „0\u00A00“ ist keine ganze Zahl; darin steht ein geschütztes Leerzeichen statt eines "
         "Leerschlags."},
        {"a non-breaking space (UTF-8)", "1 0\xC2\xA0" "0 1",
         "in.txt, Zeile 1: „0\u00A00“ ist keine ganze Zahl; darin steht ein geschütztes Leerzeichen statt eines "
         "Leerschlags."},
        {"à is no non-breaking space", "\xC3\xA0",
         "in.txt, Zeile 1: „à“ ist keine ganze Zahl; darin steht das Zeichen „à“."},
        {"a byte-order mark", "\xEF\xBB\xBF" "1 0 0 1",
         "in.txt, Zeile 1: „\uFEFF1“ ist keine ganze Zahl; am Anfang steht die unsichtbare Kennung einer "
         "UTF-8-Datei (BOM), bitte ohne sie speichern."},
        {"UTF-16", std::string("\xFF\xFE" "1\0 \0" "0\0", 8),
         "in.txt, Zeile 1: „ÿþ1“ ist keine ganze Zahl; in.txt ist als UTF-16 gespeichert, bitte als ANSI oder "
         "UTF-8 ohne BOM speichern."},
        {"the first failure counts, not the count", "1;0 1 2 3",
         "in.txt, Zeile 1: „1;0“ ist keine ganze Zahl; zwischen den Zahlen steht „;“ statt eines Leerschlags."},
    };
    for (const Fall& fall : faelle) {
        // Names the entry in a failure message; the loop goes on after a mismatch, so one run
        // shows all entries that differ.
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Eingabehinweis(fall.bytes), fall.hinweis);
    }
}

// Covers the two functions that work together on an offer to cut the ending: one says whether the
// cut makes the matrix square, the other returns the shortened bytes.
TEST(Eingabehinweis, OffersTheBytesWithoutTheTrailingLineBreak)
{
    // The field ohne is checked even where quadratischOhne is false, because the cut does not
    // depend on the result being square.
    struct Fall {
        std::string bytes;
        bool quadratischOhne;
        std::string ohne;
    };
    // "1 2 3 4 5\n" loses its line break although 5 numbers are still not square. "1;0 0 1\n"
    // keeps it, because the reading fails before the end is reached. With a Ctrl-Z, the mark and
    // what follows it go too, so the 5 and 6 after it do not come back as numbers.
    const Fall faelle[] = {
        {"1 0\r\n0 1\r\n", true, "1 0\r\n0 1"},
        {"1 0\r\n0 1 \r\n\r\n\t", true, "1 0\r\n0 1"},
        {"1 0\r\n0 1\r\n\x1A" "5 6", true, "1 0\r\n0 1"},
        {"1 0 0 1", false, "1 0 0 1"},        // square already
        {"1 2 3 4 5\n", false, "1 2 3 4 5"},  // not square without it either
        {"1 2 3", false, "1 2 3"},
        {"1;0 0 1\n", false, "1;0 0 1\n"},    // the reader fails first
        {"\r\n", false, ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.bytes);
        EXPECT_EQ(QuadratischOhneZeilenumbruchAmEnde(fall.bytes), fall.quadratischOhne);
        EXPECT_EQ(OhneZeilenumbruchAmEnde(fall.bytes), fall.ohne);
    }
}

TEST(Eingabehinweis, KnowsTheReadersFailureByItsMessage)
{
    // The match is on the whole message: one added full stop already makes it another failure, as
    // do the message for a bad floating-point value and an empty one.
    EXPECT_TRUE(IstLesefehler("Ungültige numerische Eingabe"));
    EXPECT_FALSE(IstLesefehler("Ungültige numerische Eingabe."));
    EXPECT_FALSE(IstLesefehler("'abc' ist kein gültiger Gleitkommawert"));
    EXPECT_FALSE(IstLesefehler(""));
}

TEST(Eingabehinweis, ReadsAFile)
{
    TempFolder folder;
    WriteBytes(folder.path() / "in.txt", "1 0\r\n0 1\r\n");
    EXPECT_EQ(EingabehinweisZuDatei((folder.path() / "in.txt").string()),
              "in.txt endet mit einem Zeilenumbruch; ohne ihn wäre die Matrix quadratisch.");
    // A file that does not exist gives an empty hint and no exception, so a caller cannot tell it
    // from a file that needs no hint.
    EXPECT_EQ(EingabehinweisZuDatei((folder.path() / "fehlt.txt").string()), "");
}

// What the run's reader makes of the file: the numbers it counts, and whether it fails.
struct Gelesen {
    // On a failure this holds the numbers taken before the bad token, which the comparison with
    // the hint's own reading relies on.
    std::size_t zahlen = 0;
    bool gescheitert = false;
};

Gelesen MitDemLeserDesLaufs(const TempFolder& folder, const std::string& bytes)
{
    // The same path is used for each call, so the text must be closed again before the next call
    // writes and opens it.
    WriteBytes(folder.path() / "in.txt", bytes);
    Gelesen gelesen;
    OpenInput((folder.path() / "in.txt").string());
    try {
        CheckResult();
        // The callback runs once for a number that was read, so the count stays at its last value
        // when the reader throws.
        ReadEachInteger([&](std::int32_t) { ++gelesen.zahlen; });
    } catch (const Failure& f) {
        // A Failure with another text, for instance from opening the file, shows up here as a test
        // failure and does not pass quietly as a reading error.
        EXPECT_EQ(std::string(f.what()), "Ungültige numerische Eingabe");
        gelesen.gescheitert = true;
    }
    // Reached after a good reading and after a Failure alike, since the catch above does not
    // rethrow.
    CloseText(InputRecord());
    return gelesen;
}

// Random bytes of the kinds in.txt meets, read by the hint and by the run's
// reader: both must count the same numbers and fail at the same token.
TEST(Eingabehinweis, ReadsAsTheRunReads)
{
    // The order matters: the draw below picks entries 1 and 12 by index, the digit "1" and the
    // blank. A new piece belongs at the end, or those indices must move with it. Two runs of 30
    // zeros side by side exceed the 32 bytes of a token and so exercise the cut.
    const std::string stuecke[] = {"0", "1", "7", "-", "+", "$", "x", "0x1f", "a", ";", ",", ".", " ", "\t", "\r",
                                   "\n", "\r\n", "\x1A", "\xA0", std::string(1, '\0'), "\xEF\xBB\xBF",
                                   std::string(30, '0'), "2147483648"};
    // The seed is fixed, and the values are taken with % and not through a distribution, so the
    // same inputs come up with any standard library.
    std::mt19937 zufall(20240611);
    TempFolder folder;
    // How often each case came up: the draw must reach them all.
    std::size_t gescheitert = 0, quadratisch = 0, nichtQuadratisch = 0, ohneUmbruchQuadratisch = 0;
    for (int versuch = 0; versuch < 3000; ++versuch) {
        std::string bytes;
        // Gives 0 to 23 pieces, so the empty file is among the inputs.
        const int teile = static_cast<int>(zufall() % 24);
        // Mostly digits and separators, so that many runs get through the reading.
        for (int t = 0; t < teile; ++t)
            bytes += stuecke[zufall() % 3 == 0 ? zufall() % std::size(stuecke) : (zufall() % 2 == 0 ? 1 : 12)];
        // PrintToString escapes control characters, which keeps NUL, CR and Ctrl-Z readable in the
        // trace.
        SCOPED_TRACE(testing::PrintToString(bytes));
        const Gelesen lauf = MitDemLeserDesLaufs(folder, bytes);
        const Eingabelesung lesung = EingabeLesen(bytes);
        // A failed token has a length above 0, and that is how the hint's reading marks a failure.
        // The test stops on a disagreement because the branches below assume that both sides
        // agree.
        ASSERT_EQ(lesung.fehlerLaenge > 0, lauf.gescheitert);
        const std::string hinweis = Eingabehinweis(bytes);
        if (lauf.gescheitert) {
            // The run fails at the token after the numbers it took.
            EXPECT_EQ(lesung.zahlen, lauf.zahlen);
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the hint begins with the line of the bad token.
            EXPECT_EQ(hinweis.rfind("in.txt, Zeile ", 0), 0u) << hinweis;
            ++gescheitert;
            continue;
        }
        ASSERT_EQ(lesung.zahlen, lauf.zahlen);
        // The hint is empty exactly when the count is a square, for which SquareSide returns a
        // side other than 0.
        EXPECT_EQ(hinweis.empty(), SquareSide(lauf.zahlen) != 0) << hinweis;
        const Gelesen ohne = MitDemLeserDesLaufs(folder, std::string(OhneZeilenumbruchAmEnde(bytes)));
        EXPECT_FALSE(ohne.gescheitert);
        // Reading the shortened bytes must lose exactly the 0 that the ending added: 5 numbers
        // become 4 for a 2 × 2 matrix with a trailing line break. Without such a 0 the count stays
        // the same.
        EXPECT_EQ(ohne.zahlen, lauf.zahlen - (lesung.nullAmSchluss ? 1 : 0));
        // The offer holds under three conditions together: the count is not square now, the ending
        // added a 0, and the count without it is square.
        EXPECT_EQ(QuadratischOhneZeilenumbruchAmEnde(bytes),
                  SquareSide(lauf.zahlen) == 0 && lesung.nullAmSchluss && SquareSide(ohne.zahlen) != 0);
        ++(SquareSide(lauf.zahlen) != 0 ? quadratisch : nichtQuadratisch);
        ohneUmbruchQuadratisch += QuadratischOhneZeilenumbruchAmEnde(bytes) ? 1 : 0;
    }
    // A run falls into exactly one of the first three counters; the fourth counts a part of
    // nichtQuadratisch. Without these floors, a change to the pieces or their weights could leave
    // a case untested while the test still passed.
    EXPECT_GT(gescheitert, 100u);
    EXPECT_GT(quadratisch, 100u);
    EXPECT_GT(nichtQuadratisch, 100u);
    EXPECT_GT(ohneUmbruchQuadratisch, 20u);
}

}  // namespace
