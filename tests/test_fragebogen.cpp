// The questionnaire: the code pages it shares with the other text files, the
// comparison of names, its reading into matrix and names with every problem
// at its row, and the CLI on it, whose outputs are those of the equivalent
// in.txt and namen.txt.

#include "testhilfe.h"

#include "textio/fragebogen.h"
#include "textio/unicode.h"
#include "textio/zeichensatz.h"
#include "zusatz/zusatzlauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

using Matrix = std::vector<std::vector<std::int32_t>>;

// Each of the 256 bytes goes to UTF-8, is decoded to one code point and goes back through
// Cp1252Byte, so both directions are held against each other and not against a second table.
TEST(Zeichensatz, Windows1252BothWays)
{
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string utf8 = Cp1252NachUtf8(std::string(1, static_cast<char>(byte)));
        // Utf8Zeichen moves i past what it has read. If i then equals the length, the byte has
        // become exactly one character with nothing left over.
        std::size_t i = 0;
        const char32_t zeichen = Utf8Zeichen(utf8, i);
        EXPECT_EQ(i, utf8.size());
        // Windows-1252 assigns no character to these five bytes. They decode to U+FFFD, which has
        // no byte of its own, so the way back ends at '?' instead of the starting byte.
        const bool unbenutzt = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        EXPECT_EQ(zeichen == 0xFFFD, unbenutzt);
        // The expected value is cast to char as the input was. Where char is signed, byte 0xE4 is
        // -28, and a comparison with the int 228 would fail.
        EXPECT_EQ(Cp1252Byte(zeichen), unbenutzt ? '?' : static_cast<char>(byte));
    }
    EXPECT_EQ(Cp1252Byte(U'€'), '\x80');
    // U+0100 lies outside the code page. Cutting it down to its low byte would give 0x00, so the
    // replacement character shows that the value is looked up and not truncated.
    EXPECT_EQ(Cp1252Byte(0x0100), '?');
}

TEST(Zeichensatz, Utf8DecodesWhatItEncodesAndMarksTheRest)
{
    // The samples take one, two, three and four bytes in UTF-8, up to the last code point
    // U+10FFFF. U+FFFD is among them because a properly encoded one is valid text and must not be
    // taken for the mark of a decoding error.
    for (const char32_t zeichen : {U'A', U'\u00E4', U'\u20AC', U'\uFFFD', U'\U0001F600', U'\U0010FFFF'}) {
        const std::string text = Utf8Kodiert(std::u32string(1, zeichen));
        EXPECT_EQ(Utf8Dekodiert(text), std::u32string(1, zeichen));
        EXPECT_TRUE(IstUtf8(text));
    }
    // Each malformed byte is one U+FFFD: a surrogate, an overlong form, a cut-off tail.
    EXPECT_EQ(Utf8Dekodiert("a\xED\xA0\x80" "b"), U"a\uFFFD\uFFFD\uFFFDb");
    // C0 AF would be a two-byte spelling of the slash, which fits in one byte. Both bytes are
    // marked singly.
    EXPECT_EQ(Utf8Dekodiert("\xC0\xAF"), U"\uFFFD\uFFFD");
    // E2 82 is the euro sign E2 82 AC without its last byte. The two bytes present give two marks,
    // not one for the broken character.
    EXPECT_EQ(Utf8Dekodiert("\xE2\x82"), U"\uFFFD\uFFFD");
    // A leading byte order mark is dropped. Left in place, it would become part of the first
    // header cell and "Name" would not be found there.
    EXPECT_EQ(TextAlsUtf8("\xEF\xBB\xBF" "M\xC3\xBC"), "Mü");
    // FC on its own is not valid UTF-8, so the text is taken as Windows-1252, where FC is ü.
    EXPECT_EQ(TextAlsUtf8("M\xFC"), "Mü");
}

TEST(Namensvergleich, NormalisationAndCaseFoldingOnHardCases)
{
    // NFC on its own.
    EXPECT_EQ(Nfc(U"u\u0308"), U"\u00FC");
    EXPECT_EQ(Nfc(U"\u212B"), U"\u00C5");        // the angstrom sign, a singleton, becomes Å
    // U+0958 comes out longer than it went in: it is taken apart into two code points, and the
    // exclusion keeps them from being joined again.
    EXPECT_EQ(Nfc(U"\u0958"), U"\u0915\u093C");  // excluded from composition
    // The syllable is computed from the three indices: L 0, V 0 and T 1 (U+11A8 less U+11A7) give
    // U+AC00 + 1 = U+AC01.
    EXPECT_EQ(Nfc(U"\u1100\u1161\u11A8"), U"\uAC01");  // Hangul L V T
    EXPECT_EQ(Nfd(U"\uAC01"), U"\u1100\u1161\u11A8");
    // The ogonek has a lower combining class than the acute, so sorting puts it first in both
    // texts and both become ą followed by the acute.
    EXPECT_EQ(Nfc(U"a\u0328\u0301"), Nfc(U"a\u0301\u0328"));  // marks of different classes in either order
    // Acute and grave share a class and are not sorted. The first one joins with the letter: á
    // plus grave on the left, à plus acute on the right.
    EXPECT_NE(Nfc(U"a\u0301\u0300"), Nfc(U"a\u0300\u0301"));  // of the same class their order counts
    // The capital and the small sharp s each fold to "ss", so the pair gives four letters. A
    // folding from one character to one could not do this.
    EXPECT_EQ(Gefaltet(U"STRASSE \u1E9E\u00DF"), U"strasse ssss");

    // One pair of spellings and whether they count as the same person. The pairs marked false
    // guard against keys that drop too much, such as umlaut dots or the blank between two names.
    struct Fall {
        const char* geschrieben;
        const char* name;
        bool gleich;
    };
    const Fall faelle[] = {
        {"Weiß", "WEISS", true},
        {"Weiß", "Wei\u1E9E", true},
        {"Jo\xCC\x88rg", "jörg", true},                       // decomposed umlaut
        {"J\xC3\x96RG", "jo\xCC\x88rg", true},
        {"  Anna   Lena\t", "anna lena", true},               // blanks around and inside
        {"\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80", true},  // Hangul jamo and syllable
        {"\xE2\x84\xAB" "ngstr\xC3\xB6m", "\xC3\xA5ngstr\xC3\xB6m", true},  // U+212B, singleton
        {"\xE2\x84\xAA" "ai", "Kai", true},                   // the kelvin sign
        {"\xCE\xA3\xCE\xB9\xCF\x83", "\xCF\x83\xCE\xB9\xCF\x82", true},  // Greek sigma, final or not
        {"Jorg", "Jörg", false},
        {"AnnaLena", "Anna Lena", false},
        {"\xEF\xAC\x81" "n", "fin", true},                    // the ligature fi folds in full
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.geschrieben) + " / " + fall.name);
        // Only the equality of the two keys is compared with the expectation. What a key looks
        // like stays free, so the key may change as long as the same names fall together.
        EXPECT_EQ(Namensschluessel(fall.geschrieben) == Namensschluessel(fall.name), fall.gleich);
    }
}

#ifdef QUARVELIN_NORMALISIERUNGSTEST
// Turns a field of hexadecimal numbers parted by blanks into text: "0044 0307" becomes the two
// code points U+0044 and U+0307. An empty field gives an empty text.
std::u32string Codepunkte(const std::string& feld)
{
    std::u32string text;
    std::istringstream ein(feld);
    for (std::string wort; ein >> wort;)
        text += static_cast<char32_t>(std::stoul(wort, nullptr, 16));
    return text;
}

// Unicode's own test of the normal forms, from the Debian package unicode-data.
TEST(Namensvergleich, UnicodesNormalisationTest)
{
    const std::string befehl = std::string("bzcat ") + QUARVELIN_NORMALISIERUNGSTEST;
    // pclose is the deleter, so the pipe is closed even when an ASSERT below leaves the test
    // early. A null pointer from popen is not passed to it.
    const std::unique_ptr<FILE, int (*)(FILE*)> ein(::popen(befehl.c_str(), "r"), ::pclose);
    ASSERT_TRUE(ein);
    std::size_t zeilen = 0;
    // fgets takes at most 1023 characters at a time, so a longer line would arrive in pieces and
    // each piece would be treated as a line.
    for (std::array<char, 1024> puffer{}; std::fgets(puffer.data(), puffer.size(), ein.get());) {
        const std::string zeile = puffer.data();
        // Lines with # are comments and those with @ head a section. Neither holds fields.
        if (zeile.empty() || zeile[0] == '#' || zeile[0] == '@')
            continue;
        std::vector<std::u32string> spalten;
        std::istringstream felder(zeile);
        // The count is tested before getline, so reading stops after the fifth field and the
        // remark at the end of the line is not parsed as hexadecimal.
        for (std::string feld; spalten.size() < 5 && std::getline(felder, feld, ';');)
            spalten.push_back(Codepunkte(feld));
        ASSERT_EQ(spalten.size(), 5u) << zeile;
        // The columns are the source, its NFC, its NFD and the two compatibility forms. Each of
        // the first three must lead to column 2 under Nfc and to column 3 under Nfd, which also
        // shows that normalising twice changes nothing. The last two columns are not compared.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Nfc(spalten[k]), spalten[1]) << zeile;
            EXPECT_EQ(Nfd(spalten[k]), spalten[2]) << zeile;
        }
        ++zeilen;
    }
    // popen succeeds even if bzcat then fails, and with no lines the loop would check nothing. The
    // minimum turns such an empty run into a failure.
    EXPECT_GT(zeilen, 18000u);
}
#endif

// Three persons in a semicolon file; the cells are the rest of the rows.
Fragebogen Lesen(const std::string& text, Wahlgewichte gewichte = Wahlgewichte::Gleich)
{
    // The text comes from memory. The file name serves the messages, which begin with it.
    return FragebogenAusText(text, "antworten.csv", gewichte);
}

TEST(Fragebogen, ChoicesRejectionsAndBothCodings)
{
    // Carla's quoted cell holds two names, and Dora's row ends after her name. Both must fit the
    // same matrix as the plain rows.
    const std::string text =
        "Zeit;Name;Wahl 1;Wahl 2;Ablehnung 1;E-Mail\r\n"
        "1;Anna;Ben;Carla;Dora;a@x\r\n"
        "2;Ben;Anna;;;b@x\r\n"
        "3;Carla;\"Dora, Anna\";Ben;;c@x\r\n"
        "4;Dora\r\n";
    const Fragebogen gleich = Lesen(text);
    // The text after << is evaluated on failure alone, so front() is not called on an empty list.
    ASSERT_TRUE(gleich.probleme.empty()) << gleich.probleme.front().meldung;
    EXPECT_EQ(gleich.namen, (std::vector<std::string>{"Anna", "Ben", "Carla", "Dora"}));
    // Columns that are neither name, choice nor rejection are reported in the order of the header.
    EXPECT_EQ(gleich.uebergangen, (std::vector<std::string>{"Zeit", "E-Mail"}));
    // Row i holds the answers of person i, in the order of the rows. Anna's row 0 1 1 -1 reads:
    // Ben and Carla chosen, Dora rejected. Dora's missing cells count as empty and give zeros.
    EXPECT_EQ(gleich.matrix, (Matrix{{0, 1, 1, -1}, {1, 0, 0, 0}, {1, 1, 0, 1}, {0, 0, 0, 0}}));
    // Carla gives the most choices, three: Dora, Anna (in the cell's order), Ben.
    const Fragebogen rang = Lesen(text, Wahlgewichte::Rang);
    // A first choice weighs 3 for everyone, the largest number of choices in the class, and each
    // later one is worth one less. Ben's single choice is therefore 3, not 1. Rejections stay at
    // -1.
    EXPECT_EQ(rang.matrix, (Matrix{{0, 3, 2, -1}, {3, 0, 0, 0}, {2, 1, 0, 3}, {0, 0, 0, 0}}));
    // The matrix has no line end after its last row, while the list of names below ends with one.
    // The comparisons of whole files further down rely on both.
    EXPECT_EQ(MatrixAlsText(rang), "0 3 2 -1\r\n3 0 0 0\r\n2 1 0 3\r\n0 0 0 0");
    EXPECT_EQ(NamenAlsText(rang), "Anna\r\nBen\r\nCarla\r\nDora\r\n");
}

TEST(Fragebogen, SeparatorsQuotesLineEndsAndCodePages)
{
    // Each spelling below must give this matrix: Anna chooses Ben and rejects Jörg, Ben answers
    // nothing, Jörg chooses both others.
    const Matrix erwartet{{0, 1, -1}, {0, 0, 0}, {1, 1, 0}};
    struct Fall {
        const char* name;
        std::string text;
    };
    // The character that parts the columns varies, and the other one parts names inside a cell:
    // "Anna, Ben" in a semicolon file, "Anna;Ben" in a comma file. With tabs, either may stand
    // inside a cell.
    const Fall faelle[] = {
        {"semicolons, CR LF", "Name;Wahl;Ablehnung\r\nAnna;Ben;Jörg\r\nBen;;\r\nJörg;Anna, Ben;\r\n"},
        {"commas, LF, BOM", "\xEF\xBB\xBFName,Wahl,Ablehnung\nAnna,Ben,Jörg\nBen\nJörg,Anna;Ben,\n"},
        {"tabs, CR, both inner separators", "Name\tWahl\tAblehnung\rAnna\tBen\tJörg\rBen\rJörg\tAnna;Ben\r"},
        {"Windows-1252", "Name;Wahl;Ablehnung\r\nAnna;Ben;J\xF6rg\r\nBen\r\nJ\xF6rg;Anna,Ben\r\n"},
        {"quoted with separators, quotes and a line break between names",
         "\"Zeit;\"\"stempel\"\"\";\"Name\";\"Wahl\";\"Ablehnung\"\r\n;\"Anna\";\"Ben\";\"J\xC3\xB6rg\"\r\n;\"Ben\";\"\";\r\n"
         ";J\xC3\xB6rg;\"Anna\r\nBen\";\r\n"},
        {"header blanks and case, blank rows, no last line end",
         " NAME ;wahl 1;ABLEHNUNGEN\r\n\r\nAnna;Ben;Jörg\r\n;;\r\nBen;;\r\nJörg;Anna,Ben;"},
        {"short rows and empty extra fields", "Name;Wahl;Ablehnung\nAnna;Ben;Jörg;;\nBen\nJörg;Anna,Ben\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const Fragebogen f = Lesen(fall.text);
        ASSERT_TRUE(f.probleme.empty()) << f.probleme.front().meldung;
        // The names are UTF-8 whatever the file was written in, so the Windows-1252 case must
        // yield the same Jörg as the others.
        EXPECT_EQ(f.namen, (std::vector<std::string>{"Anna", "Ben", "Jörg"}));
        EXPECT_EQ(f.matrix, erwartet);
    }
}

// Each problem names the file, the row, the column and the name, and the
// page finds it at its row.
TEST(Fragebogen, EveryProblemAtItsRow)
{
    // The header is row 1, so the first person stands in row 2 and the second in row 3.
    const std::string kopf = "Name;Wahl 1;Wahl 2;Ablehnung\r\n";
    struct Fall {
        std::string text;
        // The number starts at 1. A problem of the file as a whole, such as a missing header, has
        // 0, and its message names no row.
        std::size_t zeile;
        std::string meldung;
    };
    // A misspelt name gets a suggestion if a similar one exists: "Lucas Weis" does, "Xaver" does
    // not. An unclosed quote is reported where it opens, though it swallows the rest of the file.
    // The UTF-16 text needs its length of 6, since a plain literal would end at its first zero
    // byte, and "\x1B" is a literal of its own because the following a would be read as a
    // hexadecimal digit.
    const Fall faelle[] = {
        {kopf + "Lukas Weiß;Mia;;\r\nMia;Lucas Weis;;\r\n", 3,
         "antworten.csv, Zeile 3, Spalte „Wahl 1“: „Lucas Weis“ ist nicht in der Klasse; meinten Sie „Lukas Weiß“?"},
        {kopf + "Lukas;Mia;;\r\nMia;Xaver;;\r\n", 3,
         "antworten.csv, Zeile 3, Spalte „Wahl 1“: „Xaver“ ist nicht in der Klasse"},
        {kopf + "Lukas;;;\r\nMia;;;\r\nlukas ;;;\r\n", 4,
         "antworten.csv, Zeile 4, Spalte „Name“: „lukas“ steht schon in Zeile 2; zwei Personen der Klasse brauchen "
         "verschiedene Namen"},
        {kopf + "Lukas;Mia;MIA;\r\nMia;;;\r\n", 2, "antworten.csv, Zeile 2, Spalte „Wahl 2“: „MIA“ steht schon in der Spalte „Wahl 1“"},
        {kopf + "Lukas;\"Mia, Mia\";;\r\nMia;;;\r\n", 2,
         "antworten.csv, Zeile 2, Spalte „Wahl 1“: „Mia“ steht schon in der Spalte „Wahl 1“"},
        {kopf + "Lukas;Mia;;Mia\r\nMia;;;\r\n", 2,
         "antworten.csv, Zeile 2, Spalte „Ablehnung“: „Mia“ ist in der Spalte „Wahl 1“ schon gewählt"},
        {kopf + "Lukas;Mia;;\r\nMia;Mia;;\r\n", 3, "antworten.csv, Zeile 3, Spalte „Wahl 1“: „Mia“ wählt sich selbst"},
        {kopf + "Lukas;;;lukas\r\nMia;;;\r\n", 2,
         "antworten.csv, Zeile 2, Spalte „Ablehnung“: „lukas“ lehnt sich selbst ab"},
        {kopf + "Lukas;;;\r\n;Lukas;;\r\n", 3, "antworten.csv, Zeile 3, Spalte „Name“: der Name fehlt"},
        {kopf + "Lukas;;;\r\nMi\x1B" "a;;;\r\n", 3, "antworten.csv, Zeile 3, Spalte „Name“: der Name enthält ein Steuerzeichen"},
        {kopf + "Lukas;M\xEF\xBF\xBE;;\r\nMia;;;\r\n", 2,
         "antworten.csv, Zeile 2, Spalte „Wahl 1“: der Name enthält das Nichtzeichen U+FFFE"},
        {kopf + "Lukas;Mia;;;x\r\nMia;;;\r\n", 2, "antworten.csv, Zeile 2: die Zeile hat 5 Felder, die Kopfzeile nur 4"},
        {"Vorname;Wahl 1\r\nLukas;Mia\r\n", 1, "antworten.csv, Zeile 1: die Kopfzeile hat keine Spalte „Name“"},
        {"Name;Name;Wahl\r\n", 1, "antworten.csv, Zeile 1: die Kopfzeile hat mehr als eine Spalte „Name“ (die 1. und die 2.)"},
        {"Name;Ablehnung\r\nLukas;Mia\r\nMia;\r\n", 1,
         "antworten.csv, Zeile 1: die Kopfzeile hat keine Spalte, deren Überschrift mit „Wahl“ beginnt"},
        {kopf + "Lukas;\"Mia;;\r\nMia;;;\r\n", 2, "antworten.csv, Zeile 2: ein Anführungszeichen wird nicht geschlossen"},
        {"", 0, "antworten.csv hat keine Kopfzeile"},
        {"\r\n\r\n", 0, "antworten.csv hat keine Kopfzeile"},
        {std::string("\xFF\xFEN\0a\0", 6), 0, "antworten.csv ist als UTF-16 gespeichert; bitte als UTF-8 speichern"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        const Fragebogen f = Lesen(fall.text);
        ASSERT_FALSE(f.probleme.empty());
        // Just the first problem is compared; a case may raise more than one.
        EXPECT_EQ(f.probleme.front().zeile, fall.zeile);
        EXPECT_EQ(f.probleme.front().meldung, fall.meldung);
    }
}

// The rows' names as a table shows them again: a name of the class as the
// class writes it, one that is none as written, blank rows not counted.
TEST(Fragebogen, EachPersonsNamesAsTheClassWritesThem)
{
    // Problems do not stop the rows from being filled: this text has two, and all three persons
    // are still listed.
    const Fragebogen f = Lesen(
        "Name;Wahl 1;Wahl 2;Ablehnung\r\n"
        "Anna;\"ben, Lucas Weis\";;carla\r\n"
        ";;;\r\n"
        "Ben;Ben;Anna;\r\n"
        "Carla\r\n");
    using Namen = std::vector<std::string>;
    ASSERT_EQ(f.zeilen.size(), 3u);
    EXPECT_EQ(f.zeilen[0].zeile, 2u);
    // "ben" appears as Ben's own row spells it. "Lucas Weis" matches nobody and stays as typed.
    EXPECT_EQ(f.zeilen[0].wahlen, (Namen{"Ben", "Lucas Weis"}));
    EXPECT_EQ(f.zeilen[0].ablehnungen, (Namen{"Carla"}));
    // The blank row 3 yields no entry but still counts in the numbering, so Ben is found at 4 and
    // not at 3.
    EXPECT_EQ(f.zeilen[1].zeile, 4u);
    // Ben's choice of himself is a problem, yet it stays in the list.
    EXPECT_EQ(f.zeilen[1].wahlen, (Namen{"Ben", "Anna"}));
    EXPECT_EQ(f.zeilen[1].ablehnungen, Namen{});
    EXPECT_EQ(f.zeilen[2].zeile, 5u);
    EXPECT_TRUE(f.zeilen[2].wahlen.empty());
    // They are the unknown "Lucas Weis" in row 2 and Ben's choice of himself in row 4.
    ASSERT_EQ(f.probleme.size(), 2u);
}

TEST(Fragebogen, AllProblemsInRowOrder)
{
    // Row 4 has two problems, a name already used by Anna and an unknown choice, so it must appear
    // twice. Choices can be judged once all names are known, while the report still has to run
    // from top to bottom.
    const Fragebogen f = Lesen("Name;Wahl\r\nAnna;Xaver\r\nBen;Ben\r\nanna;Yvonne\r\n");
    std::vector<std::size_t> zeilen;
    for (const Fragebogenproblem& problem : f.probleme)
        zeilen.push_back(problem.zeile);
    EXPECT_EQ(zeilen, (std::vector<std::size_t>{2, 3, 4, 4}));
}

// The tests read from this folder or copy out of it, and do their writing in temporary folders.
const fs::path kBeispiel = fs::path(QUARVELIN_EXAMPLES) / "fragebogen";

// in.txt with every choice 1: the equal coding of the same answers.
std::string JedeWahlEins(const std::string& eingabe)
{
    std::string text;
    std::istringstream zeilen(eingabe);
    // getline splits at the line feed and leaves the carriage return in the line. Reading numbers
    // skips it as white space.
    for (std::string zeile; std::getline(zeilen, zeile);) {
        std::istringstream zahlen(zeile);
        // The line end goes before each row but the first, so the last row has none, as in the
        // program's own in.txt.
        if (!text.empty())
            text += "\r\n";
        for (int zahl = 0, erste = 1; zahlen >> zahl; erste = 0) {
            if (erste == 0)
                text += ' ';
            // Zeros and rejections pass unchanged: 0 3 2 -1 becomes 0 1 1 -1.
            text += std::to_string(zahl > 0 ? 1 : zahl);
        }
    }
    return text;
}

// Two workbooks hold the same parts, but for the time they were made at.
void ArbeitsmappenGleich(const fs::path& a, const fs::path& b)
{
    // OhneOpenpyxl gives a reason or an empty text. With a reason, the comparison falls back to
    // the file sizes and the reason is shown if they differ.
    if (const std::string ohne = OhneOpenpyxl(); !ohne.empty()) {
        EXPECT_EQ(fs::file_size(a), fs::file_size(b)) << ohne;
        return;
    }
    // The script maps each part's name to its unpacked bytes and compares the two maps, so the
    // order of the parts does not matter. docProps/core.xml is left out because it holds the
    // creation time.
    const char* vergleich =
        "import sys, zipfile\n"
        "a, b = (zipfile.ZipFile(p) for p in sys.argv[1:])\n"
        "teile = lambda z: {n: z.read(n) for n in z.namelist() if n != 'docProps/core.xml'}\n"
        "sys.exit(0 if teile(a) == teile(b) else 1)\n";
    const CliErgebnis e = RunProgram({"/usr/bin/python3", "-c", vergleich, a.string(), b.string()}, a.parent_path());
    EXPECT_EQ(e.status, 0) << e.fehler;
}

// The outputs beside out.txt, one run each: the workbook with a picture
// would hold Graphviz's PNG, whose bytes differ from run to run.
std::vector<std::vector<std::string>> Ausgabeaufrufe()
{
    // The second entry of each call is the output's file name, which the test below uses to find
    // the file. Without the additional libraries only the DOT text remains.
    if (ZusatzbibliothekenEnthalten())
        return {{"--arbeitsmappe", "m.xlsx"}, {"--soziogramm", "s.svg"}, {"--soziogramm", "s.dot"}};
    return {{"--soziogramm", "s.dot"}};
}

TEST(FragebogenCli, TheSameOutputsAsTheEquivalentInTxtAndNamenTxt)
{
    FremdeLeckeUebergehen();
    const std::string rang = ReadBytes(kBeispiel / "in.txt");
    struct Fall {
        const char* gewichte;
        std::string eingabe;
    };
    // The example's in.txt holds ranks. The equal coding is derived from it, so both rounds start
    // from the same answers.
    for (const Fall& fall : {Fall{"rang", rang}, Fall{"gleich", JedeWahlEins(rang)}}) {
        SCOPED_TRACE(fall.gewichte);
        TempFolder hand;
        WriteBytes(hand.path() / "in.txt", fall.eingabe);
        fs::copy_file(kBeispiel / "namen.txt", hand.path() / "namen.txt");
        TempFolder form;
        fs::copy_file(kBeispiel / "antworten.csv", form.path() / "antworten.csv");
        // Neither file is read: what lies under their names does not count.
        WriteBytes(form.path() / "in.txt", "1 2 3");
        WriteBytes(form.path() / "namen.txt", "X\n");
        // Taken by copy, because the questionnaire's options are appended after the first run.
        // That way both runs share exactly the same output options.
        for (std::vector<std::string> args : Ausgabeaufrufe()) {
            SCOPED_TRACE(args[1]);
            ASSERT_EQ(RunCli(hand.path(), args).status, 0);
            args.insert(args.end(), {"--fragebogen", "antworten.csv", "--wahlgewichte", fall.gewichte});
            const CliErgebnis e = RunCli(form.path(), args);
            EXPECT_EQ(e.status, 0) << e.fehler;
            // Unused columns are announced on the error stream even when the run succeeds, so a
            // status of 0 does not mean an empty stream.
            EXPECT_EQ(e.fehler, "quarvelin-cli: antworten.csv: nicht ausgewertete Spalten „Zeitstempel“\n");
            const std::string bericht = ReadBytes(form.path() / "out.txt");
            // Two empty or cut-off reports would also be equal. The minimum size makes the
            // comparison below mean something.
            EXPECT_GT(bericht.size(), 10000u);
            EXPECT_EQ(bericht, ReadBytes(hand.path() / "out.txt"));
            // A workbook carries its creation time and cannot be compared byte by byte. The text
            // outputs can, and EXPECT_TRUE keeps a failure from printing both files in full.
            if (args[1] == "m.xlsx")
                ArbeitsmappenGleich(form.path() / "m.xlsx", hand.path() / "m.xlsx");
            else
                EXPECT_TRUE(ReadBytes(form.path() / args[1]) == ReadBytes(hand.path() / args[1]));
        }
        EXPECT_EQ(ReadBytes(form.path() / "in.txt"), "1 2 3");
    }
    // The equal coding is the default.
    TempFolder ohne;
    fs::copy_file(kBeispiel / "antworten.csv", ohne.path() / "antworten.csv");
    ASSERT_EQ(RunCli(ohne.path(), {"--fragebogen", "antworten.csv"}).status, 0);
    TempFolder gleich;
    // This folder has no namen.txt. The equal reports below thus show as well that the names do
    // not enter out.txt.
    WriteBytes(gleich.path() / "in.txt", JedeWahlEins(rang));
    ASSERT_EQ(RunCli(gleich.path(), {}).status, 0);
    EXPECT_EQ(ReadBytes(ohne.path() / "out.txt"), ReadBytes(gleich.path() / "out.txt"));
}

// The names are sorted because a directory is listed in no fixed order. Folders, pipes and links
// are included, so anything left behind shows up.
std::vector<std::string> Inhalt(const fs::path& ordner)
{
    std::vector<std::string> dateien;
    for (const auto& eintrag : fs::directory_iterator(ordner))
        dateien.push_back(eintrag.path().filename().string());
    std::sort(dateien.begin(), dateien.end());
    return dateien;
}

TEST(FragebogenCli, ConversionWritesTheExamplesSquareInTxtAndNamenTxtOnly)
{
    TempFolder folder;
    fs::copy_file(kBeispiel / "antworten.csv", folder.path() / "antworten.csv");
    const std::vector<std::string> args{"--fragebogen", "antworten.csv", "--nur-umwandeln", "--wahlgewichte", "rang"};
    ASSERT_EQ(RunCli(folder.path(), args).status, 0);
    // There is no out.txt: the conversion ends without writing a report.
    EXPECT_EQ(Inhalt(folder.path()), (std::vector<std::string>{"antworten.csv", "in.txt", "namen.txt"}));
    const std::string eingabe = ReadBytes(folder.path() / "in.txt");
    EXPECT_EQ(eingabe, ReadBytes(kBeispiel / "in.txt"));
    EXPECT_EQ(ReadBytes(folder.path() / "namen.txt"), ReadBytes(kBeispiel / "namen.txt"));
    // Square: 30 rows of 30 numbers, no line end after the last.
    std::istringstream zahlen(eingabe);
    std::size_t anzahl = 0;
    for (std::string zahl; zahlen >> zahl;)
        ++anzahl;
    EXPECT_EQ(anzahl, 900u);
    EXPECT_NE(eingabe.back(), '\n');
    // Thirty rows have 29 line ends between them.
    EXPECT_EQ(std::count(eingabe.begin(), eingabe.end(), '\n'), 29);
    // The same once more is no change.
    EXPECT_EQ(RunCli(folder.path(), args).status, 0);
}

TEST(FragebogenCli, ConversionReplacesNoOtherFile)
{
    const std::string csv = "Name;Wahl\r\nAnna;Ben\r\nBen;\r\n";
    struct Fall {
        const char* name;
        // Puts the obstacle in place before the run.
        std::function<void(const fs::path&)> vorher;
        std::string fehler;
    };
    // The first in.txt differs from the converted one in a single number, Ben's choice of Anna.
    // The pipe must be recognised by its kind, since opening it to read would wait for a writer,
    // and the link is judged by its target.
    const Fall faelle[] = {
        {"another in.txt", [](const fs::path& o) { WriteBytes(o / "in.txt", "0 1\r\n1 0"); },
         "in.txt gibt es schon mit anderem Inhalt; es bleibt, wie es ist"},
        {"another namen.txt", [](const fs::path& o) { WriteBytes(o / "namen.txt", "Anna\r\nBernd\r\n"); },
         "namen.txt gibt es schon mit anderem Inhalt; es bleibt, wie es ist"},
        {"a FIFO", [](const fs::path& o) { ::mkfifo((o / "in.txt").c_str(), 0600); }, "in.txt: dort liegt eine benannte Pipe"},
        {"a folder", [](const fs::path& o) { fs::create_directory(o / "namen.txt"); }, "namen.txt: dort liegt ein Ordner"},
        {"a link to a device", [](const fs::path& o) { fs::create_symlink("/dev/null", o / "in.txt"); },
         "in.txt: dort liegt ein Verweis; sein Ziel ist ein Gerät"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempFolder folder;
        WriteBytes(folder.path() / "antworten.csv", csv);
        fall.vorher(folder.path());
        // If namen.txt is the obstacle, in.txt does not exist yet. The same listing after the run
        // shows that it was not written before the refusal.
        const std::vector<std::string> vorher = Inhalt(folder.path());
        // The kind is checked first because reading the pipe would block. In the cases without a
        // regular in.txt the text stays empty and its comparison is skipped.
        const std::string alt = fs::is_regular_file(folder.path() / "in.txt") ? ReadBytes(folder.path() / "in.txt") : "";
        const CliErgebnis e = RunCli(folder.path(), {"--fragebogen", "antworten.csv", "--nur-umwandeln"});
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.fehler, "quarvelin-cli: " + fall.fehler + "\nMehr mit --help.\n");
        EXPECT_EQ(Inhalt(folder.path()), vorher);
        if (!alt.empty()) {
            EXPECT_EQ(ReadBytes(folder.path() / "in.txt"), alt);
        }
    }
    // The same bytes are no other file: the missing one is written.
    TempFolder folder;
    WriteBytes(folder.path() / "antworten.csv", csv);
    // These are the bytes the conversion itself produces: Anna chooses Ben, Ben nobody.
    WriteBytes(folder.path() / "in.txt", "0 1\r\n0 0");
    EXPECT_EQ(RunCli(folder.path(), {"--fragebogen", "antworten.csv", "--nur-umwandeln"}).status, 0);
    EXPECT_EQ(ReadBytes(folder.path() / "namen.txt"), "Anna\r\nBen\r\n");
}

// An earlier report, dated back so that even a touch within the same second shows.
fs::file_time_type AlterBericht(const fs::path& datei)
{
    WriteBytes(datei, "alter Bericht");
    fs::last_write_time(datei, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    // The time is read back instead of returned as computed, since the file system may store it
    // more coarsely and the later comparison is exact.
    return fs::last_write_time(datei);
}

TEST(FragebogenCli, AProblemEndsTheRunBeforeAnythingIsTouched)
{
    // The status separates two kinds of failure: 1 for a questionnaire that cannot be read or
    // holds problems, 2 for options that do not go together, which also brings the hint at --help.
    struct Fall {
        std::vector<std::string> args;
        std::string csv;
        int status;
        std::string fehler;
    };
    const std::string kopf = "Zeit;Name;Wahl 1;Ablehnung\r\n";
    const Fall faelle[] = {
        {{}, kopf + "1;Lukas Weiß;Mia;\r\n2;Mia;lukas weis;\r\n", 1,
         "quarvelin-cli: a.csv: nicht ausgewertete Spalten „Zeit“\n"
         "a.csv, Zeile 3, Spalte „Wahl 1“: „lukas weis“ ist nicht in der Klasse; meinten Sie „Lukas Weiß“?\n"},
        {{"--nur-umwandeln"}, "Name;Wahl\r\nMia;Mia\r\n", 1, "a.csv, Zeile 2, Spalte „Wahl“: „Mia“ wählt sich selbst.\n"},
        {{}, "Vorname;Wahl\r\nMia;\r\n", 1, "quarvelin-cli: a.csv: nicht ausgewertete Spalten „Vorname“\n"
                                          "a.csv, Zeile 1: die Kopfzeile hat keine Spalte „Name“.\n"},
        {{"--fragebogen", "fehlt.csv"}, "", 1, "fehlt.csv: Datei nicht gefunden.\n"},
        {{"--fragebogen", "."}, "", 1, ". ist ein Ordner, keine Datei.\n"},
        {{"--fragebogen", "out.txt"}, "", 2,
         "quarvelin-cli: Fragebogen out.txt: das ist der Bericht out.txt\nMehr mit --help.\n"},
        {{"--arbeitsmappe", "a.csv"}, "Name;Wahl\r\nMia;\r\n", 2,
         "quarvelin-cli: Ausgabe a.csv: das ist die Namensdatei a.csv\nMehr mit --help.\n"},
        {{"--namen", "namen.txt"}, "Name;Wahl\r\nMia;\r\n", 2,
         "quarvelin-cli: --namen und --fragebogen gehen nicht zusammen: die Namen stehen im Fragebogen\nMehr mit --help.\n"},
        {{"--nur-umwandeln", "--soziogramm", "s.dot"}, "Name;Wahl\r\nMia;\r\n", 2,
         "quarvelin-cli: --nur-umwandeln schreibt nur in.txt und namen.txt, keine Arbeitsmappe und kein Soziogramm\n"
         "Mehr mit --help.\n"},
        {{"--wahlgewichte", "stark"}, "Name;Wahl\r\nMia;\r\n", 2,
         "quarvelin-cli: --wahlgewichte kennt gleich und rang, nicht stark\nMehr mit --help.\n"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.fehler);
        TempFolder folder;
        WriteBytes(folder.path() / "a.csv", fall.csv);
        const fs::file_time_type vorher = AlterBericht(folder.path() / "out.txt");
        std::vector<std::string> args = fall.args;
        // Cases that name their own questionnaire keep it; the rest get a.csv. That file is
        // written in each case, so the expected listing is the same for all.
        if (std::find(args.begin(), args.end(), "--fragebogen") == args.end())
            args.insert(args.begin(), {"--fragebogen", "a.csv"});
        const CliErgebnis e = RunCli(folder.path(), args);
        EXPECT_EQ(e.status, fall.status);
        EXPECT_EQ(e.fehler, fall.fehler);
        EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), "alter Bericht");
        // The content alone would not reveal a report rewritten with the same bytes. The old date
        // does.
        EXPECT_EQ(fs::last_write_time(folder.path() / "out.txt"), vorher);
        EXPECT_EQ(Inhalt(folder.path()), (std::vector<std::string>{"a.csv", "out.txt"}));
    }
    // Without a questionnaire its options mean nothing.
    TempFolder folder;
    // The second option also uses the spelling with an equals sign, so its value must not hide the
    // missing questionnaire.
    for (const char* option : {"--nur-umwandeln", "--wahlgewichte=rang"}) {
        const CliErgebnis e = RunCli(folder.path(), {option});
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.fehler, "quarvelin-cli: --wahlgewichte und --nur-umwandeln gelten nur mit --fragebogen\n"
                            "Mehr mit --help.\n");
    }
}

}  // namespace
