#include "zusatz/arbeitsmappe.h"

#include "basis/erweitert.h"
#include "basis/gleitkomma.h"
#include "run/berichtszellen.h"
#include "run/indirekt.h"
#include "sozroutinen/untergruppen.h"
#include "textio/zahlformat.h"
#include "zusatz/mappenblatt.h"
#include "zusatz/pngbild.h"
#include "zusatz/statusblatt.h"

#include <algorithm>
#include <vector>

namespace {

std::string gruppentext(const std::vector<std::int32_t>& menge)
{
    std::string text = "{";
    for (std::size_t i = 0; i < menge.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(menge[i]);
    }
    text += '}';
    return text;
}

// The columns of "Bericht": the persons' columns, then the sixteen position columns.
std::vector<double> berichtsbreiten(const Laufergebnis& e, const Personenspalten& s)
{
    std::vector<double> breiten(s.erste + 16u, 0.0);
    breiten[0] = std::max(textbreite("Person", true), textbreite(std::to_string(e.n)));
    if (s.namen)
        breiten[s.name] = namensbreite(e);
    if (s.untergruppen)
        breiten[s.untergruppe] = textbreite("Untergruppe", true);
    for (std::size_t c = 0; c < 16; ++c) {
        double breite = textbreite(kPositionsspalten[c].titel, true);
        for (std::int32_t p = 0; p < e.n; ++p)
            breite = std::max(breite, textbreite(Festgedruckt(e.positionszahlen[c][p], kPositionsspalten[c].form)));
        breiten[s.erste + c] = breite;
    }
    return breiten;
}

// Section 1 as label and value side by side, all values in one column; the row after it.
lxw_row_t abschnitt1(Blatt& blatt, const Formate& f, const Laufergebnis& e, const std::vector<double>& breiten)
{
    blatt.text(0, 0, "Bericht der Netzwerkanalyse: " + std::to_string(e.n) + " Personen", f.ueberschrift);
    blatt.hoehe(0, 20.0);
    blatt.text(2, 0, "Maße des ganzen Netzes", f.titel);
    double laengste = 0.0;
    for (const Netzmass& mass : kNetzmasse)
        laengste = std::max(laengste, textbreite(mass.titel));
    const lxw_col_t wert = spanne(breiten, 0, laengste) + 1u;
    const std::array<double, 6> werte = {e.symmetrie,  e.verknuepftheit, e.reflexivitaet, e.vernetzt ? 1.0 : 0.0,
                                         e.cliquenmass, e.indasym ? 1.0 : 0.0};
    lxw_row_t zeile = 3;
    for (std::size_t i = 0; i < kNetzmasse.size(); ++i, ++zeile) {
        blatt.ueber(zeile, 0, wert - 1u, kNetzmasse[i].titel);
        if (kNetzmasse[i].kennzeichen)
            blatt.zahl(zeile, wert, werte[i], f.ganz);
        else
            blatt.fest(zeile, wert, werte[i], kNetzmasse[i].form, f);
    }
    return zeile + 1u;
}

// The groups, one a row, each row as wide as the table.
lxw_row_t cliquen(Blatt& blatt, const Formate& f, const Laufergebnis& e, const std::vector<double>& breiten,
                  lxw_row_t zeile)
{
    if (e.vernetzt)
        return zeile;
    blatt.text(zeile++, 0, kCliquentitel, f.titel);
    for (const std::vector<std::int32_t>& gruppe : e.cliquen)
        umbrochen(blatt, zeile++, breiten, gruppentext(gruppe), f.umbruch);
    return zeile + 1u;
}

// The position table; its header row is printed on every page.
lxw_row_t positionen(Blatt& blatt, const Formate& f, const Laufergebnis& e, const Personenspalten& s,
                     lxw_row_t zeile)
{
    blatt.text(zeile++, 0, kPositionstitel, f.titel);
    blatt.text(zeile, 0, "Person", f.kopf);
    if (s.namen)
        blatt.text(zeile, s.name, "Name", f.kopflinks);
    if (s.untergruppen)
        blatt.text(zeile, s.untergruppe, "Untergruppe", f.kopf);
    for (lxw_col_t c = 0; c < 16; ++c)
        blatt.text(zeile, s.erste + c, kPositionsspalten[c].titel, f.kopf);
    pruefen(worksheet_repeat_rows(blatt.zeiger(), zeile, zeile));
    ++zeile;
    for (std::int32_t p = 0; p < e.n; ++p, ++zeile) {
        blatt.zahl(zeile, 0, p + 1, f.ganz);
        if (s.namen)
            blatt.text(zeile, s.name, namevon(e, p), f.name);
        if (s.untergruppen && untergruppevon(e, p) != 0)
            blatt.zahl(zeile, s.untergruppe, untergruppevon(e, p), f.ganz);
        for (lxw_col_t c = 0; c < 16; ++c)
            blatt.fest(zeile, s.erste + c, e.positionszahlen[c][p], kPositionsspalten[c].form, f);
    }
    return zeile + 1u;
}

// The notes: the text before a value over the first columns, the value in a
// cell of its own as wide as the real notation, the text after it beside it.
lxw_row_t anmerkungen(Blatt& blatt, const Formate& f, const Laufergebnis& e, const std::vector<double>& breiten,
                      lxw_row_t zeile)
{
    double laengste = 0.0;
    for (const Anmerkung& a : {kEigenwerte[0], kEigenwerte[1], kPotenzen, kGewicht})
        laengste = std::max(laengste, textbreite(a.vor));
    const lxw_col_t wert = spanne(breiten, 0, laengste) + 1u;
    const lxw_col_t wertbis = spanne(breiten, wert, textbreite(reellgedruckt(-1.0)));
    const auto notiz = [&](const Anmerkung& a, double zahl, lxw_format* format) {
        blatt.ueber(zeile, 0, wert - 1u, a.vor);
        blatt.ueber(zeile, wert, wertbis, "", format);
        blatt.zahl(zeile, wert, zahl, format);
        if (!a.nach.empty())
            blatt.text(zeile, wertbis + 1u, a.nach);
        ++zeile;
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const bool reell = (i == 0 ? e.eigencode : e.eigencodezu) == 0;
        if (reell)
            notiz(kEigenwerte[i], i == 0 ? e.maxeigenwert : e.maxeigenwertzu, f.exponent15);
        else
            blatt.text(zeile++, 0, kKeineEigenwerte);
    }
    notiz(kPotenzen, e.potenzen, f.ganz);
    notiz(kGewicht, e.gewicht, e.gewicht != 1.0 ? f.exponent15 : f.ganz);
    if (e.gewicht == 1.0)
        blatt.text(zeile++, 0, kGewichtEinsFolge);
    return zeile;
}

void bericht(Mappe& mappe, const Formate& f, const Laufergebnis& e)
{
    Blatt blatt(mappe, "Bericht");
    const Personenspalten s = personenspalten(e, true);
    const std::vector<double> breiten = berichtsbreiten(e, s);
    for (lxw_col_t c = 0; c < breiten.size(); ++c)
        blatt.breite(c, c, breiten[c]);
    lxw_row_t zeile = abschnitt1(blatt, f, e, breiten);
    zeile = cliquen(blatt, f, e, breiten, zeile);
    zeile = positionen(blatt, f, e, s, zeile);
    anmerkungen(blatt, f, e, breiten, zeile);
    // Scrolled across, the persons stay in view.
    worksheet_freeze_panes(blatt.zeiger(), 0, s.erste);
    drucken(blatt, true, 0.0);
}

std::string zellname(lxw_row_t zeile, lxw_col_t spalte)
{
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, zeile, spalte);
    return name;
}

// A colour scale from -1 to 1 over the given ranges.
void farbskala(Blatt& blatt, lxw_row_t zeile, lxw_col_t von, lxw_col_t bis, std::string& bereiche)
{
    lxw_conditional_format skala{};
    skala.type = LXW_CONDITIONAL_3_COLOR_SCALE;
    skala.min_rule_type = LXW_CONDITIONAL_RULE_TYPE_NUMBER;
    skala.min_value = -1.0;
    skala.min_color = 0xF8696B;
    skala.mid_rule_type = LXW_CONDITIONAL_RULE_TYPE_NUMBER;
    skala.mid_value = 0.0;
    skala.mid_color = 0xFFFFFF;
    skala.max_rule_type = LXW_CONDITIONAL_RULE_TYPE_NUMBER;
    skala.max_value = 1.0;
    skala.max_color = 0x5A8AC6;
    skala.multi_range = bereiche.data();
    pruefen(worksheet_conditional_format_range(blatt.zeiger(), zeile, von, zeile, bis, &skala));
}

// One correlation table from its title on, starting a printed page; the colour
// scale covers the defined cells only, so that an undefined one shows just its own mark.
template <typename Wert, typename Definiert>
lxw_row_t korrelationstabelle(Blatt& blatt, const Formate& f, lxw_row_t zeile, std::size_t tabelle, Wert wert,
                              Definiert definiert)
{
    blatt.text(zeile++, 0, kKorrelationstitel[tabelle], f.titel);
    if (tabelle == 0) {
        blatt.text(zeile++, 0, kKorrelationslegende);
        blatt.fest(zeile, 0, kUndefiniert, kKoeffizientform, f, f.undefiniert);
        blatt.text(zeile++, 1, "So erscheint ein nicht definierter Koeffizient in allen drei Tabellen.");
    }
    for (lxw_col_t c = 0; c < 16; ++c)
        blatt.text(zeile, c + 1, kPositionsspalten[c].titel, f.kopf);
    ++zeile;
    std::string bereiche;
    lxw_row_t erstezeile = 0;
    lxw_col_t erstevon = 0;
    lxw_col_t erstebis = 0;
    for (std::size_t i = 0; i < 16; ++i, ++zeile) {
        blatt.text(zeile, 0, kPositionsspalten[i].titel, f.titel);
        for (lxw_col_t j = 0; j < 16;) {
            if (!definiert(i, j)) {
                blatt.fest(zeile, j + 1, wert(i, j), kKoeffizientform, f, f.undefiniert);
                ++j;
                continue;
            }
            const lxw_col_t von = j;
            for (; j < 16 && definiert(i, j); ++j)
                blatt.fest(zeile, j + 1, wert(i, j), kKoeffizientform, f);
            if (bereiche.empty()) {
                erstezeile = zeile;
                erstevon = von + 1;
                erstebis = j;
            } else {
                bereiche += ' ';
            }
            bereiche += zellname(zeile, von + 1) + ':' + zellname(zeile, j);
        }
    }
    if (!bereiche.empty())
        farbskala(blatt, erstezeile, erstevon, erstebis, bereiche);
    return zeile + 1;
}

// The three tables, each on a printed page of its own.
void korrelationen(Mappe& mappe, const Formate& f, const Laufergebnis& e)
{
    Blatt blatt(mappe, "Korrelationen");
    double breite = 0.0;
    for (const Positionsspalte& spalte : kPositionsspalten)
        breite = std::max(breite, textbreite(spalte.titel, true));
    blatt.breite(0, 16, breite);
    const auto p = [&](std::size_t i, std::size_t j) { return e.pearson[i * 16 + j]; };
    const auto s = [&](std::size_t i, std::size_t j) { return e.spearman[i * 16 + j]; };
    const auto definiert = [](double wert) { return wert != kUndefiniert; };
    lxw_row_t zeile = korrelationstabelle(blatt, f, 0, 0, p,
                                          [&](std::size_t i, std::size_t j) { return definiert(p(i, j)); });
    // Each later table starts a page: the row of its title, the list closed by 0.
    std::array<lxw_row_t, 3> seiten{zeile, 0, 0};
    zeile = korrelationstabelle(blatt, f, zeile, 1, s,
                                [&](std::size_t i, std::size_t j) { return definiert(s(i, j)); });
    seiten[1] = zeile;
    korrelationstabelle(
        blatt, f, zeile, 2,
        [&](std::size_t i, std::size_t j) {
            // The report's difference, taken in the extended type as out.txt takes it.
            return AlsDouble(static_cast<erweitert>(p(i, j)) - s(i, j));
        },
        [&](std::size_t i, std::size_t j) { return definiert(p(i, j)) && definiert(s(i, j)); });
    pruefen(worksheet_set_h_pagebreaks(blatt.zeiger(), seiten.data()));
    drucken(blatt, true, 0.0);
}

// The members of each subgroup, one a row, after a sentence on what a subgroup is.
void untergruppen(Mappe& mappe, const Formate& f, const Laufergebnis& e)
{
    Blatt blatt(mappe, "Untergruppen");
    const bool namen = !e.namen.empty();
    std::vector<double> breiten = {textbreite("Untergruppe", true),
                                   std::max(textbreite("Person", true), textbreite(std::to_string(e.n)))};
    // The sentence above spans a third column, the names' or an empty one,
    // wide enough for it; the numbers keep their narrow columns.
    breiten.push_back(std::max(namen ? namensbreite(e) : 0.0, 40.0));
    for (lxw_col_t c = 0; c < breiten.size(); ++c)
        blatt.breite(c, c, breiten[c]);
    blatt.text(0, 0, "Untergruppen", f.ueberschrift);
    blatt.hoehe(0, 20.0);
    umbrochen(blatt, 1, breiten,
              "Eine Untergruppe: Personen, die untereinander mehr Wahlen austauschen als mit den übrigen, gefunden "
              "nach Modularität über die positiven Beziehungen in beiden Richtungen. Zu ihr gehört nur, wen "
              "mindestens ein anderes Mitglied wählt; eigene Wahlen allein reichen nicht. Ablehnungen verbinden "
              "niemanden; wer von keinem Mitglied gewählt wird, gehört zu keiner Untergruppe.",
              f.umbruch);
    blatt.text(3, 0, "Untergruppe", f.kopf);
    blatt.text(3, 1, "Person", f.kopf);
    if (namen)
        blatt.text(3, 2, "Name", f.kopflinks);
    pruefen(worksheet_repeat_rows(blatt.zeiger(), 3, 3));
    const std::vector<integervektor> gruppen = untergruppenmitglieder(e.untergruppen);
    lxw_row_t zeile = 4;
    for (std::size_t u = 0; u < gruppen.size(); ++u)
        for (const std::int32_t person : gruppen[u]) {
            blatt.zahl(zeile, 0, static_cast<double>(u + 1), f.ganz);
            blatt.zahl(zeile, 1, person, f.ganz);
            if (namen)
                blatt.text(zeile, 2, namevon(e, person - 1), f.name);
            ++zeile;
        }
    if (gruppen.empty())
        blatt.text(zeile, 0, "Keine Person gehört zu einer Untergruppe.");
    drucken(blatt, false, 0.0);
}

// The head of a listing sheet: person, name, degree, count and row, then the
// persons of the matrix columns; printed on every page, as are the first columns.
lxw_worksheet* listenblatt(Mappe& mappe, const Formate& f, const Laufergebnis& e, std::uint32_t nummer)
{
    Blatt blatt(mappe, nummer == 1 ? "Indirekte Beziehungen" : "Indirekte Beziehungen " + std::to_string(nummer));
    const Personenspalten s = personenspalten(e, false);
    const lxw_col_t erste = s.erste + 3u;
    blatt.hoehe(0, 2.0 * kZeilenhoehe);
    blatt.text(0, 0, "Person", f.kopf);
    if (s.namen)
        blatt.text(0, s.name, "Name", f.kopflinks);
    blatt.text(0, s.erste, "Grad", f.kopf);
    blatt.text(0, s.erste + 1u, "Anzahl Beziehungen", f.kopf);
    blatt.text(0, s.erste + 2u, "Zeile", f.kopf);
    for (std::int32_t q = 0; q < e.n; ++q)
        blatt.zahl(0, erste + static_cast<lxw_col_t>(q), q + 1, f.kopf);
    const double spalte = std::max(3.0, textbreite(std::to_string(e.n)));
    blatt.breite(0, 0, textbreite("Person", true));
    if (s.namen)
        blatt.breite(s.name, s.name, namensbreite(e));
    blatt.breite(s.erste, s.erste, textbreite("Grad", true));
    blatt.breite(s.erste + 1u, s.erste + 1u, textbreite("Beziehungen", true));
    blatt.breite(s.erste + 2u, s.erste + 2u, textbreite("Zeile", true));
    blatt.breite(erste, erste + static_cast<lxw_col_t>(e.n - 1), spalte);
    worksheet_freeze_panes(blatt.zeiger(), 1, erste);
    pruefen(worksheet_repeat_rows(blatt.zeiger(), 0, 0));
    pruefen(worksheet_repeat_columns(blatt.zeiger(), 0, erste - 1u));
    const double gesamt = textbreite("Person", true) + (s.namen ? namensbreite(e) : 0.0) + 25.0 + spalte * e.n;
    drucken(blatt, true, gesamt);
    return blatt.zeiger();
}

// The listing, one row per matrix row, each with its person, degree and row
// person, the count beside the first row of its matrix.
void indirektebeziehungen(Mappe& mappe, const Formate& f, const Laufergebnis& e, std::uint32_t zeilenjeblatt)
{
    const std::int32_t n = e.n;
    const Personenspalten s = personenspalten(e, false);
    const lxw_col_t erste = s.erste + 3u;
    if (n > kMaxSpalten - erste)
        pruefen(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    std::uint32_t blaetter = 0;
    lxw_worksheet* blatt = nullptr;
    lxw_row_t zeile = zeilenjeblatt;
    listendurchlaufen(e.beziehungsmatrix, [&](std::int32_t person, std::int32_t grad,
                                              const std::vector<std::int32_t>& zeilen, std::int32_t anzahl) {
        std::size_t naechste = 0;
        const std::string name(namevon(e, person));
        for (std::int32_t p = 0; p < n; ++p, ++zeile) {
            if (zeile >= zeilenjeblatt) {
                blatt = listenblatt(mappe, f, e, ++blaetter);
                zeile = 1;
            }
            const bool zeiledabei = naechste < zeilen.size() && zeilen[naechste] == p;
            if (zeiledabei)
                ++naechste;
            pruefen(worksheet_write_number(blatt, zeile, 0, person + 1, f.ganz));
            if (s.namen)
                pruefen(worksheet_write_string(blatt, zeile, s.name, name.c_str(), f.name));
            pruefen(worksheet_write_number(blatt, zeile, s.erste, grad, f.ganz));
            if (p == 0)
                pruefen(worksheet_write_number(blatt, zeile, s.erste + 1u, anzahl, f.ganz));
            pruefen(worksheet_write_number(blatt, zeile, s.erste + 2u, p + 1, f.ganz));
            const integervektor& reihe = e.beziehungsmatrix[p];
            // The general format shows 0 and 1 as they are; a cell without a
            // format of its own is the shortest in the file, and these are
            // nearly all of its cells.
            for (std::int32_t q = 0; q < n; ++q)
                pruefen(worksheet_write_number(blatt, zeile, erste + static_cast<lxw_col_t>(q),
                                               zeiledabei && reihe[q] > 0 ? 1 : 0, nullptr));
        }
    });
}

// The input with the persons along both edges: numbers, and names where there are.
void beziehungsmatrixblatt(Mappe& mappe, const Formate& f, const Laufergebnis& e)
{
    const std::int32_t n = e.n;
    const bool namen = !e.namen.empty();
    const lxw_col_t erste = namen ? 2 : 1;
    const lxw_row_t erstezeile = namen ? 2 : 1;
    if (n > kMaxSpalten - erste)
        pruefen(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    Blatt blatt(mappe, "Beziehungsmatrix");
    double spalte = 3.0;
    for (const integervektor& reihe : e.beziehungsmatrix)
        for (const std::int32_t wert : reihe)
            spalte = std::max(spalte, textbreite(std::to_string(wert)));
    spalte = std::max(spalte, textbreite(std::to_string(n), true));
    blatt.breite(0, 0, textbreite("Person", true));
    if (namen)
        blatt.breite(1, 1, namensbreite(e));
    blatt.breite(erste, erste + static_cast<lxw_col_t>(n - 1), spalte);
    blatt.text(0, 0, "Person", f.kopf);
    if (namen)
        blatt.text(0, 1, "Name", f.kopflinks);
    for (std::int32_t q = 0; q < n; ++q)
        blatt.zahl(0, erste + static_cast<lxw_col_t>(q), q + 1, f.kopf);
    if (namen) {
        // Upright, a name keeps its column as narrow as the numbers below it.
        blatt.hoehe(1, std::min(409.0, namensbreite(e) * 6.0));
        for (std::int32_t q = 0; q < n; ++q)
            blatt.text(1, erste + static_cast<lxw_col_t>(q), namevon(e, q), f.senkrecht);
    }
    for (std::int32_t p = 0; p < n; ++p) {
        const lxw_row_t zeile = erstezeile + static_cast<lxw_row_t>(p);
        blatt.zahl(zeile, 0, p + 1, f.kopf);
        if (namen)
            blatt.text(zeile, 1, namevon(e, p), f.kopflinks);
        for (std::int32_t q = 0; q < n; ++q)
            blatt.zahl(zeile, erste + static_cast<lxw_col_t>(q), e.beziehungsmatrix[p][q], f.ganz);
    }
    worksheet_freeze_panes(blatt.zeiger(), erstezeile, erste);
    pruefen(worksheet_repeat_rows(blatt.zeiger(), 0, erstezeile - 1u));
    pruefen(worksheet_repeat_columns(blatt.zeiger(), 0, erste - 1u));
    drucken(blatt, true, (namen ? namensbreite(e) : 0.0) + 8.0 + spalte * n);
}

void nichtquadratisch(Mappe& mappe, const Laufergebnis& e)
{
    Blatt blatt(mappe, "Bericht");
    for (lxw_row_t zeile = 0; zeile < e.nichtquadratisch.size(); ++zeile)
        blatt.text(zeile, 0, e.nichtquadratisch[zeile]);
    drucken(blatt, false, 0.0);
}

// The picture as large as one A4 page allows, upright or across as it is
// shaped. It lies inside column A, made as wide as the picture: a spreadsheet
// places a picture by the cells under it, and a column's width depends on the
// font that the reader has in place of the workbook's own, a row's height not.
void soziogramm(Mappe& mappe, std::string_view png)
{
    Blatt blatt(mappe, "Soziogramm");
    const Bildmass mass = PngMass(png);
    const double zollbreite = mass.breite / mass.dpix;
    const double zollhoehe = mass.hoehe / mass.dpiy;
    const bool quer = zollbreite > zollhoehe;
    // A4 less the default margins, in inches.
    const double seitenbreite = (quer ? 11.69 : 8.27) - 1.4;
    const double seitenhoehe = (quer ? 8.27 : 11.69) - 1.5;
    lxw_image_options optionen{};
    optionen.object_position = LXW_OBJECT_DONT_MOVE_DONT_SIZE;
    optionen.x_scale = 1.0;
    optionen.y_scale = 1.0;
    if (zollbreite > 0.0 && zollhoehe > 0.0) {
        // The same factor both ways keeps the picture's proportions.
        const double faktor = std::min(seitenbreite / zollbreite, seitenhoehe / zollhoehe);
        optionen.x_scale = faktor;
        optionen.y_scale = faktor;
        // The library's column width: 7 pixels a character and 5 for the margins.
        const double pixel = zollbreite * faktor * 96.0;
        blatt.breite(0, 0, std::min(255.0, (pixel - 5.0) / 7.0 + 1.0));
    }
    std::string beschreibung = "Soziogramm";
    optionen.description = beschreibung.data();
    pruefen(worksheet_insert_image_buffer_opt(blatt.zeiger(), 0, 0, reinterpret_cast<const unsigned char*>(png.data()),
                                              png.size(), &optionen));
    drucken(blatt, quer, 0.0);
    worksheet_fit_to_pages(blatt.zeiger(), 1, 1);
}

void eigenschaftensetzen(lxw_workbook* mappe)
{
    lxw_doc_properties eigenschaften{};
    std::string titel = "Bericht der Netzwerkanalyse";
    std::string programm = "Quarvelin";
    std::string kommentar = "Erstellt mit Quarvelin";
    eigenschaften.title = titel.data();
    eigenschaften.author = programm.data();
    eigenschaften.comments = kommentar.data();
    pruefen(workbook_set_properties(mappe, &eigenschaften));
}

}  // namespace

void ArbeitsmappeSchreiben(const std::string& datei, const Laufergebnis& e, std::string_view soziogrammpng,
                           std::uint32_t zeilenjeblatt)
{
    Mappe mappe(datei);
    eigenschaftensetzen(mappe.zeiger());

    const Formate f = formateanlegen(mappe);
    if (e.art == Berichtsart::NichtQuadratisch) {
        nichtquadratisch(mappe, e);
    } else {
        bericht(mappe, f, e);
        StatusblattSchreiben(mappe, f, e);
        if (!e.untergruppen.empty())
            untergruppen(mappe, f, e);
        korrelationen(mappe, f, e);
        indirektebeziehungen(mappe, f, e, zeilenjeblatt);
        beziehungsmatrixblatt(mappe, f, e);
    }
    if (e.art == Berichtsart::Vollstaendig && !soziogrammpng.empty())
        soziogramm(mappe, soziogrammpng);

    mappe.schliessen();
}
