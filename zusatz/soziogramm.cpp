#include "zusatz/soziogramm.h"

#include "textio/fehler.h"
#include "textio/zahlformat.h"
#include "zusatz/zusatzlauf.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Okabe and Ito's palette, which readers with any common colour blindness
// tell apart. Choices, mutual choices and rejections keep their own colours;
// the groups take the fills.
constexpr std::array<const char*, 7> kGruppenfarben = {"#E69F00", "#56B4E9", "#009E73", "#F0E442",
                                                       "#CC79A7", "#0072B2", "#D55E00"};
// Dark fills carry white numbers.
constexpr std::array<bool, 7> kDunkel = {false, false, true, false, false, true, true};
constexpr const char* kEinzelfarbe = "#CCCCCC";  // a person who forms a group alone
constexpr const char* kWahlfarbe = "#555555";
constexpr const char* kGegenseitigfarbe = "#0072B2";
constexpr const char* kAblehnungsfarbe = "#D55E00";
constexpr const char* kSchrift = "DejaVu Sans";

constexpr double kPunkteJeZoll = 72.0;
constexpr double kKleinsterDurchmesser = 0.36;  // inches, for a person nobody chooses
constexpr double kRandabstand = 4.0;            // points between the two borders of the unchosen
constexpr double kLuecke = 14.0;                // points between the circles of two persons
constexpr std::int32_t kGrossesNetz = 100;      // from here on sfdp, which scales
// Lines routed round the persons cost some 30 ms for the example, a second for
// a dense class of 40 and 24 s for 142 persons; beyond a class they run straight.
constexpr std::int32_t kGeradeLinienAb = 50;

// The network as the drawing needs it, from the run's data.
struct Netz {
    std::int32_t n = 0;
    std::vector<std::int32_t> gewaehlt;  // column 2.4
    std::vector<std::int32_t> gruppe;    // index of the person's group
    std::vector<std::vector<std::int32_t>> gruppen;  // members, 0-based
    std::vector<int> farbe;  // palette index of each group; -1 for a person alone
    std::vector<double> durchmesser;  // inches, inner border
    std::int64_t groesstewert = 1;  // the largest |value| between two persons
    const integermatrix* matrix = nullptr;
    double symmetrie = 0.0;
    double verknuepftheit = 0.0;
};

Netz netzaus(const Laufergebnis& ergebnis)
{
    Netz netz;
    const std::int32_t n = ergebnis.n;
    netz.n = n;
    netz.matrix = &ergebnis.beziehungsmatrix;
    netz.symmetrie = ergebnis.symmetrie;
    netz.verknuepftheit = ergebnis.verknuepftheit;
    netz.gewaehlt.resize(n);
    for (std::int32_t i = 0; i < n; ++i)
        netz.gewaehlt[i] = static_cast<std::int32_t>(ergebnis.positionszahlen[3][i]);
    netz.gruppe.assign(n, -1);
    for (std::size_t g = 0; g < ergebnis.cliquen.size(); ++g) {
        std::vector<std::int32_t> mitglieder;
        for (const std::int32_t person : ergebnis.cliquen[g]) {
            mitglieder.push_back(person - 1);
            netz.gruppe[person - 1] = static_cast<std::int32_t>(g);
        }
        netz.gruppen.push_back(std::move(mitglieder));
    }
    int naechste = 0;
    for (const auto& mitglieder : netz.gruppen) {
        if (mitglieder.size() == 1 && netz.gruppen.size() > 1)
            netz.farbe.push_back(-1);
        else
            netz.farbe.push_back(naechste++ % static_cast<int>(kGruppenfarben.size()));
    }
    const std::int32_t meistgewaehlt = std::max(1, *std::max_element(netz.gewaehlt.begin(), netz.gewaehlt.end()));
    for (std::int32_t i = 0; i < n; ++i) {
        // The area grows with the choices, to four times the smallest.
        const double anteil = static_cast<double>(netz.gewaehlt[i]) / meistgewaehlt;
        netz.durchmesser.push_back(kKleinsterDurchmesser * std::sqrt(1.0 + 3.0 * std::max(0.0, anteil)));
        for (std::int32_t j = 0; j < n; ++j)
            if (i != j)
                netz.groesstewert = std::max(netz.groesstewert, std::abs(std::int64_t{ergebnis.beziehungsmatrix[i][j]}));
    }
    return netz;
}

// The outer diameter in points, the second border of the unchosen included.
double aussendurchmesser(const Netz& netz, std::int32_t i)
{
    return netz.durchmesser[i] * kPunkteJeZoll + (netz.gewaehlt[i] == 0 ? 2.0 * kRandabstand : 0.0);
}

struct Punkt {
    double x = 0.0;
    double y = 0.0;
};

// Graphviz frees its context, graphs and layouts here on every way out; its
// messages become the failure's text instead of going to standard error.
struct KontextFreigabe {
    void operator()(GVC_t* kontext) const { gvFreeContext(kontext); }
};
struct GraphFreigabe {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};
using Kontext = std::unique_ptr<GVC_t, KontextFreigabe>;
using Graph = std::unique_ptr<Agraph_t, GraphFreigabe>;

// One context for the whole process: Graphviz's text plugin keeps font data
// beyond the context that loaded it, so drawing again after freeing the first
// context (the workbook's picture after the sociogram file) read freed memory.
GVC_t* gemeinsamerkontext()
{
    static const Kontext kontext(gvContext());
    return kontext.get();
}

std::string graphvizmeldungen;

int meldungsammeln(char* meldung)
{
    graphvizmeldungen += meldung;
    return 0;
}

class Meldungsfang {
public:
    Meldungsfang() : vorher_(agseterrf(meldungsammeln)), stufe_(agseterr(AGERR)) { graphvizmeldungen.clear(); }
    ~Meldungsfang()
    {
        agseterrf(vorher_);
        agseterr(stufe_);
    }
    Meldungsfang(const Meldungsfang&) = delete;
    Meldungsfang& operator=(const Meldungsfang&) = delete;

private:
    agusererrf vorher_;
    agerrlevel_t stufe_;
};

[[noreturn]] void zeichenfehler()
{
    std::string text = "Das Soziogramm kann nicht gezeichnet werden";
    std::string meldung = graphvizmeldungen;
    while (!meldung.empty() && (meldung.back() == '\n' || meldung.back() == ' '))
        meldung.pop_back();
    if (!meldung.empty())
        text += " (Graphviz: " + meldung + ")";
    Fail(text);
}

class Layout {
public:
    Layout(GVC_t* kontext, Agraph_t* graph, const char* verfahren) : kontext_(kontext), graph_(graph)
    {
        if (gvLayout(kontext_, graph_, verfahren) != 0)
            zeichenfehler();
    }
    ~Layout() { gvFreeLayout(kontext_, graph_); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

private:
    GVC_t* kontext_;
    Agraph_t* graph_;
};

Graph graphoeffnen(const char* name, Agdesc_t art)
{
    std::string kopie = name;
    Graph graph(agopen(kopie.data(), art, nullptr));
    if (!graph)
        zeichenfehler();
    return graph;
}

// cgraph takes its names and values as mutable strings and copies them.
void setzen(void* objekt, std::string name, std::string wert)
{
    std::string leer;
    agsafeset(objekt, name.data(), wert.data(), leer.data());
}

void htmlsetzen(Agraph_t* graph, void* objekt, std::string name, std::string html)
{
    std::string leer;
    agsafeset(objekt, name.data(), agstrdup_html(graph, html.data()), leer.data());
}

Agnode_t* knoten(Agraph_t* graph, std::int32_t person)
{
    std::string name = std::to_string(person + 1);
    return agnode(graph, name.data(), 1);
}

// Graphviz reads numbers with a decimal point, whatever the locale says.
std::string zahl(double wert)
{
    char text[32];
    const auto [ende, fehler] = std::to_chars(std::begin(text), std::end(text), wert, std::chars_format::fixed, 2);
    return fehler == std::errc() ? std::string(text, ende) : "0";
}

// The force-directed positions, in points: the persons of a group are held
// together by their choices, and the groups are packed beside each other.
std::vector<Punkt> netzpositionen(GVC_t* kontext, const Netz& netz)
{
    const Graph graph = graphoeffnen("anordnung", Agundirected);
    Agraph_t* const g = graph.get();
    setzen(g, "overlap", "false");
    setzen(g, "sep", std::string("+").append(zahl(kLuecke / 2.0)));
    setzen(g, "pack", "true");
    setzen(g, "start", "1");
    std::vector<Agnode_t*> knotenliste;
    for (std::int32_t i = 0; i < netz.n; ++i) {
        Agnode_t* const k = knoten(g, i);
        const std::string breite = zahl(aussendurchmesser(netz, i) / kPunkteJeZoll);
        setzen(k, "shape", "circle");
        setzen(k, "fixedsize", "true");
        setzen(k, "width", breite);
        setzen(k, "height", breite);
        setzen(k, "label", "");
        knotenliste.push_back(k);
    }
    for (std::int32_t i = 0; i < netz.n; ++i)
        for (std::int32_t j = i + 1; j < netz.n; ++j) {
            const bool hin = (*netz.matrix)[i][j] > 0;
            const bool her = (*netz.matrix)[j][i] > 0;
            if (!hin && !her)
                continue;
            Agedge_t* const kante = agedge(g, knotenliste[i], knotenliste[j], nullptr, 1);
            if (hin && her)
                setzen(kante, "weight", "2");
        }
    const Layout layout(kontext, g, netz.n >= kGrossesNetz ? "sfdp" : "neato");
    std::vector<Punkt> punkte;
    for (Agnode_t* k : knotenliste)
        punkte.push_back({ND_coord(k).x, ND_coord(k).y});
    return punkte;
}

struct Zielscheibe {
    std::vector<Punkt> punkte;
    std::vector<double> radien;              // of the rings, innermost first
    std::vector<double> sektorgrenzen;       // angles between the sectors
    std::vector<std::string> ringtexte;      // the choices each ring stands for
    double abstand = 0.0;                    // between the centres of neighbours
};

// The target: the most chosen in the centre, the unchosen on the outer ring,
// each group in a sector of its own. Rings are far enough apart, and wide
// enough, that no two circles meet.
Zielscheibe zielscheibenpositionen(const Netz& netz)
{
    const std::int32_t n = netz.n;
    std::vector<std::int32_t> werte;
    for (std::int32_t c : netz.gewaehlt)
        if (c > 0)
            werte.push_back(c);
    std::sort(werte.begin(), werte.end(), std::greater<>());
    werte.erase(std::unique(werte.begin(), werte.end()), werte.end());
    const std::size_t baender = std::min<std::size_t>(werte.size(), 4);
    const bool ungewaehlte = std::count(netz.gewaehlt.begin(), netz.gewaehlt.end(), 0) > 0;
    const std::size_t ringe = baender + (ungewaehlte ? 1 : 0);

    Zielscheibe scheibe;
    // Band b holds the distinct counts from werte[b * m / B] on.
    std::vector<std::size_t> ring(n, baender);
    for (std::size_t b = 0; b < baender; ++b) {
        const std::size_t von = b * werte.size() / baender;
        const std::size_t bis = (b + 1) * werte.size() / baender;
        for (std::int32_t i = 0; i < n; ++i)
            if (netz.gewaehlt[i] <= werte[von] && netz.gewaehlt[i] >= werte[bis - 1])
                ring[i] = b;
        scheibe.ringtexte.push_back(werte[von] == werte[bis - 1]
                                        ? std::to_string(werte[von])
                                        : std::to_string(werte[bis - 1]) + "\u2013" + std::to_string(werte[von]));
    }
    if (ungewaehlte)
        scheibe.ringtexte.push_back("0");

    // A sector per group; the persons who are alone share one, or their
    // narrow sectors would push the outer ring far out.
    std::vector<std::vector<std::int32_t>> sektoren;
    std::vector<std::int32_t> allein;
    for (std::size_t g = 0; g < netz.gruppen.size(); ++g) {
        if (netz.farbe[g] < 0)
            allein.push_back(netz.gruppen[g].front());
        else
            sektoren.push_back(netz.gruppen[g]);
    }
    if (!allein.empty())
        sektoren.push_back(allein);

    std::vector<std::vector<std::vector<std::int32_t>>> belegung(
        ringe, std::vector<std::vector<std::int32_t>>(sektoren.size()));
    for (std::size_t g = 0; g < sektoren.size(); ++g)
        for (std::int32_t i : sektoren[g])
            belegung[ring[i]][g].push_back(i);

    // A sector is as wide as the most persons it puts on one ring, so that no
    // ring of any sector is more crowded than another.
    std::vector<std::size_t> breite(sektoren.size(), 0);
    std::size_t gesamtbreite = 0;
    for (std::size_t g = 0; g < sektoren.size(); ++g) {
        for (std::size_t r = 0; r < ringe; ++r)
            breite[g] = std::max(breite[g], belegung[r][g].size());
        gesamtbreite += breite[g];
    }
    constexpr double pi = std::numbers::pi;
    std::vector<double> beginn, spanne;
    double winkel = pi / 2.0;
    for (std::size_t g = 0; g < sektoren.size(); ++g) {
        const double anteil = 2.0 * pi * static_cast<double>(breite[g]) / static_cast<double>(gesamtbreite);
        beginn.push_back(winkel);
        spanne.push_back(anteil);
        if (sektoren.size() > 1)
            scheibe.sektorgrenzen.push_back(winkel);
        winkel -= anteil;  // clockwise from the top
    }

    double& abstand = scheibe.abstand;
    for (std::int32_t i = 0; i < n; ++i)
        abstand = std::max(abstand, aussendurchmesser(netz, i) + kLuecke);

    scheibe.punkte.resize(n);
    double radius = 0.0;
    for (std::size_t r = 0; r < ringe; ++r) {
        std::size_t aufdemring = 0;
        double noetig = 0.0;
        for (std::size_t g = 0; g < sektoren.size(); ++g) {
            const std::size_t anzahl = belegung[r][g].size();
            aufdemring += anzahl;
            if (anzahl == 0)
                continue;
            // Neighbours on the ring stand a chord of at least abstand apart.
            const double schritt = std::min(pi, spanne[g] / static_cast<double>(anzahl));
            noetig = std::max(noetig, abstand / (2.0 * std::sin(schritt / 2.0)));
        }
        const bool mitte = r == 0 && aufdemring == 1;
        radius = mitte ? 0.0 : std::max(r == 0 ? abstand : radius + abstand, noetig);
        scheibe.radien.push_back(radius);
        for (std::size_t g = 0; g < sektoren.size(); ++g) {
            const std::vector<std::int32_t>& personen = belegung[r][g];
            for (std::size_t s = 0; s < personen.size(); ++s) {
                const double w = beginn[g] - spanne[g] * (static_cast<double>(s) + 0.5) / static_cast<double>(personen.size());
                scheibe.punkte[personen[s]] = {radius * std::cos(w), radius * std::sin(w)};
            }
        }
    }
    return scheibe;
}

// Graphviz's own drawing operations for what lies beneath the persons: the
// rings through their centres and the lines between the sectors.
std::string hintergrund(const Zielscheibe& scheibe)
{
    const std::string farbe = "#BBBBBB";
    std::string ops = "c " + std::to_string(farbe.size()) + " -" + farbe + " S 6 -dashed ";
    const double aussen = scheibe.radien.empty() ? 0.0 : scheibe.radien.back();
    for (double r : scheibe.radien)
        if (r > 0.0)
            ops += "e 0 0 " + zahl(r) + " " + zahl(r) + " ";
    const double innen = scheibe.radien.front() > 0.0 ? 0.0 : aussen / (2.0 * static_cast<double>(scheibe.radien.size()));
    for (double w : scheibe.sektorgrenzen)
        ops += "L 2 " + zahl(innen * std::cos(w)) + " " + zahl(innen * std::sin(w)) + " " + zahl(aussen * std::cos(w)) +
               " " + zahl(aussen * std::sin(w)) + " ";
    return ops;
}

std::string wieimbericht(double wert, int breite)
{
    std::string text;
    AppendFixed(text, wert, breite, 4);
    return text.substr(text.find_first_not_of(' '));
}

// A sign of the legend in its colour, then its meaning; items stand apart.
std::string zeichen(const char* farbe, const std::string& zeichen, const std::string& text)
{
    return "<FONT COLOR=\"" + std::string(farbe) + "\">" + zeichen + "</FONT> " + text + "&#160;&#160;&#160;&#160;";
}

// Title and legend form the graph's label, lines of text above the picture.
std::string beschriftung(const Netz& netz, Soziogrammart art, const Zielscheibe* scheibe)
{
    std::string html = "<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"3\">";
    html += "<TR><TD><FONT POINT-SIZE=\"16\"><B>Soziogramm: " + std::to_string(netz.n) +
            " Personen \u00B7 1.1 Symmetrie " + wieimbericht(netz.symmetrie, 5) + " \u00B7 1.2 Verkn\u00FCpftheit " +
            wieimbericht(netz.verknuepftheit, 10) + "</B></FONT></TD></TR>";
    html += "<TR><TD>" + zeichen(kWahlfarbe, "\u2500\u2500\u25B6", "Wahl") +
            zeichen(kGegenseitigfarbe, "\u25C0\u2500\u2500\u25B6", "gegenseitige Wahl") +
            zeichen(kAblehnungsfarbe, "\u254C\u254C\u25B6", "Ablehnung") +
            zeichen("#333333", "\u25CE", "von niemandem gew\u00E4hlt") + "</TD></TR>";
    html += "<TR><TD>Kreisfl\u00E4che: Anzahl der Wahlen (2.4) \u00B7 Linienbreite: Wert</TD></TR>";

    std::vector<std::string> nummern(kGruppenfarben.size());
    bool einzelne = false;
    for (std::size_t g = 0; g < netz.gruppen.size(); ++g) {
        if (netz.farbe[g] < 0) {
            einzelne = true;
            continue;
        }
        std::string& text = nummern[static_cast<std::size_t>(netz.farbe[g])];
        text += (text.empty() ? "" : ", ") + std::to_string(g + 1);
    }
    html += "<TR><TD>Cliquen:&#160;&#160;";
    for (std::size_t f = 0; f < kGruppenfarben.size(); ++f)
        if (!nummern[f].empty())
            html += zeichen(kGruppenfarben[f], "\u25CF", nummern[f]);
    if (einzelne)
        html += zeichen(kEinzelfarbe, "\u25CF", "allein");
    html += "</TD></TR>";

    if (art == Soziogrammart::Zielscheibe) {
        std::string ringe;
        for (const std::string& text : scheibe->ringtexte)
            ringe += (ringe.empty() ? "" : ", ") + text;
        html += "<TR><TD>Ringe von innen nach au\u00DFen: " + ringe +
                "-mal gew\u00E4hlt \u00B7 ein Sektor je Clique</TD></TR>";
    }
    return html + "</TABLE>";
}

std::string linienbreite(std::int64_t wert, std::int64_t groesstewert)
{
    const double anteil =
        groesstewert > 1 ? static_cast<double>(std::abs(wert) - 1) / static_cast<double>(groesstewert - 1) : 0.0;
    return zahl(1.0 + 3.0 * anteil);
}

void kanteanlegen(Agraph_t* g, const std::vector<Agnode_t*>& knotenliste, std::int32_t von, std::int32_t nach,
                  const char* art, const char* farbe, bool gestrichelt, bool beidseitig, std::int64_t wert,
                  std::int64_t groesstewert)
{
    Agedge_t* const kante = agedge(g, knotenliste[von], knotenliste[nach], nullptr, 1);
    setzen(kante, "id", std::string(art) + "_" + std::to_string(von + 1) + "_" + std::to_string(nach + 1));
    setzen(kante, "color", farbe);
    setzen(kante, "penwidth", linienbreite(wert, groesstewert));
    setzen(kante, "arrowsize", "0.8");
    if (gestrichelt)
        setzen(kante, "style", "dashed");
    if (beidseitig)
        setzen(kante, "dir", "both");
}

// The picture: persons pinned where the view put them, edges routed round them.
std::string zeichnen(GVC_t* kontext, const Netz& netz, Soziogrammart art, const std::vector<Punkt>& punkte,
                     const Zielscheibe* scheibe, Bildformat format)
{
    const Graph graph = graphoeffnen("Soziogramm", Agdirected);
    Agraph_t* const g = graph.get();
    setzen(g, "notranslate", "true");
    setzen(g, "splines", netz.n >= kGeradeLinienAb ? "line" : "true");
    setzen(g, "outputorder", "edgesfirst");
    setzen(g, "bgcolor", "white");
    setzen(g, "pad", "0.3");
    setzen(g, "fontname", kSchrift);
    setzen(g, "fontsize", "11");
    setzen(g, "labelloc", "t");
    htmlsetzen(g, g, "label", beschriftung(netz, art, scheibe));
    if (scheibe != nullptr) {
        setzen(g, "_background", hintergrund(*scheibe));
        // The outer ring may reach beyond its persons; two invisible corners
        // make the picture hold it whole.
        const double rand = scheibe->radien.back() + scheibe->abstand / 2.0;
        for (const char* ecke : {"ecke1", "ecke2"}) {
            std::string name = ecke;
            Agnode_t* const k = agnode(g, name.data(), 1);
            const double v = name == "ecke1" ? -rand : rand;
            setzen(k, "style", "invis");
            setzen(k, "shape", "point");
            setzen(k, "width", "0.01");
            setzen(k, "pos", zahl(v) + "," + zahl(v) + "!");
        }
    }

    std::vector<Agnode_t*> knotenliste;
    for (std::int32_t i = 0; i < netz.n; ++i) {
        Agnode_t* const k = knoten(g, i);
        const std::string breite = zahl(netz.durchmesser[i]);
        const int farbe = netz.farbe[static_cast<std::size_t>(netz.gruppe[i])];
        setzen(k, "id", "person_" + std::to_string(i + 1));
        setzen(k, "label", std::to_string(i + 1));
        setzen(k, "tooltip", "Person " + std::to_string(i + 1) + ": " + std::to_string(netz.gewaehlt[i]) +
                                 "-mal gew\u00E4hlt, Clique " + std::to_string(netz.gruppe[i] + 1));
        setzen(k, "shape", "circle");
        setzen(k, "fixedsize", "true");
        setzen(k, "width", breite);
        setzen(k, "height", breite);
        setzen(k, "style", "filled");
        setzen(k, "color", "#333333");
        setzen(k, "fontname", kSchrift);
        setzen(k, "fontsize", "12");
        setzen(k, "fillcolor", farbe < 0 ? kEinzelfarbe : kGruppenfarben[static_cast<std::size_t>(farbe)]);
        setzen(k, "fontcolor", farbe >= 0 && kDunkel[static_cast<std::size_t>(farbe)] ? "#FFFFFF" : "#000000");
        if (netz.gewaehlt[i] == 0)
            setzen(k, "peripheries", "2");
        setzen(k, "pos", zahl(punkte[i].x) + "," + zahl(punkte[i].y) + "!");
        knotenliste.push_back(k);
    }

    const integermatrix& m = *netz.matrix;
    for (std::int32_t i = 0; i < netz.n; ++i)
        for (std::int32_t j = i + 1; j < netz.n; ++j) {
            const std::int32_t hin = m[i][j];
            const std::int32_t her = m[j][i];
            const std::int64_t staerkste = netz.groesstewert;
            if (hin > 0 && her > 0) {
                kanteanlegen(g, knotenliste, i, j, "gegenseitig", kGegenseitigfarbe, false, true, std::max(hin, her), staerkste);
            } else if (hin < 0 && her < 0) {
                kanteanlegen(g, knotenliste, i, j, "gegenseitigeablehnung", kAblehnungsfarbe, true, true,
                             std::min(hin, her), staerkste);
            } else {
                const std::pair<std::int32_t, std::int32_t> richtungen[] = {{i, j}, {j, i}};
                for (const auto& [von, nach] : richtungen) {
                    const std::int32_t wert = m[von][nach];
                    if (wert > 0)
                        kanteanlegen(g, knotenliste, von, nach, "wahl", kWahlfarbe, false, false, wert, staerkste);
                    else if (wert < 0)
                        kanteanlegen(g, knotenliste, von, nach, "ablehnung", kAblehnungsfarbe, true, false, wert, staerkste);
                }
            }
        }

    const Layout layout(kontext, g, "nop");
    char* daten = nullptr;
    unsigned int laenge = 0;
    const char* const renderer = format == Bildformat::Svg ? "svg" : format == Bildformat::Png ? "png:cairo" : "pdf:cairo";
    if (gvRenderData(kontext, g, renderer, &daten, &laenge) != 0 || daten == nullptr)
        zeichenfehler();
    std::string bild(daten, laenge);
    gvFreeRenderData(daten);
    return bild;
}

}  // namespace

std::string SoziogrammZeichnen(const Laufergebnis& ergebnis, Soziogrammart art, Bildformat format)
{
    const Netz netz = netzaus(ergebnis);
    const Meldungsfang fang;
    GVC_t* const kontext = gemeinsamerkontext();
    if (kontext == nullptr)
        zeichenfehler();
    if (art == Soziogrammart::Netz)
        return zeichnen(kontext, netz, art, netzpositionen(kontext, netz), nullptr, format);
    const Zielscheibe scheibe = zielscheibenpositionen(netz);
    return zeichnen(kontext, netz, art, scheibe.punkte, &scheibe, format);
}

void SoziogrammSchreiben(const std::string& datei, const Laufergebnis& ergebnis, Soziogrammart art)
{
    const std::optional<Bildformat> format = BildformatZuDatei(datei);
    const std::string bild = SoziogrammZeichnen(ergebnis, art, format.value_or(Bildformat::Svg));
    GanzSchreiben(datei, bild);
}
