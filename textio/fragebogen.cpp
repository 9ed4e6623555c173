/*
 * Turns the bytes of a questionnaire CSV into names, a matrix of weights and a list of problems.
 * FragebogenAusText drives it: the text is cut into rows, the header row fixes the role of each
 * column, the rows form the class, and then each row's cells are matched against that class. The
 * class has to be complete first, because a row may name a person further down. Problems are
 * gathered through one Befund instead of ending the run; a fault of encoding, quoting or header
 * stops the reading early, faults in later rows do not. One person number indexes the class, the
 * answers and the matrix alike.
 */
#include "textio/fragebogen.h"

#include "textio/fehler.h"
#include "textio/namen.h"
#include "textio/unicode.h"
#include "textio/zeichensatz.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// One record with its fields unquoted. A quoted line break stays inside its field, so a record can
// span several lines of text and still count as one row.
struct Datensatz {
    std::size_t zeile = 0;  // the header row is 1, as a spreadsheet counts
    std::vector<std::string> felder;
};

// When offen is set, saetze holds just the rows before the open quote.
struct Zerlegung {
    std::vector<Datensatz> saetze;
    std::size_t offen = 0;  // the row of a quote that is never closed; 0: none
};

enum class Spaltenart { Uebergangen, Name, Wahl, Ablehnung };

// kopf is the trimmed header as written, for the messages; art is decided from its key, and a
// header that is not recognised keeps Uebergangen.
struct Spalte {
    Spaltenart art = Spaltenart::Uebergangen;
    std::string kopf;
};

// The separator the header row uses most; ";" before a tab before "," when
// they are used as often, and ";" when the header uses none.
char Trennzeichen(std::string_view text)
{
    // The order is the tie-break: the search for the maximum below returns the first of equal
    // counts.
    constexpr char kKandidaten[3] = {';', '\t', ','};
    std::size_t anzahl[3] = {};
    bool zitiert = false;
    for (const char c : text) {
        // A doubled quote flips the state twice and so leaves it as it was. Separators and line
        // breaks inside quotes are not counted: the header Name,"Wahl 1;2",Wahl 3 gives two commas
        // and no semicolon.
        if (c == '"')
            zitiert = !zitiert;
        else if (!zitiert && (c == '\r' || c == '\n'))
            break;
        for (int k = 0; k < 3 && !zitiert; ++k)
            anzahl[k] += c == kKandidaten[k] ? 1 : 0;
    }
    // With no separator in the header all counts are 0 and the first candidate, ";", is returned.
    return kKandidaten[std::max_element(anzahl, anzahl + 3) - anzahl];
}

// One field from text[i] on, i then on the separator or line end after it.
// A quote that opens a field quotes it as RFC 4180 says; text after the
// closing quote, and a quote inside an unquoted field, are taken as they are,
// as spreadsheets take them. False: the quote is never closed.
bool FeldLesen(std::string_view text, std::size_t& i, char trenner, std::string& feld)
{
    // Only a quote at the very start of the field opens quoting; after a leading blank it is
    // ordinary text.
    if (i < text.size() && text[i] == '"') {
        for (++i;; ++i) {
            if (i >= text.size())
                return false;
            // A quote that is not followed by another one closes the field; i moves past it so
            // that the loop below goes on with whatever stands before the separator.
            if (text[i] == '"' && (i + 1 >= text.size() || text[i + 1] != '"')) {
                ++i;
                break;
            }
            // The first quote of a doubled pair is skipped and the second one appended, so "a""b"
            // in quotes reads as a"b.
            if (text[i] == '"')
                ++i;
            feld += text[i];
        }
    }
    // Reads an unquoted field, and also the rest behind a closing quote: "ab"c becomes abc. Line
    // ends stop it here, whereas the quoted part above takes them as text.
    while (i < text.size() && text[i] != trenner && text[i] != '\r' && text[i] != '\n')
        feld += text[i++];
    return true;
}

// Cuts the text into records. Each pass of the outer loop uses up at least one character, a line
// end if nothing else, so it comes to an end. A blank line becomes a record with one empty field,
// which keeps the row numbers in step; a line end at the end of the text opens no further record.
Zerlegung CsvZerlegen(std::string_view text, char trenner)
{
    Zerlegung zerlegung;
    for (std::size_t i = 0, zeile = 1; i < text.size(); ++zeile) {
        Datensatz satz{zeile, {}};
        for (bool weiter = true; weiter;) {
            std::string feld;
            if (!FeldLesen(text, i, trenner, feld)) {
                // An open quote has swallowed the rest of the text, so there is nothing more to
                // cut.
                zerlegung.offen = zeile;
                return zerlegung;
            }
            satz.felder.push_back(std::move(feld));
            // A separator promises one more field, even at the end of the text: "a;" gives the two
            // fields "a" and "".
            weiter = i < text.size() && text[i] == trenner;
            i += weiter ? 1 : 0;
        }
        // CR LF, LF or CR ends the row.
        const bool wagenruecklauf = i < text.size() && text[i] == '\r';
        i += wagenruecklauf ? 1 : 0;
        // Taken after an optional CR, so CR LF ends one row and not two.
        if (i < text.size() && text[i] == '\n')
            ++i;
        zerlegung.saetze.push_back(std::move(satz));
    }
    return zerlegung;
}

// The problems found so far, each with the file's name and where it is.
class Befund {
public:
    // Keeps a reference to the list and a view of the file's name; both have to outlive this
    // object.
    Befund(std::vector<Fragebogenproblem>& probleme, std::string_view datei) : probleme_(probleme), datei_(datei) {}

    // Row 0 makes these sort before the problems of rows. The text follows the file's name
    // directly, so it has to bring its own leading blank.
    void datei(std::string_view text) { probleme_.push_back({0, std::string(datei_) + std::string(text)}); }

    void zeile(std::size_t zeile, std::string_view text) { melden(zeile, "", text); }

    // Gives lines such as: klasse.csv, Zeile 3, Spalte „Wahl 1“: „Ana“ wählt sich selbst.
    void zelle(std::size_t zeile, const Spalte& spalte, std::string_view text)
    {
        melden(zeile, ", Spalte „" + spalte.kopf + "“", text);
    }

    bool leer() const { return probleme_.empty(); }

private:
    void melden(std::size_t zeile, const std::string& spalte, std::string_view text)
    {
        probleme_.push_back(
            {zeile, std::string(datei_) + ", Zeile " + std::to_string(zeile) + spalte + ": " + std::string(text)});
    }

    std::vector<Fragebogenproblem>& probleme_;
    std::string_view datei_;
};

std::string Zitiert(std::string_view name) { return "„" + std::string(name) + "“"; }

// True for a row of nothing but blanks and separators, such as ";;", which spreadsheets leave
// behind a table.
bool Leer(const Datensatz& satz)
{
    return std::all_of(satz.felder.begin(), satz.felder.end(),
                       [](const std::string& feld) { return NameGestutzt(feld).empty(); });
}

// Gives one Spalte per header field, in the same order, so that a column's index is also the index
// of its field in every row. "Name" has to match as a whole, the other two as a beginning: "Wahl
// 1" and "Wahl 2" are both choice columns. All faults of the header are noted, not just the first.
std::vector<Spalte> SpaltenDerKopfzeile(const Datensatz& kopfzeile, Befund& befund)
{
    std::vector<Spalte> spalten;
    std::vector<std::size_t> namensspalten;
    bool wahl = false;
    for (const std::string& feld : kopfzeile.felder) {
        Spalte spalte{Spaltenart::Uebergangen, std::string(NameGestutzt(feld))};
        const std::u32string schluessel = Namensschluessel(spalte.kopf);
        if (schluessel == U"name")
            spalte.art = Spaltenart::Name;
        else if (schluessel.starts_with(U"wahl"))
            spalte.art = Spaltenart::Wahl;
        else if (schluessel.starts_with(U"ablehnung"))
            spalte.art = Spaltenart::Ablehnung;
        // Counted from 1, since the positions are shown to the user.
        if (spalte.art == Spaltenart::Name)
            namensspalten.push_back(spalten.size() + 1);
        wahl = wahl || spalte.art == Spaltenart::Wahl;
        spalten.push_back(std::move(spalte));
    }
    if (namensspalten.empty())
        befund.zeile(1, "die Kopfzeile hat keine Spalte „Name“");
    if (namensspalten.size() > 1)
        befund.zeile(1, "die Kopfzeile hat mehr als eine Spalte „Name“ (die " + std::to_string(namensspalten[0]) +
                            ". und die " + std::to_string(namensspalten[1]) + ".)");
    if (!wahl)
        befund.zeile(1, "die Kopfzeile hat keine Spalte, deren Überschrift mit „Wahl“ beginnt");
    return spalten;
}

// A row may be shorter than the header; the fields it lacks read as empty. The view points into
// satz.
std::string_view Feld(const Datensatz& satz, std::size_t spalte)
{
    return spalte < satz.felder.size() ? std::string_view(satz.felder[spalte]) : std::string_view();
}

// The persons of the rows, in order; every row that is not blank is one.
struct Klasse {
    // Points into the parsed records, which must neither move nor go while the class is in use.
    // The three vectors run in parallel: index p is the same person in each.
    std::vector<const Datensatz*> zeilen;
    std::vector<std::string> namen;
    std::vector<std::u32string> schluessel;
    // For a key that occurs twice this keeps the first row.
    std::map<std::u32string, std::size_t> nummer;  // by key
};

// A row with a faulty name is still entered, so that person numbers match the rows, other rows can
// refer to it and one pass finds all the problems.
Klasse KlasseLesen(const std::vector<Datensatz>& saetze, const std::vector<Spalte>& spalten, Befund& befund)
{
    // The search succeeds because the caller stops when the header has no "Name" column; without
    // that the index would lie past the end of spalten.
    const auto namensspalte = static_cast<std::size_t>(
        std::find_if(spalten.begin(), spalten.end(), [](const Spalte& s) { return s.art == Spaltenart::Name; }) -
        spalten.begin());
    Klasse klasse;
    for (auto satz = saetze.begin() + 1; satz != saetze.end(); ++satz) {
        if (Leer(*satz))
            continue;
        // Extra fields matter only when one of them holds something: under a header of three
        // columns "Ana;Ben;;" passes with its four fields, "Ana;Ben;;Cem" does not.
        if (satz->felder.size() > spalten.size() &&
            !std::all_of(satz->felder.begin() + static_cast<std::ptrdiff_t>(spalten.size()), satz->felder.end(),
                         [](const std::string& feld) { return NameGestutzt(feld).empty(); }))
            befund.zeile(satz->zeile, "die Zeile hat " + std::to_string(satz->felder.size()) +
                                          " Felder, die Kopfzeile nur " + std::to_string(spalten.size()));
        const std::string_view name = NameGestutzt(Feld(*satz, namensspalte));
        const std::string fehler = name.empty() ? "der Name fehlt" : NamensfehlerVon(name);
        if (!fehler.empty())
            befund.zelle(satz->zeile, spalten[namensspalte], fehler);
        std::u32string schluessel = Namensschluessel(name);
        // The number is the index this row gets from the push_back below, so the entry has to be
        // made before it.
        const auto [eintrag, neu] = klasse.nummer.emplace(schluessel, klasse.zeilen.size());
        // Rows without a name share the empty key. They have been reported as nameless already and
        // are not reported as duplicates too.
        if (!neu && !name.empty())
            befund.zelle(satz->zeile, spalten[namensspalte],
                         Zitiert(name) + " steht schon in Zeile " + std::to_string(klasse.zeilen[eintrag->second]->zeile) +
                             "; zwei Personen der Klasse brauchen verschiedene Namen");
        klasse.zeilen.push_back(&*satz);
        klasse.schluessel.push_back(std::move(schluessel));
        klasse.namen.emplace_back(name);
    }
    return klasse;
}

// The edit distance of a and b, counted only up to grenze + 1.
std::size_t Abstand(const std::u32string& a, const std::u32string& b, std::size_t grenze)
{
    // The difference in length is a lower bound of the distance, so such pairs need no table.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > grenze)
        return grenze + 1;
    // Two rows of the usual table are enough: vorige[j] is the distance between the first i - 1
    // characters of a and the first j of b, zeile[j] the same for i characters.
    std::vector<std::size_t> vorige(b.size() + 1);
    std::vector<std::size_t> zeile(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        vorige[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        zeile[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
            zeile[j] = std::min({vorige[j] + 1, zeile[j - 1] + 1, vorige[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // The smallest value of a row never falls in later rows, so once it exceeds the limit the
        // result must too.
        if (*std::min_element(zeile.begin(), zeile.end()) > grenze)
            return grenze + 1;
        std::swap(vorige, zeile);
    }
    // The last swap has put the finished row into vorige; with an empty a it is still the starting
    // row, which gives b.size().
    return vorige[b.size()];
}

// The person of the class whose name is closest to a name that is none, when
// one is close: up to a third of its characters wrong, at most three.
std::optional<std::size_t> Naechster(const std::u32string& schluessel, const Klasse& klasse)
{
    // Five characters allow 5 / 3 = 1 error, nine or more allow 3; two characters would allow none
    // and are raised to 1.
    const std::size_t grenze = std::clamp<std::size_t>(schluessel.size() / 3, 1, 3);
    std::optional<std::size_t> bester;
    // Starting one above the limit rules out names that are too far off, and the strict comparison
    // lets the earlier person win a tie.
    std::size_t besterAbstand = grenze + 1;
    for (std::size_t q = 0; q < klasse.schluessel.size(); ++q) {
        const std::size_t abstand = Abstand(schluessel, klasse.schluessel[q], grenze);
        if (abstand < besterAbstand) {
            bester = q;
            besterAbstand = abstand;
        }
    }
    return bester;
}

// The names of a cell, in their order: split at line breaks and at ";" and
// "," unless that is the file's separator.
std::vector<std::string_view> Teile(std::string_view zelle, char trenner)
{
    std::vector<std::string_view> teile;
    // The file's own separator can reach a cell only through quotes, and there it belongs to the
    // name: in a ";" file the quoted cell "Ana;Ben" is one name, while "Ana,Ben" is two.
    const std::string innere = trenner == ';' ? ",\r\n" : trenner == ',' ? ";\r\n" : ";,\r\n";
    for (std::size_t anfang = 0;;) {
        const std::size_t ende = zelle.find_first_of(innere, anfang);
        // Without a further separator ende is npos and substr cuts the excessive length to the
        // rest of the cell. Empty parts, as between CR and LF or in ",,", are dropped.
        if (const std::string_view teil = NameGestutzt(zelle.substr(anfang, ende - anfang)); !teil.empty())
            teile.push_back(teil);
        if (ende == std::string_view::npos)
            return teile;
        anfang = ende + 1;
    }
}

// What one row gives: the persons it chooses, in rank order, and those it rejects.
struct Antwort {
    // The position in the list is the rank, the first choice at 0; the values are person numbers.
    std::vector<std::size_t> wahlen;
    std::vector<std::size_t> ablehnungen;
};

// The person a name in a cell of row p stands for; none, with the problem
// noted, when it stands for nobody of the class.
std::optional<std::size_t> Person(std::string_view name, std::size_t p, const Spalte& spalte, const Klasse& klasse,
                                  Befund& befund)
{
    const std::size_t zeile = klasse.zeilen[p]->zeile;
    // Comes before the lookup, so that malformed text is reported as such and not as an unknown
    // name.
    if (const std::string fehler = NamensfehlerVon(name); !fehler.empty()) {
        befund.zelle(zeile, spalte, fehler);
        return std::nullopt;
    }
    const std::u32string schluessel = Namensschluessel(name);
    const auto eintrag = klasse.nummer.find(schluessel);
    // An empty key matches nobody, although nameless rows are stored under it. A cell of no-break
    // spaces alone has one: NameGestutzt leaves them, Namensschluessel drops them.
    if (eintrag == klasse.nummer.end() || klasse.schluessel[eintrag->second].empty()) {
        std::string text = Zitiert(name) + " ist nicht in der Klasse";
        if (const std::optional<std::size_t> q = Naechster(schluessel, klasse))
            text += "; meinten Sie " + Zitiert(klasse.namen[*q]) + "?";
        befund.zelle(zeile, spalte, text);
        return std::nullopt;
    }
    // Refusing the row's own person keeps the diagonal of the matrix at 0.
    if (eintrag->second == p) {
        const bool wahl = spalte.art == Spaltenart::Wahl;
        befund.zelle(zeile, spalte, Zitiert(name) + (wahl ? " wählt sich selbst" : " lehnt sich selbst ab"));
        return std::nullopt;
    }
    return eintrag->second;
}

// The answer of row p: each name of its choice and rejection cells, left to
// right. A name twice in the row, or chosen and rejected, is a problem. The
// row's names, every one, go into gelesen.
Antwort AntwortLesen(std::size_t p, const std::vector<Spalte>& spalten, const Klasse& klasse, char trenner,
                     Befund& befund, Fragebogenzeile& gelesen)
{
    Antwort antwort;
    gelesen.zeile = klasse.zeilen[p]->zeile;
    // The pointers go into spalten, which does not change during the reading.
    std::map<std::size_t, const Spalte*> gesehen;  // where each person was named first
    for (std::size_t s = 0; s < spalten.size(); ++s) {
        const Spalte& spalte = spalten[s];
        if (spalte.art != Spaltenart::Wahl && spalte.art != Spaltenart::Ablehnung)
            continue;
        for (const std::string_view name : Teile(Feld(*klasse.zeilen[p], s), trenner)) {
            // The name is recorded before any check can skip it, so the table of answers also
            // shows unknown and repeated names.
            const std::optional<std::size_t> q = Person(name, p, spalte, klasse, befund);
            (spalte.art == Spaltenart::Wahl ? gelesen.wahlen : gelesen.ablehnungen)
                .emplace_back(q ? std::string_view(klasse.namen[*q]) : name);
            if (!q)
                continue;
            const auto [erste, neu] = gesehen.emplace(*q, &spalte);
            // A repeated name is reported but not added, so it takes up no rank. With Ben under
            // "Wahl 1" and again under "Ablehnung" the message says he is in the column „Wahl 1“
            // already chosen.
            if (!neu) {
                const bool gleich = erste->second->art == spalte.art;
                const std::string vorher = erste->second->art == Spaltenart::Wahl ? "gewählt" : "abgelehnt";
                befund.zelle(klasse.zeilen[p]->zeile, spalte,
                             Zitiert(name) + (gleich ? " steht schon in der Spalte " : " ist in der Spalte ") +
                                 Zitiert(erste->second->kopf) + (gleich ? "" : " schon " + vorher));
                continue;
            }
            (spalte.art == Spaltenart::Wahl ? antwort.wahlen : antwort.ablehnungen).push_back(*q);
        }
    }
    return antwort;
}

std::vector<std::vector<std::int32_t>> Matrix(const std::vector<Antwort>& antworten, Wahlgewichte gewichte)
{
    // k is taken over all rows, so a first choice weighs the same in each. If the longest row has
    // three choices, a row with two gives them 3 and 2, not 2 and 1.
    std::size_t k = 0;
    for (const Antwort& antwort : antworten)
        k = std::max(k, antwort.wahlen.size());
    const std::size_t n = antworten.size();
    std::vector<std::vector<std::int32_t>> matrix(n, std::vector<std::int32_t>(n, 0));
    for (std::size_t p = 0; p < n; ++p) {
        for (std::size_t rang = 0; rang < antworten[p].wahlen.size(); ++rang)
            matrix[p][antworten[p].wahlen[rang]] =
                gewichte == Wahlgewichte::Rang ? static_cast<std::int32_t>(k - rang) : 1;
        // Cannot overwrite a choice, because AntwortLesen puts a person into only one of the two
        // lists.
        for (const std::size_t q : antworten[p].ablehnungen)
            matrix[p][q] = -1;
    }
    return matrix;
}

}  // namespace

std::u32string Namensschluessel(std::string_view name)
{
    // Runs of blanks, tabs and no-break spaces count as one blank; those around go.
    std::u32string zeichen;
    for (const char32_t z : Utf8Dekodiert(name)) {
        const bool leer = z == U' ' || z == U'\t' || z == 0xA0 || z == 0xFEFF;
        // A blank is added only after a character that is none, so none leads and at most one
        // trails, which is removed below. U+FEFF counts as a blank even inside a word.
        if (!leer)
            zeichen += z;
        else if (!zeichen.empty() && zeichen.back() != U' ')
            zeichen += U' ';
    }
    if (!zeichen.empty() && zeichen.back() == U' ')
        zeichen.pop_back();
    return OhneGrossKlein(zeichen);
}

std::string Problemtext(const Fragebogenproblem& problem)
{
    // "?" lies above "." and would get a full stop from DisplayText. A message ending in ")" gets
    // none, since that character lies below it.
    return problem.meldung.ends_with('?') ? problem.meldung : DisplayText(problem.meldung);
}

Fragebogen FragebogenAusText(std::string_view bytes, std::string_view datei, Wahlgewichte gewichte)
{
    Fragebogen fragebogen;
    Befund befund(fragebogen.probleme, datei);
    // Has to come before the decoding, which expects UTF-8 or Windows-1252.
    if (IstUtf16(bytes)) {
        befund.datei(" ist als UTF-16 gespeichert; bitte als UTF-8 speichern");
        return fragebogen;
    }
    const std::string text = TextAlsUtf8(bytes);
    const char trenner = Trennzeichen(text);
    const Zerlegung zerlegung = CsvZerlegen(text, trenner);
    if (zerlegung.offen != 0) {
        befund.zeile(zerlegung.offen, "ein Anführungszeichen wird nicht geschlossen");
        return fragebogen;
    }
    if (zerlegung.saetze.empty() || Leer(zerlegung.saetze.front())) {
        befund.datei(" hat keine Kopfzeile");
        return fragebogen;
    }
    // The skipped headers are listed before the check for problems, so the caller gets them even
    // when the header is at fault.
    const std::vector<Spalte> spalten = SpaltenDerKopfzeile(zerlegung.saetze.front(), befund);
    for (const Spalte& spalte : spalten)
        if (spalte.art == Spaltenart::Uebergangen)
            fragebogen.uebergangen.push_back(spalte.kopf);
    // Without a unique name column and a choice column the rows cannot be interpreted.
    if (!befund.leer())
        return fragebogen;
    const Klasse klasse = KlasseLesen(zerlegung.saetze, spalten, befund);
    std::vector<Antwort> antworten;
    // Sized up front, since each call below fills its element by reference.
    fragebogen.zeilen.resize(klasse.zeilen.size());
    for (std::size_t p = 0; p < klasse.zeilen.size(); ++p)
        antworten.push_back(AntwortLesen(p, spalten, klasse, trenner, befund, fragebogen.zeilen[p]));
    // KlasseLesen reports for all rows before the first cell is read. Sorting by row brings the
    // two together, and a stable sort keeps the order of finding within a row.
    std::stable_sort(fragebogen.probleme.begin(), fragebogen.probleme.end(),
                     [](const Fragebogenproblem& a, const Fragebogenproblem& b) { return a.zeile < b.zeile; });
    // Filled in even when there are problems; the caller has to look at probleme before using
    // names or matrix.
    fragebogen.namen = klasse.namen;
    fragebogen.matrix = Matrix(antworten, gewichte);
    return fragebogen;
}

Fragebogen FragebogenLesen(const std::string& datei, Wahlgewichte gewichte)
{
    // As the file is required here, one that does not exist fails the run, and value_or merely
    // unwraps the result.
    return FragebogenAusText(EingabedateiLesen(datei, true).value_or(""), datei, gewichte);
}

// Two persons, the first choosing the second and the second rejecting the first, give "0 1", CR
// LF, "-1 0".
std::string MatrixAlsText(const Fragebogen& fragebogen)
{
    std::string text;
    for (std::size_t p = 0; p < fragebogen.matrix.size(); ++p) {
        if (p > 0)
            text += "\r\n";
        for (std::size_t q = 0; q < fragebogen.matrix[p].size(); ++q) {
            if (q > 0)
                text += ' ';
            text += std::to_string(fragebogen.matrix[p][q]);
        }
    }
    return text;
}

// Unlike the matrix text, the last line is ended as well.
std::string NamenAlsText(const Fragebogen& fragebogen)
{
    std::string text;
    for (const std::string& name : fragebogen.namen)
        text += name + "\r\n";
    return text;
}
