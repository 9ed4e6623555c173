#include "zusatz/soziogrammdot.h"

#include "zusatz/dottext.h"
#include "zusatz/papier.h"
#include "zusatz/soziogrammlegende.h"
#include "zusatz/soziogrammzeichen.h"
#include "zusatz/zielscheibe.h"

#include "run/berichtszellen.h"
#include "textio/namen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr std::string_view kSchrift = "DejaVu Sans";
constexpr double kKleinsterDurchmesser = 26.0;  // points, for a person nobody chooses
constexpr double kRandabstand = 4.0;            // points between the two borders of the unchosen
constexpr double kLuecke = 14.0;                // points between the circles of two persons
// The names' size on the printed target, and the largest it may take there.
constexpr double kGedruckteNamen = 7.5;
constexpr double kGroessteNamen = 18.0;
constexpr double kZeichenbreite = 0.62;  // of DejaVu Sans, in em, a little above its mean
constexpr std::size_t kLaengsterName = 14;  // characters of a name on the picture
// Lines routed round the persons cost some 30 ms for the example, a second for
// a dense class of 40 and many seconds for 142 persons; beyond a class they
// run straight. On the target they always do: the rings keep the persons
// apart, and routing there costs as much as a whole picture.
constexpr std::int32_t kGeradeLinienAb = 50;
// The printed page: A4 less a margin, as the renderer frames the PDF.
constexpr double kDruckbreite = kA4Breite - 2.0 * kSeitenrand;
constexpr double kDruckhoehe = kA4Hoehe - 2.0 * kSeitenrand;
constexpr double kKleinsteTitelgroesse = 10.5;

// --- Text ------------------------------------------------------------------

// Item k of section 1 as the report writes it, with the decimal comma of German text.
std::string wieimbericht(double wert, std::size_t k)
{
    std::string text = Festgedruckt(wert, kNetzmasse[k].form);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// At most grenze characters of a name, the last of them an ellipsis when it
// is cut. The names file's reader made the name valid UTF-8 without control
// characters or blanks at its ends.
std::string gekuerzt(std::string_view name, std::size_t grenze)
{
    if (Utf8Zeichenzahl(name) <= grenze)
        return std::string(name);
    std::size_t ende = 0;
    for (std::size_t k = 0; k + 1 < grenze; ++k)
        ende += Utf8Laenge(name, ende);
    return std::string(name.substr(0, ende)) + "\u2026";
}

double textbreite(std::string_view text, double groesse)
{
    return static_cast<double>(Utf8Zeichenzahl(text)) * kZeichenbreite * groesse;
}

// --- The network -----------------------------------------------------------

bool mitnamen(const Netz& netz)
{
    return !netz.namen.empty();
}

Netz netzaus(const Laufergebnis& e)
{
    Netz netz;
    const std::int32_t n = e.n;
    netz.n = n;
    netz.matrix = &e.beziehungsmatrix;
    netz.status = &e.status;
    netz.symmetrie = e.symmetrie;
    netz.verknuepftheit = e.verknuepftheit;
    netz.clique.assign(n, 0);
    for (std::size_t g = 0; g < e.cliquen.size(); ++g) {
        std::vector<std::int32_t>& mitglieder = netz.cliquen.emplace_back();
        for (const std::int32_t person : e.cliquen[g]) {
            mitglieder.push_back(person - 1);
            netz.clique[person - 1] = static_cast<std::int32_t>(g);
        }
    }
    netz.untergruppe.assign(n, 0);
    for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < e.untergruppen.size(); ++i)
        netz.untergruppe[i] = std::max<std::int32_t>(0, e.untergruppen[i]);
    netz.untergruppen = n == 0 ? 0 : *std::max_element(netz.untergruppe.begin(), netz.untergruppe.end());
    const bool namen = std::any_of(e.namen.begin(), e.namen.end(), [](const std::string& s) { return !s.empty(); });
    for (std::int32_t i = 0; namen && i < n; ++i) {
        const std::string name = static_cast<std::size_t>(i) < e.namen.size() ? e.namen[i] : std::string();
        netz.namen.push_back(gekuerzt(name, kLaengsterName));
        netz.vollenamen.push_back(name);
    }
    for (std::int32_t i = 0; i < n; ++i) {
        netz.gewaehlt.push_back(static_cast<std::int32_t>(e.positionszahlen[3][i]));
        for (std::int32_t j = 0; j < n; ++j)
            netz.groesstewert = std::max(netz.groesstewert, std::abs(std::int64_t{e.beziehungsmatrix[i][j]}));
    }
    const std::int32_t meistgewaehlt = std::max(1, *std::max_element(netz.gewaehlt.begin(), netz.gewaehlt.end()));
    for (std::int32_t i = 0; i < n; ++i) {
        // The area grows with the choices, to four times the smallest.
        const double anteil = static_cast<double>(std::max(0, netz.gewaehlt[i])) / meistgewaehlt;
        netz.durchmesser.push_back(kKleinsterDurchmesser * std::sqrt(1.0 + 3.0 * anteil));
    }
    return netz;
}

// The outer diameter in points, the second border of the unchosen included.
double aussendurchmesser(const Netz& netz, std::int32_t i)
{
    return netz.durchmesser[i] + (netz.gewaehlt[i] == 0 ? 2.0 * kRandabstand : 0.0);
}

// The number beside a name, smaller than it.
double nummerngroesse(const Netz& netz) { return netz.schrift * 8.0 / 11.0; }

std::string nummernzusatz(std::int32_t i)
{
    return std::string(" ").append(std::to_string(i + 1));
}

// The shape of a person's subgroup; those in none are circles.
const Personenform& formvon(const Netz& netz, std::int32_t i)
{
    return netz.untergruppe[i] == 0 ? kFormen[0] : FormDerGruppe(static_cast<std::size_t>(netz.untergruppe[i] - 1));
}

// The room a person takes on the picture: the circle round its shape (a
// polygon fills at most its square) or its name with the number.
double platzbedarf(const Netz& netz, std::int32_t i)
{
    const double name = mitnamen(netz) ? textbreite(netz.namen[i], netz.schrift) +
                                             textbreite(nummernzusatz(i), nummerngroesse(netz))
                                       : 0.0;
    const double umkreis = formvon(netz, i).name == "circle" ? 1.0 : std::numbers::sqrt2;
    return std::max(aussendurchmesser(netz, i) * umkreis, name);
}

// What a person takes on the target: its shape's outline round its outer
// border, and its label's box.
Personenmass personenmass(const Netz& netz, std::int32_t i)
{
    const Personenform& form = formvon(netz, i);
    const double halbe = aussendurchmesser(netz, i) / 2.0;
    Personenmass m;
    m.form.radius = halbe;
    for (std::size_t k = 0; k < form.ecken; ++k)
        m.form.umriss.push_back({form.umriss[k].x * halbe, form.umriss[k].y * halbe});
    if (!m.form.umriss.empty()) {
        // The circle round the shape's box, widened by that box's offset from
        // the centre (a triangle's box lies off it): it holds the shape
        // whichever way one measures it.
        const auto [unten, oben] = std::minmax_element(m.form.umriss.begin(), m.form.umriss.end(),
                                                       [](const Punkt& a, const Punkt& b) { return a.y < b.y; });
        const double mitte = (unten->y + oben->y) / 2.0;
        m.form.radius = 0.0;
        for (const Punkt& p : m.form.umriss)
            m.form.radius = std::max(m.form.radius, std::sqrt(p.x * p.x + (p.y - mitte) * (p.y - mitte)) + std::abs(mitte));
    }
    m.form.abstand = m.form.radius + 3.0;
    if (mitnamen(netz)) {
        m.textbreite = textbreite(netz.namen[i], netz.schrift) + textbreite(nummernzusatz(i), nummerngroesse(netz));
        m.texthoehe = 1.3 * netz.schrift;
    }
    return m;
}

// --- Title, legend and page -----------------------------------------------

// The estimated size of the drawing without its legend, in points, for the
// font that keeps the title legible on the printed page.
Punkt bildgroesse(const Netz& netz, const Zielscheibe* scheibe)
{
    if (scheibe != nullptr) {
        return {2.0 * scheibe->halbmesser, 2.0 * scheibe->halbmesser};
    }
    double flaeche = 0.0;
    for (std::int32_t i = 0; i < netz.n; ++i) {
        const double seite = platzbedarf(netz, i) + kLuecke;
        flaeche += seite * seite;
    }
    const double seite = std::sqrt(2.2 * flaeche);
    return {seite, seite};
}

struct Seitenmass {
    double groesse = 11.0;  // of the legend; the title is half as large again
    double massstab = 1.0;  // of the picture on the printed page
};

// The legend's font that keeps the title legible once the page holds the
// picture, and the scale the page then prints the picture at.
Seitenmass seitenmass(const Netz& netz, const Zielscheibe* scheibe, const Legende& legende)
{
    const Punkt bild = bildgroesse(netz, scheibe);
    Seitenmass mass;
    for (int runde = 0; runde < 3; ++runde) {
        const double breite = std::max(bild.x, textbreite(std::string(legende.laengste, 'x'), mass.groesse));
        const double hoehe = bild.y + 1.3 * mass.groesse * (static_cast<double>(legende.zeilen.size()) + 3.5);
        const bool quer = breite > hoehe;
        mass.massstab = std::min({1.0, (quer ? kDruckhoehe : kDruckbreite) / breite,
                                  (quer ? kDruckbreite : kDruckhoehe) / hoehe});
        mass.groesse = std::max(11.0, kKleinsteTitelgroesse / mass.massstab / 1.5);
    }
    return mass;
}

// with the picture so that the title stays legible once the page holds it.
std::string beschriftung(const Netz& netz, const Zielscheibe* scheibe, bool selbst)
{
    const Legende legende = SoziogrammLegende(netz, scheibe != nullptr, selbst);
    const std::string titel = "Soziogramm: " + std::to_string(netz.n) + " Personen";
    const std::string werte = "1.1 Symmetrie " + wieimbericht(netz.symmetrie, 0) + " \u00B7 1.2 Verkn\u00FCpftheit " +
                              wieimbericht(netz.verknuepftheit, 1);

    const double groesse = seitenmass(netz, scheibe, legende).groesse;
    const std::string g = DotZahl(groesse);
    std::string html = "<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"2\">";
    html += "<TR><TD><FONT POINT-SIZE=\"" + DotZahl(1.5 * groesse) + "\"><B>" + titel + "</B></FONT></TD></TR>";
    html += "<TR><TD><FONT POINT-SIZE=\"" + DotZahl(1.2 * groesse) + "\">" + werte + "</FONT></TD></TR>";
    for (const std::string& z : legende.zeilen)
        html += "<TR><TD><FONT POINT-SIZE=\"" + g + "\">" + z + "</FONT></TD></TR>";
    return html + "</TABLE>";
}

// --- Persons and lines -----------------------------------------------------

bool selbstbeziehungen(const Netz& netz)
{
    for (std::int32_t i = 0; i < netz.n; ++i)
        if ((*netz.matrix)[i][i] != 0)
            return true;
    return false;
}

// Person i's node, quoted. (Appended, not added: g++ 12 warns wrongly of
// overlapping copies when a literal is added to a temporary string here.)
std::string personenname(std::int32_t i) { return std::string("\"").append(std::to_string(i + 1)).append("\""); }

std::string personenlabel(const Netz& netz, std::int32_t i)
{
    if (!mitnamen(netz))
        return std::to_string(i + 1);
    // A pale ground keeps the name legible where it crosses a border or a line.
    return "<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" BGCOLOR=\"#FFFFFFB0\"><TR><TD>" +
           HtmlText(netz.namen[i]) + "<FONT POINT-SIZE=\"" + DotZahl(nummerngroesse(netz)) + "\">" + nummernzusatz(i) +
           "</FONT></TD></TR></TABLE>";
}

// "Tim (27): 0× gewählt, 21× abgelehnt, 0 gegenseitig · abgelehnt": what a
// teacher asks about a child first, its status after Coie and Dodge last.
std::string tooltip(const Netz& netz, std::int32_t i)
{
    std::string text = mitnamen(netz) && !netz.vollenamen[i].empty()
                           ? netz.vollenamen[i] + " (" + std::to_string(i + 1) + ")"
                           : "Person " + std::to_string(i + 1);
    const auto k = static_cast<std::size_t>(i);
    if (k < netz.status->personen.size()) {
        const Personenstatus& s = netz.status->personen[k];
        text += ": " + std::to_string(s.gewaehlt) + "\u00D7 gew\u00E4hlt, " + std::to_string(s.abgelehnt) +
                "\u00D7 abgelehnt, " + std::to_string(s.gegenseitig) + " gegenseitig";
    }
    if (netz.untergruppe[i] > 0)
        text += ", Untergruppe " + std::to_string(netz.untergruppe[i]);
    if (netz.cliquen.size() > 1)
        text += ", Clique " + std::to_string(netz.clique[i] + 1);
    const std::int32_t selbst = (*netz.matrix)[i][i];
    if (selbst != 0)
        text += std::string(selbst > 0 ? ", w\u00E4hlt sich selbst (" : ", lehnt sich selbst ab (") +
                std::to_string(selbst) + ")";
    if (k < netz.status->personen.size() && netz.status->personen[k].coiedodge != Statusgruppe::Keine)
        text += " \u00B7 " + std::string(Statusname(netz.status->personen[k].coiedodge));
    return DotText(text);
}

std::string person(const Netz& netz, std::int32_t i, const Punkt* punkt)
{
    const auto u = static_cast<std::size_t>(std::max(0, netz.untergruppe[i] - 1));
    const bool ohne = netz.untergruppe[i] == 0;
    DotAnweisung a(personenname(i));
    a.setze("id", "person_" + std::to_string(i + 1));
    if (mitnamen(netz))
        a.html("label", personenlabel(netz, i)).setze("fixedsize", "shape");
    else
        a.setze("label", personenlabel(netz, i));
    a.setze("tooltip", tooltip(netz, i))
        .setze("shape", formvon(netz, i).name)
        .setze("fillcolor", ohne ? kOhneUntergruppe : FuellungDerGruppe(u))
        .setze("width", DotZahl(netz.durchmesser[i] / 72.0))
        .setze("height", DotZahl(netz.durchmesser[i] / 72.0));
    if (netz.gewaehlt[i] == 0)
        a.setze("peripheries", "2");
    if (punkt != nullptr)
        a.setze("pos", DotZahl(punkt->x) + "," + DotZahl(punkt->y) + "!");
    return a.ende();
}

// The kinds of line between two persons, each drawn its own way.
struct Linienart {
    std::string_view name;   // first word of the line's id
    std::string_view farbe;  // a list "a;0.5:b" colours the half at the tail a, at the head b
    bool gestrichelt;
    std::string_view spitze;  // at the head
    std::string_view ende;    // at the tail; empty for none
    double grundbreite;
    // The force layout's wish for the line's length (inches) and pull:
    // choices pull the persons together, mutual ones more; a rejection only
    // keeps them at a distance.
    std::string_view laenge;
    std::string_view zug;
};

enum Linie : std::size_t { kWahl, kGegenseitig, kAblehnung, kGegenseitigeAblehnung, kWahlAbgelehnt, kSelbstwahl, kSelbstablehnung };

constexpr std::array<Linienart, 7> kLinien = {{
    {"wahl", kWahlfarbe, false, "normal", "", 1.0, "1.2", "1"},
    {"gegenseitig", kGegenseitigfarbe, false, "normal", "normal", 2.0, "0.9", "2"},
    {"ablehnung", kAblehnungsfarbe, true, "tee", "", 1.0, "2.2", "0.3"},
    {"gegenseitigeablehnung", kAblehnungsfarbe, true, "tee", "tee", 1.0, "2.2", "0.3"},
    // A choice from tail to head answered by a rejection: the choice's arrow
    // at the head, the rejection's bar at the tail, each half in its colour.
    {"wahlabgelehnt", "#CC3311;0.5:#555555", false, "normal", "tee", 1.0, "1.6", "0.5"},
    {"selbstwahl", kWahlfarbe, false, "normal", "", 1.0, "1", "1"},
    {"selbstablehnung", kAblehnungsfarbe, true, "tee", "", 1.0, "1", "1"},
}};

std::string linienbreite(const Netz& netz, std::int64_t wert, double grundbreite)
{
    const std::int64_t g = netz.groesstewert;
    const double anteil = g > 1 ? static_cast<double>(std::abs(wert) - 1) / static_cast<double>(g - 1) : 0.0;
    return DotZahl(grundbreite + 2.5 * anteil);
}

std::string linie(const Netz& netz, Linie art, std::int32_t von, std::int32_t nach, std::int64_t wert,
                  const Zielscheibe* scheibe)
{
    const Linienart& l = kLinien[art];
    DotAnweisung a(personenname(von) + " -> " + personenname(nach));
    a.setze("id", std::string(l.name) + "_" + std::to_string(von + 1) + "_" + std::to_string(nach + 1))
        .setze("color", l.farbe)
        .setze("penwidth", linienbreite(netz, wert, l.grundbreite))
        .setze("arrowhead", l.spitze);
    if (l.gestrichelt)
        a.setze("style", "dashed");
    if (!l.ende.empty())
        a.setze("dir", "both").setze("arrowtail", l.ende);
    // The groups of the report lie apart: a line between two of them is long and pulls little.
    const bool getrennt = netz.clique[von] != netz.clique[nach];
    if (scheibe == nullptr)
        a.setze("len", getrennt ? "3" : l.laenge).setze("weight", getrennt ? "0.1" : l.zug);
    else if (von != nach)
        if (const std::string weg = Linienweg(scheibe->hindernisse, von, nach, !l.ende.empty()); !weg.empty())
            a.setze("pos", weg);
    return a.ende();
}

// One line a pair, never two: Graphviz's router fails on a second edge
// between the same two persons.
std::string linien(const Netz& netz, const Zielscheibe* scheibe)
{
    const integermatrix& m = *netz.matrix;
    std::string dot;
    for (std::int32_t i = 0; i < netz.n; ++i) {
        if (m[i][i] != 0)
            dot += linie(netz, m[i][i] > 0 ? kSelbstwahl : kSelbstablehnung, i, i, m[i][i], scheibe);
        for (std::int32_t j = i + 1; j < netz.n; ++j) {
            const std::int32_t hin = m[i][j];
            const std::int32_t her = m[j][i];
            const std::int64_t staerker = std::max(std::abs(std::int64_t{hin}), std::abs(std::int64_t{her}));
            if (hin > 0 && her > 0)
                dot += linie(netz, kGegenseitig, i, j, staerker, scheibe);
            else if (hin < 0 && her < 0)
                dot += linie(netz, kGegenseitigeAblehnung, i, j, staerker, scheibe);
            else if (hin != 0 && her != 0)
                dot += hin > 0 ? linie(netz, kWahlAbgelehnt, i, j, staerker, scheibe)
                               : linie(netz, kWahlAbgelehnt, j, i, staerker, scheibe);
            else if (hin != 0)
                dot += linie(netz, hin > 0 ? kWahl : kAblehnung, i, j, hin, scheibe);
            else if (her != 0)
                dot += linie(netz, her > 0 ? kWahl : kAblehnung, j, i, her, scheibe);
        }
    }
    return dot;
}

// --- The whole -------------------------------------------------------------

std::string graphkopf(const Netz& netz, const Zielscheibe* scheibe, bool selbst)
{
    DotAnweisung g("graph");
    if (scheibe != nullptr) {
        // Positions of our own, in points, and the lines that go round
        // persons; Graphviz draws the straight ones itself.
        g.setze("layout", "nop2").setze("notranslate", "true").setze("_background", ZielscheibenHintergrund(*scheibe));
    } else {
        // Forces from a seeded start; prism parts the persons and keeps the
        // picture compact (Voronoi cells and scaling spread a large network
        // over many times its room; a Graphviz without prism's triangulation,
        // as in a browser, falls back to Voronoi cells), sep keeps a gap,
        // pack lays groups that nothing joins beside each other.
        g.setze("layout", "neato").setze("start", "1").setze("mode", "major").setze("overlap", "prism")
            .setze("sep", std::string("+").append(DotZahl(kLuecke / 2.0))).setze("pack", "true");
    }
    g.setze("splines", scheibe != nullptr || netz.n >= kGeradeLinienAb ? "line" : "true")
        .setze("outputorder", "edgesfirst")
        .setze("bgcolor", "white")
        .setze("pad", "0.3")
        .setze("fontname", kSchrift)
        .setze("labelloc", "t")
        .setze("charset", "UTF-8")
        .html("label", beschriftung(netz, scheibe, selbst));
    return g.ende() + DotAnweisung("node")
                          .setze("fontname", kSchrift)
                          .setze("fontsize", mitnamen(netz) ? DotZahl(netz.schrift) : "12")
                          .setze("style", "filled")
                          .setze("color", kRandfarbe)
                          .setze("fixedsize", "true")
                          .setze("regular", "true")
                          .ende() +
           DotAnweisung("edge").setze("arrowsize", "0.8").ende();
}

// The target, with the names as large as the printed page needs them: the
// names take room, so the size is found in a few rounds.
Zielscheibe zielscheibemitschrift(Netz& netz, bool selbst)
{
    Zielscheibe scheibe;
    for (int runde = 0; runde < 4; ++runde) {
        std::vector<Personenmass> masse;
        for (std::int32_t i = 0; i < netz.n; ++i)
            masse.push_back(personenmass(netz, i));
        scheibe = ZielscheibeLegen(netz, masse);
        const double massstab = seitenmass(netz, &scheibe, SoziogrammLegende(netz, true, selbst)).massstab;
        if (!mitnamen(netz) || netz.schrift * massstab >= kGedruckteNamen || netz.schrift >= kGroessteNamen)
            break;
        netz.schrift = std::min(kGroessteNamen, 1.04 * kGedruckteNamen / massstab);
    }
    return scheibe;
}

}  // namespace

std::optional<Bildformat> BildformatZuDatei(std::string_view datei)
{
    const auto endet = [datei](std::string_view endung) {
        if (datei.size() <= endung.size())
            return false;
        const std::string_view ende = datei.substr(datei.size() - endung.size());
        return std::equal(ende.begin(), ende.end(), endung.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    constexpr std::pair<std::string_view, Bildformat> kEndungen[] = {
        {".svg", Bildformat::Svg}, {".png", Bildformat::Png}, {".pdf", Bildformat::Pdf}, {".dot", Bildformat::Dot}};
    for (const auto& [endung, format] : kEndungen)
        if (endet(endung))
            return format;
    return std::nullopt;
}

std::string SoziogrammDot(const Laufergebnis& ergebnis, Soziogrammart art)
{
    Netz netz = netzaus(ergebnis);
    const bool selbst = selbstbeziehungen(netz);
    const bool zielscheibenansicht = art == Soziogrammart::Zielscheibe;
    const Zielscheibe scheibe = zielscheibenansicht ? zielscheibemitschrift(netz, selbst) : Zielscheibe();
    std::string dot = "digraph \"Soziogramm\" {\n" + graphkopf(netz, zielscheibenansicht ? &scheibe : nullptr, selbst);
    if (zielscheibenansicht)
        dot += ZielscheibenRinge(scheibe);
    for (std::int32_t i = 0; i < netz.n; ++i)
        dot += person(netz, i, zielscheibenansicht ? &scheibe.punkte[i] : nullptr);
    return dot + linien(netz, zielscheibenansicht ? &scheibe : nullptr) + "}\n";
}
