/*
 * Builds the legend that stands below the title in the picture's label, as HTML fragments that
 * beschriftung() puts one by one into table rows. Both group and line parts append through
 * zeile(), which also keeps the greatest line width in characters; seitenmass() derives the font
 * size from that width and the number of lines. Symbols, colours and shapes come from the same
 * constants and functions as the drawn nodes and edges, so the two agree.
 */
#include "zusatz/soziogrammlegende.h"

#include "zusatz/dottext.h"
#include "zusatz/soziogrammzeichen.h"

#include "textio/namen.h"

#include <algorithm>

namespace {

// Bounds only the clique list broken by aufzaehlung(); the other lines bring fixed widths of their
// own, up to 100.
constexpr std::size_t kLegendenzeile = 90;  // characters of a line of the legend

// Persons as short ranges: "1–5, 7, 9".
std::string bereiche(const std::vector<std::int32_t>& personen)
{
    // Sorted in a copy, since runs are found by comparing neighbours. Indices are 0-based and
    // printed from 1: {3, 4, 6, 7, 8} gives "4, 5, 7–9", a run of two being written with a comma.
    std::vector<std::int32_t> p = personen;
    std::sort(p.begin(), p.end());
    std::string text;
    for (std::size_t a = 0; a < p.size();) {
        std::size_t b = a;
        while (b + 1 < p.size() && p[b + 1] == p[b] + 1)
            ++b;
        text += (text.empty() ? "" : ", ") + std::to_string(p[a] + 1) +
                (b > a ? (b == a + 1 ? ", " : "\u2013") + std::to_string(p[b] + 1) : "");
        a = b + 1;
    }
    return text;
}

// html must be finished markup. zeichen is passed separately because tags and entities would
// inflate a count taken from html.
void zeile(Legende& legende, std::string html, std::size_t zeichen)
{
    legende.zeilen.push_back(std::move(html));
    legende.laengste = std::max(legende.laengste, zeichen);
}

// Text items joined by a separator, broken into lines of the legend.
void aufzaehlung(Legende& legende, std::string_view kopf, const std::vector<std::string>& teile)
{
    std::string text(kopf);
    for (std::size_t t = 0; t < teile.size(); ++t) {
        const std::string stueck = (t == 0 ? "" : "; ") + teile[t];
        // An item is never split, and the first stays beside the heading however long it is.
        // Counting precedes HtmlText, so entities do not shorten the lines.
        if (Utf8Zeichenzahl(text) + Utf8Zeichenzahl(stueck) > kLegendenzeile && t > 0) {
            zeile(legende, HtmlText(text + ";"), Utf8Zeichenzahl(text) + 1);
            text = "    " + teile[t];
        } else {
            text += stueck;
        }
    }
    zeile(legende, HtmlText(text), Utf8Zeichenzahl(text));
}

// Nothing is escaped here: callers pass text that is already valid markup, such as the bold arrow.
std::string zeichen(std::string_view farbe, std::string_view zeichen, std::string_view text)
{
    return "<FONT COLOR=\"" + std::string(farbe) + "\">" + std::string(zeichen) + "</FONT> " + std::string(text) +
           "&#160;&#160;&#160;";
}

void linienlegende(Legende& legende, bool selbst)
{
    zeile(legende,
          zeichen(kWahlfarbe, "\u2500\u2500\u25B6", "Wahl") +
              zeichen(kGegenseitigfarbe, "<B>\u25C0\u2501\u2501\u25B6</B>", "gegenseitige Wahl") +
              zeichen(kAblehnungsfarbe, "\u254C\u254C\u2524", "Ablehnung") +
              "<FONT COLOR=\"" + std::string(kAblehnungsfarbe) + "\">\u251C\u2500</FONT><FONT COLOR=\"" +
              std::string(kWahlfarbe) + "\">\u2500\u25B6</FONT> Wahl, mit Ablehnung beantwortet",
          88);
    zeile(legende,
          "\u25CE von niemandem gew\u00E4hlt \u00B7 Fl\u00E4che: so oft gew\u00E4hlt (2.4) \u00B7 Linienbreite: "
          "St\u00E4rke" +
              std::string(selbst ? " \u00B7 Schleife: w\u00E4hlt oder lehnt sich selbst ab" : ""),
          selbst ? 100 : 62);
}

void gruppenlegende(Legende& legende, const Netz& netz, bool zielscheibe)
{
    if (netz.untergruppen > 0) {
        std::string html = "<TABLE BORDER=\"0\" CELLSPACING=\"2\" CELLPADDING=\"1\"><TR><TD>Untergruppen:</TD>";
        // With 20 subgroups, 1 to 14 get a swatch and an ellipsis follows.
        const std::int32_t zeigen = std::min<std::int32_t>(netz.untergruppen, 14);
        for (std::int32_t u = 0; u < zeigen; ++u) {
            const auto k = static_cast<std::size_t>(u);
            html += "<TD BGCOLOR=\"" + std::string(FuellungDerGruppe(k)) + "\"><FONT COLOR=\"" +
                    std::string(kRandfarbe) + "\">" + std::string(FormDerGruppe(k).glyphe) +
                    "</FONT></TD><TD>" + std::to_string(u + 1) + "&#160;</TD>";
        }
        html += std::string(zeigen < netz.untergruppen ? "<TD>\u2026&#160;</TD>" : "") +
                "<TD BORDER=\"1\" BGCOLOR=\"" + std::string(kOhneUntergruppe) + "\">\u25CB</TD><TD>keine</TD></TR></TABLE>";
        // Four characters a swatch: 3 subgroups give 34, the cap of 14 gives 78, still below the
        // 88 of the line legend.
        zeile(legende, html, 14 + 4 * static_cast<std::size_t>(zeigen) + 8);
        zeile(legende,
              "Untergruppe: Personen, die untereinander mehr Wahlen austauschen als mit den \u00FCbrigen "
              "(Modularit\u00E4t)",
              98);
        zeile(legende, "Jedes Mitglied wird von mindestens einem anderen gew\u00E4hlt.", 58);
    }
    if (netz.cliquen.size() > 1) {
        std::vector<std::string> teile;
        std::vector<std::int32_t> allein;
        for (std::size_t g = 0; g < netz.cliquen.size(); ++g) {
            // Single persons are gathered at the end, while the others keep their number from the
            // report, as in the tooltips: {0,1,2}, {3}, {4,5} becomes "1: 1–3; 3: 5, 6; allein:
            // 4".
            if (netz.cliquen[g].size() == 1)
                allein.push_back(netz.cliquen[g].front());
            else
                teile.push_back(std::to_string(g + 1) + ": " + bereiche(netz.cliquen[g]));
        }
        if (!allein.empty())
            teile.push_back("allein: " + bereiche(allein));
        aufzaehlung(legende, zielscheibe ? "Cliquen des Berichts: " : "Cliquen des Berichts (getrennt angeordnet): ",
                    teile);
    }
    if (zielscheibe)
        zeile(legende,
              std::string("Ringe: so oft gew\u00E4hlt, die Meistgew\u00E4hlten in der Mitte \u00B7 jede ") +
                  (netz.untergruppen > 0 ? "Untergruppe" : "Clique") + " beisammen",
              80);
}

}  // namespace

// Independent of font size and diameters, so the rounds in zielscheibemitschrift() get the same
// legend each time.
Legende SoziogrammLegende(const Netz& netz, bool zielscheibe, bool selbst)
{
    Legende legende;
    linienlegende(legende, selbst);
    gruppenlegende(legende, netz, zielscheibe);
    return legende;
}
