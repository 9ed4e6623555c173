#include "zusatz/zielscheibe.h"

#include "zusatz/dottext.h"
#include "zusatz/kreisfunktionen.h"

#include "textio/namen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <tuple>

namespace {

constexpr std::string_view kRingfarbe = "#BBBBBB";

// The rings by rank: each distinct number of times chosen its own ring, the
// most chosen innermost; with more than kRinge ranks neighbouring ones share
// a ring. The unchosen always have the outer ring. Returns each person's ring.
std::vector<std::size_t> ringeverteilen(const Netz& netz, std::vector<std::string>& texte)
{
    constexpr std::size_t kRinge = 6;
    std::vector<std::int32_t> werte;
    for (const std::int32_t c : netz.gewaehlt)
        if (c > 0)
            werte.push_back(c);
    std::sort(werte.begin(), werte.end(), std::greater<>());
    werte.erase(std::unique(werte.begin(), werte.end()), werte.end());
    const std::size_t baender = std::min(werte.size(), kRinge);
    std::vector<std::size_t> ring(netz.n, baender);
    for (std::size_t b = 0; b < baender; ++b) {
        const std::int32_t hoechster = werte[b * werte.size() / baender];
        const std::int32_t niedrigster = werte[(b + 1) * werte.size() / baender - 1];
        for (std::int32_t i = 0; i < netz.n; ++i)
            if (netz.gewaehlt[i] <= hoechster && netz.gewaehlt[i] >= niedrigster)
                ring[i] = b;
        texte.push_back(hoechster == niedrigster
                            ? std::to_string(hoechster) + "\u00D7"
                            : std::to_string(niedrigster) + "\u2013" + std::to_string(hoechster) + "\u00D7");
    }
    if (std::count(netz.gewaehlt.begin(), netz.gewaehlt.end(), 0) > 0)
        texte.emplace_back("0\u00D7");
    return ring;
}

// A sector per subgroup (the persons in none share one); without subgroups a
// sector per group of the report, the persons alone sharing one.
std::vector<std::vector<std::int32_t>> sektorenbilden(const Netz& netz)
{
    std::vector<std::vector<std::int32_t>> sektoren;
    std::vector<std::int32_t> uebrige;
    if (netz.untergruppen > 0) {
        sektoren.resize(static_cast<std::size_t>(netz.untergruppen));
        for (std::int32_t i = 0; i < netz.n; ++i)
            (netz.untergruppe[i] > 0 ? sektoren[static_cast<std::size_t>(netz.untergruppe[i] - 1)] : uebrige)
                .push_back(i);
    } else {
        for (const std::vector<std::int32_t>& mitglieder : netz.cliquen) {
            std::vector<std::int32_t>& ziel = mitglieder.size() == 1 ? uebrige : sektoren.emplace_back();
            ziel.insert(ziel.end(), mitglieder.begin(), mitglieder.end());
        }
    }
    if (!uebrige.empty())
        sektoren.push_back(uebrige);
    std::erase_if(sektoren, [](const std::vector<std::int32_t>& s) { return s.empty(); });
    return sektoren;
}

constexpr double kLuecke = 14.0;  // points between two persons, as in the network view
constexpr double kPi = std::numbers::pi;

// Angles go clockwise from the top, where the rings' labels lie.
Punkt ort(double radius, double winkel) { return {radius * Sinus(winkel), radius * Kosinus(winkel)}; }

// A person's extent along the ring (quer false) or across it, at winkel:
// its shape, or the box of its label seen from that direction.
double ausdehnung(const Personenmass& m, double winkel, bool quer)
{
    const double s = std::abs(Sinus(winkel)), c = std::abs(Kosinus(winkel));
    const double text = quer ? m.textbreite * s + m.texthoehe * c : m.textbreite * c + m.texthoehe * s;
    return std::max(2.0 * m.form.radius, text);
}

double ringtextbreite(std::string_view text, double schrift)
{
    return static_cast<double>(Utf8Zeichenzahl(text)) * 0.62 * schrift;
}

// One ring: its persons in order round it, with their extents along it; the
// label at the top counts as the first, fixed at angle 0.
struct Ring {
    std::vector<std::int32_t> personen;
    std::vector<double> ausdehnungen;  // the label's first
    double radius = 0.0;
};

// The angle that two neighbours of extents a and b need at radius r.
double luecke(double a, double b, double r)
{
    const double sehne = (a + b) / 2.0 + kLuecke;
    return sehne >= 2.0 * r ? kPi : 2.0 * Arkussinus(sehne / (2.0 * r));
}

double umlauf(const Ring& ring, double r)
{
    double summe = 0.0;
    const std::size_t k = ring.ausdehnungen.size();
    for (std::size_t i = 0; i < k; ++i)
        summe += luecke(ring.ausdehnungen[i], ring.ausdehnungen[(i + 1) % k], r);
    return summe;
}

// The least radius at which the ring holds its persons and its label.
double kleinsterradius(const Ring& ring)
{
    double unten = 1.0, oben = 1.0;
    while (umlauf(ring, oben) > 2.0 * kPi)
        oben *= 2.0;
    for (int schritt = 0; schritt < 40; ++schritt) {
        const double mitte = (unten + oben) / 2.0;
        (umlauf(ring, mitte) > 2.0 * kPi ? unten : oben) = mitte;
    }
    return oben;
}

// The angles nearest to wunsch (in the ring's order) that keep every two
// neighbours their gap and the label its slot: a least-squares fit under
// order constraints, solved by pooling adjacent violators.
std::vector<double> winkelsetzen(const Ring& ring, const std::vector<double>& wunsch)
{
    const std::size_t m = ring.personen.size();
    std::vector<double> versatz(m, 0.0);  // the gaps before each, from the first
    for (std::size_t j = 1; j < m; ++j)
        versatz[j] = versatz[j - 1] + luecke(ring.ausdehnungen[j], ring.ausdehnungen[j + 1], ring.radius);
    const double unten = luecke(ring.ausdehnungen[0], ring.ausdehnungen[1], ring.radius);
    const double oben = 2.0 * kPi - luecke(ring.ausdehnungen[m], ring.ausdehnungen[0], ring.radius) - versatz[m - 1];
    std::vector<double> summe, anzahl;
    for (std::size_t j = 0; j < m; ++j) {
        summe.push_back(wunsch[j] - versatz[j]);
        anzahl.push_back(1.0);
        while (summe.size() > 1 && summe[summe.size() - 2] / anzahl[anzahl.size() - 2] > summe.back() / anzahl.back()) {
            summe[summe.size() - 2] += summe.back();
            anzahl[anzahl.size() - 2] += anzahl.back();
            summe.pop_back();
            anzahl.pop_back();
        }
    }
    std::vector<double> winkel;
    for (std::size_t b = 0; b < summe.size(); ++b)
        for (int k = 0; k < static_cast<int>(anzahl[b]); ++k)
            winkel.push_back(std::clamp(summe[b] / anzahl[b], unten, std::max(unten, oben)) + versatz[winkel.size()]);
    return winkel;
}

// Where a person's partners lie, as an angle; its own when it has none or
// their directions cancel out but for rounding.
double partnerwinkel(const Netz& netz, const std::vector<Punkt>& punkte, std::int32_t i)
{
    Punkt summe;
    for (std::int32_t j = 0; j < netz.n; ++j)
        if (j != i && ((*netz.matrix)[i][j] != 0 || (*netz.matrix)[j][i] != 0)) {
            const double r = std::sqrt(punkte[j].x * punkte[j].x + punkte[j].y * punkte[j].y);
            if (r > 0.0)
                summe = {summe.x + punkte[j].x / r, summe.y + punkte[j].y / r};
        }
    const Punkt& p = std::abs(summe.x) + std::abs(summe.y) < 1e-9 ? punkte[i] : summe;
    return Arkustangens(p.x, p.y);
}

// The angle a - b folded into (-pi, pi].
double unterschied(double a, double b)
{
    const double d = std::remainder(a - b, 2.0 * kPi);
    return d <= -kPi ? d + 2.0 * kPi : d;
}

struct Anordnung {
    std::vector<Ring> ringe;
    std::vector<std::int32_t> sektor;     // of each person
    std::vector<double> sektormitte;      // angle of each sector's middle
    std::vector<double> winkel;           // of each person
    std::vector<double> ringtext;         // width of each ring's label
};

// The extents along each ring at the persons' present angles.
void ausdehnungensetzen(Anordnung& a, const std::vector<Personenmass>& masse, bool erste)
{
    for (std::size_t r = 0; r < a.ringe.size(); ++r) {
        Ring& ring = a.ringe[r];
        ring.ausdehnungen = {a.ringtext[r]};
        for (const std::int32_t i : ring.personen)
            ring.ausdehnungen.push_back(erste ? std::max(2.0 * masse[i].form.radius, masse[i].textbreite)
                                              : ausdehnung(masse[i], a.winkel[i], false));
    }
}

// How far ring r must lie outside ring r - 1: the persons that stand
// side by side across the two keep their gap.
double ringabstand(const Anordnung& a, const std::vector<Personenmass>& masse, std::size_t r, bool erste)
{
    double abstand = 0.0;
    for (const std::int32_t i : a.ringe[r - 1].personen)
        for (const std::int32_t j : a.ringe[r].personen) {
            const double formen = masse[i].form.radius + masse[j].form.radius + kLuecke;
            const double quer = (ausdehnung(masse[i], a.winkel[i], true) + ausdehnung(masse[j], a.winkel[j], true)) / 2.0 + kLuecke;
            const double laengs = (ausdehnung(masse[i], a.winkel[i], false) + ausdehnung(masse[j], a.winkel[j], false)) / 2.0;
            const bool nebeneinander = erste || std::abs(unterschied(a.winkel[i], a.winkel[j])) * a.ringe[r].radius < laengs;
            abstand = std::max(abstand, nebeneinander ? std::max(formen, quer) : formen);
        }
    return abstand;
}

// One round: the rings' radii from the inside out, then the angles.
void runde(Anordnung& a, const std::vector<Personenmass>& masse, bool erste, bool mitte)
{
    ausdehnungensetzen(a, masse, erste);
    for (std::size_t r = 0; r < a.ringe.size(); ++r) {
        Ring& ring = a.ringe[r];
        if (r == 0 && mitte) {
            ring.radius = 0.0;
            a.winkel[ring.personen.front()] = 0.0;
            continue;
        }
        const double vorher = r == 0 ? 0.0 : a.ringe[r - 1].radius;
        ring.radius = std::max(kleinsterradius(ring), r == 0 ? 0.0 : vorher + ringabstand(a, masse, r, erste));
        std::vector<double> wunsch;
        for (std::size_t k = 0; k < ring.personen.size(); ++k) {
            // Each sector's persons of this ring close together round its middle.
            const std::int32_t s = a.sektor[ring.personen[k]];
            std::size_t erster = k, letzter = k;
            while (erster > 0 && a.sektor[ring.personen[erster - 1]] == s)
                --erster;
            while (letzter + 1 < ring.personen.size() && a.sektor[ring.personen[letzter + 1]] == s)
                ++letzter;
            const double schritt = luecke(ring.ausdehnungen[k + 1], ring.ausdehnungen[k + 1], ring.radius);
            wunsch.push_back(a.sektormitte[s] + schritt * (static_cast<double>(k - erster) -
                                                           static_cast<double>(letzter - erster) / 2.0));
        }
        const std::vector<double> winkel = winkelsetzen(ring, wunsch);
        for (std::size_t k = 0; k < ring.personen.size(); ++k)
            a.winkel[ring.personen[k]] = winkel[k];
    }
}

// Within each ring and sector the persons go in the order of where their
// partners lie, which shortens the lines. The order goes by whole
// billionths of a radian, so that directions that differ only by rounding
// go by person number.
void ordnen(Anordnung& a, const Netz& netz, const std::vector<Punkt>& punkte)
{
    for (Ring& ring : a.ringe) {
        std::vector<std::tuple<std::int32_t, std::int64_t, std::int32_t>> folge;
        for (const std::int32_t i : ring.personen) {
            const std::int32_t s = a.sektor[i];
            const double winkel = unterschied(partnerwinkel(netz, punkte, i), a.sektormitte[s]);
            folge.emplace_back(s, std::llround(winkel * 1e9), i);
        }
        std::sort(folge.begin(), folge.end());
        std::transform(folge.begin(), folge.end(), ring.personen.begin(), [](const auto& f) { return std::get<2>(f); });
    }
}

std::vector<Punkt> punktevon(const Anordnung& a, std::int32_t n, const std::vector<std::size_t>& ring)
{
    std::vector<Punkt> punkte;
    for (std::int32_t i = 0; i < n; ++i)
        punkte.push_back(ort(a.ringe[ring[i]].radius, a.winkel[i]));
    return punkte;
}

Anordnung anordnen(const Netz& netz, const std::vector<std::size_t>& ring, const std::vector<std::string>& texte)
{
    Anordnung a;
    a.ringe.resize(texte.size());
    a.sektor.assign(netz.n, 0);
    a.winkel.assign(netz.n, 0.0);
    const std::vector<std::vector<std::int32_t>> sektoren = sektorenbilden(netz);
    // Each sector a share of the circle by its number of persons.
    double vorher = 0.0;
    for (std::size_t s = 0; s < sektoren.size(); ++s) {
        const double anteil = static_cast<double>(sektoren[s].size()) / std::max(1, netz.n);
        a.sektormitte.push_back(2.0 * kPi * (vorher + anteil / 2.0));
        vorher += anteil;
        for (const std::int32_t i : sektoren[s]) {
            a.sektor[i] = static_cast<std::int32_t>(s);
            a.ringe[ring[i]].personen.push_back(i);
        }
    }
    for (const std::string& text : texte)
        a.ringtext.push_back(ringtextbreite(text, netz.schrift) + 6.0);
    return a;
}

}  // namespace

Zielscheibe ZielscheibeLegen(const Netz& netz, const std::vector<Personenmass>& masse)
{
    Zielscheibe scheibe;
    const std::vector<std::size_t> ring = ringeverteilen(netz, scheibe.ringtexte);
    Anordnung a = anordnen(netz, ring, scheibe.ringtexte);
    const bool mitte = !a.ringe.empty() && a.ringe.front().personen.size() == 1;
    for (int r = 0; r < 4; ++r) {
        runde(a, masse, r == 0, mitte);
        if (r < 2)
            ordnen(a, netz, punktevon(a, netz.n, ring));
    }
    scheibe.punkte = punktevon(a, netz.n, ring);
    for (std::int32_t i = 0; i < netz.n; ++i) {
        Hindernis h = masse[i].form;
        h.mitte = scheibe.punkte[i];
        scheibe.hindernisse.push_back(h);
        const Punkt& p = scheibe.punkte[i];
        const double ausdehnung = std::max(2.0 * masse[i].form.radius, masse[i].textbreite);
        scheibe.halbmesser = std::max(scheibe.halbmesser, std::max(std::abs(p.x), std::abs(p.y)) + ausdehnung / 2.0);
    }
    for (std::size_t r = 0; r < a.ringe.size(); ++r) {
        scheibe.radien.push_back(a.ringe[r].radius);
        // The centre's label lies just above the person there.
        const double y = a.ringe[r].radius > 0.0 ? a.ringe[r].radius
                                                  : masse[a.ringe[r].personen.front()].form.radius + netz.schrift;
        scheibe.ringtextorte.push_back({0.0, y});
        const double halb = a.ringtext[r] / 2.0;
        scheibe.hindernisse.push_back({{0.0, y}, halb, {}, halb});
        scheibe.halbmesser = std::max(scheibe.halbmesser, a.ringe[r].radius + netz.schrift);
    }
    scheibe.halbmesser += kLuecke / 2.0;
    scheibe.ringschrift = netz.schrift;
    return scheibe;
}

std::string ZielscheibenHintergrund(const Zielscheibe& scheibe)
{
    std::string ops = "c " + std::to_string(kRingfarbe.size()) + " -" + std::string(kRingfarbe) + " S 6 -dashed ";
    for (const double r : scheibe.radien)
        if (r > 0.0)
            ops += "e 0 0 " + DotZahl(r) + " " + DotZahl(r) + " ";
    return ops;
}

std::string ZielscheibenRinge(const Zielscheibe& scheibe)
{
    std::string dot;
    for (std::size_t r = 0; r < scheibe.radien.size(); ++r)
        dot += DotAnweisung("\"ring" + std::to_string(r + 1) + "\"")
                   .setze("id", "ring_" + std::to_string(r + 1))
                   .setze("shape", "plaintext")
                   .setze("fixedsize", "false")
                   .setze("label", scheibe.ringtexte[r])
                   .setze("fontsize", DotZahl(scheibe.ringschrift))
                   .setze("fontcolor", "#555555")
                   .setze("style", "filled")
                   .setze("fillcolor", "#FFFFFF")
                   .setze("width", "0.1")
                   .setze("height", "0.1")
                   .setze("margin", "0.02")
                   .setze("pos", DotZahl(scheibe.ringtextorte[r].x) + "," + DotZahl(scheibe.ringtextorte[r].y) + "!")
                   .ende();
    for (const double v : {-scheibe.halbmesser, scheibe.halbmesser})
        dot += DotAnweisung(v < 0 ? "\"ecke1\"" : "\"ecke2\"")
                   .setze("style", "invis")
                   .setze("shape", "point")
                   .setze("width", "0.01")
                   .setze("pos", DotZahl(v) + "," + DotZahl(v) + "!")
                   .ende();
    return dot;
}
