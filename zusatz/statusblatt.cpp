/*
 * Fills one worksheet with a row per person, taken from a finished Laufergebnis.
 * StatusblattSchreiben sets the column widths, writes title and header, calls statuszeile for each
 * person and ends with the explanations and the print setup. The heading list, the order of values
 * in statuszeile and the column offsets 9 and 13 describe the same fifteen columns and must change
 * together. An empty e.status.ohnestatus means that the group has a status; otherwise its text is
 * printed below the table.
 */
#include "zusatz/statusblatt.h"

#include <array>
#include <cctype>

namespace {

// The columns of "Status" after the persons' number and name.
constexpr std::array<std::string_view, 15> kStatusspalten = {
    "gewählt", "abgelehnt", "gegenseitig", "Wahlen", "Ablehnungen", "zLM", "zLL", "SP", "SI",
    "Status Coie/Dodge", "p LM", "p LL", "p LM+LL", "Status Newcomb/Bukowski", "Untergruppe"};

// Each entry becomes one row below the table, in this order; adjacent literals join up to the
// comma. The texts quote the headings of kStatusspalten, so a renamed column has to be renamed
// here too.
constexpr std::array<std::string_view, 6> kStatuserklaerung = {
    "gewählt, abgelehnt: von wie vielen anderen die Person gewählt bzw. abgelehnt wird; gegenseitig: wie viele "
    "davon sie selbst auch wählt; Wahlen, Ablehnungen: wie viele sie selbst vergibt. Jede Nennung zählt einmal, "
    "gleich welcher Wert in der Matrix steht; Nennungen seiner selbst zählen nicht.",
    "zLM, zLL: gewählt und abgelehnt, standardisiert in der Gruppe (Mittelwert 0, Standardabweichung 1, "
    "berechnet mit n − 1 wie in R und SPSS). SP = zLM − zLL (soziale Präferenz) und SI = zLM + zLL (sozialer "
    "Einfluss), jeweils noch einmal standardisiert.",
    "Status Coie/Dodge (nach Coie, Dodge und Coppotelli): beliebt bei SP > 1, zLM > 0 und zLL < 0; abgelehnt "
    "bei SP < −1, zLM < 0 und zLL > 0; unbeachtet bei SI < −1, zLM < 0 und zLL < 0; kontrovers bei SI > 1, "
    "zLM > 0 und zLL > 0; durchschnittlich bei −0,5 < SP < 0,5; sonst nicht eingeordnet. Geprüft in dieser "
    "Reihenfolge.",
    "p LM, p LL: die Wahrscheinlichkeit, mindestens so oft gewählt bzw. abgelehnt zu werden, wenn jede andere "
    "Person ihre Wahlen und Ablehnungen zufällig verteilte; p LM+LL: die Wahrscheinlichkeit, höchstens so oft "
    "überhaupt genannt zu werden. Exakt berechnet aus den Nennungen, die jede Person vergeben hat.",
    "Status Newcomb/Bukowski (mit α = 0,05): beliebt bei p LM ≤ 0,05 und seltener abgelehnt als erwartet; "
    "abgelehnt bei p LL ≤ 0,05 und seltener gewählt als erwartet; kontrovers, wenn eines davon ≤ 0,05 ist und "
    "das andere über dem Erwarteten liegt; unbeachtet bei p LM+LL ≤ 0,05; sonst durchschnittlich.",
    "Untergruppe: wie auf dem Blatt „Untergruppen“; leer für keine. Eine Statusgruppe ist ein Hinweis für das "
    "Gespräch, keine Diagnose.",
};

// One person's row: counts, then the values and groups when the group has a status.
void statuszeile(Blatt& blatt, const Formate& f, const Laufergebnis& e, const Personenspalten& s,
                 lxw_row_t zeile, std::int32_t p)
{
    // Needs an entry in personen for each p below e.n; the index is not checked here.
    const Personenstatus& st = e.status.personen[static_cast<std::size_t>(p)];
    blatt.zahl(zeile, 0, p + 1, f.ganz);
    if (s.namen)
        blatt.text(zeile, s.name, namevon(e, p), f.name);
    // From here c runs on through the columns, so the order of the writes decides which heading a
    // value lands under.
    lxw_col_t c = s.erste;
    for (const std::int32_t anzahl : {st.gewaehlt, st.abgelehnt, st.gegenseitig, st.wahlen, st.ablehnungen})
        blatt.zahl(zeile, c++, anzahl, f.ganz);
    if (e.status.ohnestatus.empty()) {
        for (const double wert : {st.zlm, st.zll, st.sp, st.si})
            blatt.zahl(zeile, c++, wert, f.vierstellig);
        blatt.text(zeile, c++, Statusname(st.coiedodge), f.name);
        for (const double wert : {st.plm, st.pll, st.plmll})
            blatt.zahl(zeile, c++, wert, f.vierstellig);
        blatt.text(zeile, c++, Statusname(st.newcombbukowski), f.name);
    } else {
        // Skips the four z values, three p values and two groups left blank, so that c still
        // reaches "Untergruppe" at s.erste + 14: 5 counts + 9.
        c += 9;
    }
    // 0 stands for no subgroup and leaves the cell empty instead of printing a zero.
    if (untergruppevon(e, p) != 0)
        blatt.zahl(zeile, c, untergruppevon(e, p), f.ganz);
}

// Each person's counts and status groups, the header frozen, and below the
// table what the columns and the groups mean.
}  // namespace

void StatusblattSchreiben(Mappe& mappe, const Formate& f, const Laufergebnis& e)
{
    Blatt blatt(mappe, "Status");
    const Personenspalten s = personenspalten(e, false);
    std::vector<double> breiten(s.erste + kStatusspalten.size());
    breiten[0] = textbreite("Person", true);
    if (s.namen)
        breiten[s.name] = namensbreite(e);
    // Offsets 9 and 13 hold the status groups as words, so the longest group name sets their
    // width. The others follow their heading, kept between 8 and 14: a heading of width 20 gets
    // 14, one of width 5 gets 8.
    for (std::size_t c = 0; c < kStatusspalten.size(); ++c)
        breiten[s.erste + c] = c == 9 || c == 13 ? textbreite("nicht eingeordnet") + 2.0
                                                 : std::max(8.0, std::min(textbreite(kStatusspalten[c], true), 14.0));
    for (lxw_col_t c = 0; c < breiten.size(); ++c)
        blatt.breite(c, c, breiten[c]);
    blatt.text(0, 0, "Soziometrischer Status", f.ueberschrift);
    blatt.hoehe(0, 20.0);
    blatt.hoehe(2, 2.0 * kZeilenhoehe);
    blatt.text(2, 0, "Person", f.kopf);
    if (s.namen)
        blatt.text(2, s.name, "Name", f.kopflinks);
    for (std::size_t c = 0; c < kStatusspalten.size(); ++c)
        blatt.text(2, s.erste + static_cast<lxw_col_t>(c), kStatusspalten[c],
                   c == 9 || c == 13 ? f.kopflinks : f.kopf);
    // Rows count from 0, so row 2 is the header, repeated on each printed page.
    pruefen(worksheet_repeat_rows(blatt.zeiger(), 2, 2));
    // Freezes rows 0 to 2 and the columns before s.erste, so number and name stay in view while
    // scrolling.
    worksheet_freeze_panes(blatt.zeiger(), 3, s.erste);
    lxw_row_t zeile = 3;
    for (std::int32_t p = 0; p < e.n; ++p)
        statuszeile(blatt, f, e, s, zeile++, p);
    // Leaves one row blank: with 25 persons in rows 3 to 27, the texts start in row 29.
    ++zeile;
    if (!e.status.ohnestatus.empty()) {
        // The line as a sentence; each begins with an ASCII letter.
        std::string satz = e.status.ohnestatus + ".";
        // The cast matters because toupper is undefined for a negative char; satz has at least its
        // full stop here.
        satz[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(satz[0])));
        blatt.text(zeile++, 0, satz, f.titel);
    }
    for (const std::string_view satz : kStatuserklaerung)
        umbrochen(blatt, zeile++, breiten, satz, f.umbruch);
    drucken(blatt, true, 0.0);
}
