/*
 * Turns the bytes of an in.txt that a run did not take into one German sentence naming the cause.
 * EingabeLesen cuts and parses the tokens and records the count of numbers, the end of the last
 * good token and the place of a failing one. The public functions decide from that record: a
 * failing token leads to Lesehinweis and Grund, a count that is not square to Quadrathinweis. The
 * record holds offsets into the bytes, so it must be used with the same bytes it was read from.
 */
#include "textio/eingabehinweis.h"

#include "textio/eingaberegeln.h"
#include "textio/fehler.h"
#include "textio/namen.h"
#include "textio/textfile.h"
#include "textio/umwandlung.h"
#include "textio/zeichensatz.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

// Plain range comparisons, independent of the locale and valid for negative chars too, so bytes
// from 0x80 up are simply no digits.
bool IstZiffer(char c) { return c >= '0' && c <= '9'; }

bool IstHexziffer(char c) { return IstZiffer(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IstBuchstabe(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The line of the byte at bis, counted from 1; lines end in CR LF, LF or a lone CR.
std::size_t Zeile(std::string_view bytes, std::size_t bis)
{
    std::size_t zeile = 1;
    for (std::size_t i = 0; i < bis; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++zeile;
    return zeile;
}

// Text of in.txt as UTF-8 for the hint: in.txt may be UTF-8 or Windows-1252.
std::string AlsUtf8(std::string_view text) { return IstUtf8(text) ? std::string(text) : Cp1252NachUtf8(text); }

std::string Zitat(std::string_view text) { return "\u201E" + std::string(text) + "\u201C"; }

bool HatGeschuetztesLeerzeichen(std::string_view token)
{
    // In UTF-8 the byte A0 can also be the second half of another character, such as à (C3 A0), so
    // there the whole pair C2 A0 is searched; in Windows-1252 the single byte is the no-break
    // space.
    return IstUtf8(token) ? token.find("\xC2\xA0") != std::string_view::npos
                          : token.find('\xA0') != std::string_view::npos;
}

// Why a token that is not a list, a decimal number or a BOM is no whole number:
// the first character that cannot stand where it stands, by the integer syntax.
std::string Zeichengrund(std::string_view token)
{
    std::size_t i = token.starts_with('+') || token.starts_with('-') ? 1 : 0;
    const std::string_view rest = token.substr(i);
    // Length of the hexadecimal prefix after the sign: 2 for 0x, 1 for $ or x, 0 for decimal. It
    // also decides below which digits are allowed.
    std::size_t praefix = 0;
    if (rest.starts_with("0x") || rest.starts_with("0X"))
        praefix = 2;
    else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
        praefix = 1;
    i += praefix;
    // A sign or prefix with nothing after it, such as "-" or "0x".
    if (i == token.size())
        return "nach " + Zitat(token) + " fehlen die Ziffern";
    const auto passt = [&](char c) { return praefix > 0 ? IstHexziffer(c) : IstZiffer(c); };
    while (i < token.size() && passt(token[i]))
        ++i;
    // Each character fits the syntax, so the value must be out of range, as with 2147483648.
    if (i == token.size())
        return "in.txt nimmt nur ganze Zahlen von -2147483648 bis 2147483647";
    // A UTF-8 character is quoted with all its bytes; otherwise one byte is one character.
    const std::size_t laenge = IstUtf8(token) ? Utf8Laenge(token, i) : 1;
    const std::string zeichen = AlsUtf8(token.substr(i, laenge));
    return (IstBuchstabe(token[i]) ? "darin steht der Buchstabe " : "darin steht das Zeichen ") + Zitat(zeichen);
}

// Why the token at the start of the bytes (amAnfang) or within them is no whole number.
std::string Grund(std::string_view token, bool amAnfang)
{
    // The byte order marks are tested first, since Zeichengrund would name just a strange
    // character; they mean something only at offset 0.
    if (amAnfang && (token.starts_with("\xFF\xFE") || token.starts_with("\xFE\xFF")))
        return "in.txt ist als UTF-16 gespeichert, bitte als ANSI oder UTF-8 ohne BOM speichern";
    if (amAnfang && token.starts_with("\xEF\xBB\xBF"))
        return "am Anfang steht die unsichtbare Kennung einer UTF-8-Datei (BOM), bitte ohne sie speichern";
    if (HatGeschuetztesLeerzeichen(token))
        return "darin steht ein geschütztes Leerzeichen statt eines Leerschlags";
    const auto anzahl = [&](char c) { return std::count(token.begin(), token.end(), c); };
    // One semicolon is enough, but a comma or point must occur twice: "1,0,1" is a list, while
    // "1,5" is left for the decimal test below.
    for (const char trenner : {';', ',', '.'})
        if (anzahl(trenner) >= (trenner == ';' ? 1 : 2))
            return "zwischen den Zahlen steht " + Zitat(std::string(1, trenner)) + " statt eines Leerschlags";
    // Digits with one decimal point or comma among them.
    std::string ziffern(token.substr(token.starts_with('+') || token.starts_with('-') ? 1 : 0));
    // Removing one mark from "1.5" leaves "15", all digits, hence a decimal number. A lone "."
    // leaves nothing and "1,2.3" leaves "12.3"; both go on to Zeichengrund.
    if (const std::size_t stelle = ziffern.find_first_of(",."); stelle != std::string::npos) {
        ziffern.erase(stelle, 1);
        if (!ziffern.empty() && std::all_of(ziffern.begin(), ziffern.end(), IstZiffer))
            return "in.txt nimmt nur ganze Zahlen, keine Dezimalzahlen";
    }
    return Zeichengrund(token);
}

std::string Lesehinweis(std::string_view bytes, const Eingabelesung& lesung)
{
    const std::string_view token = bytes.substr(lesung.fehlerBeginn, lesung.fehlerLaenge);
    return "in.txt, Zeile " + std::to_string(Zeile(bytes, lesung.fehlerBeginn)) + ": " + Zitat(AlsUtf8(token)) +
           " ist keine ganze Zahl; " + Grund(token, lesung.fehlerBeginn == 0);
}

// One kind of separator with its count and the German forms for one and for several.
struct Schlussteil {
    std::size_t anzahl = 0;
    const char* einzahl;   // with "einem"
    const char* mehrzahl;  // after the count
    const char* pronomen;  // for it alone
};

struct Schlusstext {
    std::string text;      // the object of "endet mit": "einem Zeilenumbruch", "2 Leerschlägen und einem Zeilenumbruch"
    std::string pronomen;  // "ihn", "es" or "sie"
};

// The separators after the last number, in words.
Schlusstext Schluss(std::string_view trenner)
{
    // The index chosen in the loop below must match this order, which is also the order in which
    // the kinds are named.
    std::array<Schlussteil, 4> teile{{{0, "einem Leerschlag", " Leerschlägen", "ihn"},
                                      {0, "einem Tabulator", " Tabulatoren", "ihn"},
                                      {0, "einem Steuerzeichen", " Steuerzeichen", "es"},
                                      {0, "einem Zeilenumbruch", " Zeilenumbrüchen", "ihn"}}};
    for (std::size_t i = 0; i < trenner.size(); ++i) {
        const char c = trenner[i];
        ++teile[c == ' ' ? 0 : c == '\t' ? 1 : (c == '\n' || c == '\r') ? 3 : 2].anzahl;
        if (c == '\r' && i + 1 < trenner.size() && trenner[i + 1] == '\n')
            ++i;  // CR LF is one line break
    }
    const auto vorhanden = static_cast<std::size_t>(
        std::count_if(teile.begin(), teile.end(), [](const Schlussteil& t) { return t.anzahl > 0; }));
    // The plural "sie" stays unless exactly one separator of a single kind was found.
    Schlusstext schluss{"", "sie"};
    std::size_t genannt = 0;
    for (const Schlussteil& teil : teile) {
        if (teil.anzahl == 0)
            continue;
        ++genannt;
        // With three kinds this gives "a, b und c": "und" comes before the last one named.
        if (genannt > 1)
            schluss.text += genannt == vorhanden ? " und " : ", ";
        schluss.text += teil.anzahl == 1 ? std::string(teil.einzahl) : std::to_string(teil.anzahl) + teil.mehrzahl;
        if (vorhanden == 1 && teil.anzahl == 1)
            schluss.pronomen = teil.pronomen;
    }
    return schluss;
}

std::string Zahlen(std::size_t anzahl) { return anzahl == 1 ? "eine Zahl" : std::to_string(anzahl) + " Zahlen"; }

// "10 ist keine Quadratzahl (3 × 3 = 9, 4 × 4 = 16)"; anzahl is at least 2.
std::string KeineQuadratzahl(std::size_t anzahl)
{
    // Ends as the largest p whose square does not exceed anzahl: for 10 it is 3, because 4 × 4 =
    // 16 is too large. The two squares shown then enclose the count.
    std::uint64_t p = 1;
    while ((p + 1) * (p + 1) <= anzahl)
        ++p;
    const auto quadrat = [](std::uint64_t s) {
        return std::to_string(s) + " \u00D7 " + std::to_string(s) + " = " + std::to_string(s * s);
    };
    return std::to_string(anzahl) + " ist keine Quadratzahl (" + quadrat(p) + ", " + quadrat(p + 1) + ")";
}

// Expects a reading without a failing token whose count is not square. When a closing 0 was
// counted, the count without it decides whether the trailing separators alone are to blame.
std::string Quadrathinweis(std::string_view bytes, const Eingabelesung& lesung)
{
    std::string hinweis;
    if (lesung.nullAmSchluss) {
        const Schlusstext schluss = Schluss(bytes.substr(lesung.schluss, lesung.ende - lesung.schluss));
        if (SquareSide(lesung.zahlen - 1) != 0)
            hinweis = "in.txt endet mit " + schluss.text + "; ohne " + schluss.pronomen + " wäre die Matrix quadratisch";
        else
            hinweis = "in.txt enthält " + Zahlen(lesung.zahlen - 1) + ", und weil es mit " + schluss.text +
                      " endet, zählt eine Zahl 0 dazu; " + KeineQuadratzahl(lesung.zahlen);
    } else {
        hinweis = lesung.zahlen == 0 ? "in.txt enthält keine Zahl"
                                     : "in.txt enthält " + Zahlen(lesung.zahlen) + "; " + KeineQuadratzahl(lesung.zahlen);
    }
    // Without a Ctrl-Z, ende equals the size, and ende + 1 would make substr throw; the minimum
    // yields an empty rest instead.
    const std::string_view ungelesen = bytes.substr(std::min(lesung.ende + 1, bytes.size()));
    // Blanks and control bytes after the Ctrl-Z are not worth a mention. The cast keeps bytes from
    // 0x80 up from counting as negative.
    if (std::any_of(ungelesen.begin(), ungelesen.end(), [](char c) { return static_cast<unsigned char>(c) > 0x20; }))
        hinweis += "; nach dem Zeichen Strg+Z in Zeile " + std::to_string(Zeile(bytes, lesung.ende)) +
                   " wird nichts mehr gelesen";
    return hinweis;
}

}  // namespace

// For "1 0\n0 1\n" four numbers are read and schluss is 7; the last line feed then adds a 0, so
// zahlen is 5, nullAmSchluss is true and ende is 8.
Eingabelesung EingabeLesen(std::string_view bytes)
{
    Eingabelesung lesung;
    // find gives npos when there is no Ctrl-Z, which the minimum turns into the size.
    lesung.ende = std::min(bytes.find('\x1A'), bytes.size());
    std::size_t position = 0;
    const auto peek = [&] { return position < bytes.size() ? Eingabebyte(bytes[position]) : -1; };
    std::array<char, kTokenHoechstlaenge> token;
    // The run's loop: an end test before every read.
    while (peek() >= 0) {
        const std::size_t laenge = NaechstesToken(peek, [&] { ++position; }, token);
        // Separators were left but no token followed them; the run counts a 0 here.
        if (laenge == 0) {
            ++lesung.zahlen;
            lesung.nullAmSchluss = true;
            break;
        }
        if (!ParseInteger(std::string_view(token.data(), laenge))) {
            // position already stands behind the token, whose bytes are contiguous, so its length
            // leads back to its start.
            lesung.fehlerBeginn = position - laenge;
            lesung.fehlerLaenge = laenge;
            break;
        }
        ++lesung.zahlen;
        lesung.schluss = position;
    }
    return lesung;
}

// The failing token is tested first, because zahlen then covers just the numbers before it. A
// closing 0 can also make a count square: "1 2 3\n" counts 4 and gets no hint.
std::string Eingabehinweis(std::string_view bytes)
{
    const Eingabelesung lesung = EingabeLesen(bytes);
    if (lesung.fehlerLaenge > 0)
        return Lesehinweis(bytes, lesung) + ".";
    if (SquareSide(lesung.zahlen) != 0)
        return {};
    return Quadrathinweis(bytes, lesung) + ".";
}

bool QuadratischOhneZeilenumbruchAmEnde(std::string_view bytes)
{
    const Eingabelesung lesung = EingabeLesen(bytes);
    // nullAmSchluss guarantees at least one counted number, so the unsigned zahlen - 1 cannot wrap
    // around.
    return lesung.fehlerLaenge == 0 && lesung.nullAmSchluss && SquareSide(lesung.zahlen) == 0 &&
           SquareSide(lesung.zahlen - 1) != 0;
}

std::string_view OhneZeilenumbruchAmEnde(std::string_view bytes)
{
    const Eingabelesung lesung = EingabeLesen(bytes);
    // The result is a view into the caller's bytes and lives no longer than they do. Without any
    // number schluss is 0 and the view is empty.
    return lesung.fehlerLaenge > 0 ? bytes : bytes.substr(0, lesung.schluss);
}

bool IstLesefehler(std::string_view meldung) { return meldung == IoMessage(kUngueltigeZahl); }

std::string EingabehinweisZuDatei(const std::string& datei)
{
    // Binary mode keeps CR LF and Ctrl-Z as they are in the file; the line count and the end of
    // reading depend on them.
    std::ifstream ein(datei, std::ios::binary);
    if (!ein)
        return {};
    const std::string bytes{std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
    return Eingabehinweis(bytes);
}
