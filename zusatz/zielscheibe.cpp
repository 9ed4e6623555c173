#include "zusatz/zielscheibe.h"

#include "zusatz/dottext.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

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

// The persons of a ring and a sector: belegung[r][s].
using Belegung = std::vector<std::vector<std::vector<std::int32_t>>>;

struct Sektor {
    double beginn = 0.0;  // angle, the sector runs clockwise from here
    double spanne = 0.0;
};

// Angles of the sectors. A ring's room grows with its radius, so a sector
// is as wide as the ring that needs the most angle in it: its persons there
// over the ring's index (the centre, index 0, needs none). A slot at the top,
// one person wide on the outer ring, stays free for the rings' labels.
std::vector<Sektor> sektorwinkel(const Belegung& belegung, std::size_t sektoren, bool mitte)
{
    std::vector<double> breite(sektoren, 0.0);
    for (std::size_t r = 0; r < belegung.size(); ++r) {
        const double index = static_cast<double>(r) + (mitte ? 0.0 : 1.0);
        for (std::size_t s = 0; s < sektoren && index > 0.0; ++s)
            breite[s] = std::max(breite[s], static_cast<double>(belegung[r][s].size()) / index);
    }
    const double aussen = static_cast<double>(belegung.size()) - (mitte ? 1.0 : 0.0);
    const double gesamt = std::accumulate(breite.begin(), breite.end(), 1.0 / std::max(1.0, aussen));
    constexpr double pi = std::numbers::pi;
    const double schlitz = 2.0 * pi / gesamt / std::max(1.0, aussen);
    std::vector<Sektor> winkel;
    double w = pi / 2.0 - schlitz / 2.0;
    for (std::size_t s = 0; s < sektoren; ++s) {
        winkel.push_back({w, 2.0 * pi * breite[s] / gesamt});
        w -= winkel.back().spanne;
    }
    return winkel;
}

double winkelvon(const Sektor& sektor, std::size_t platz, std::size_t anzahl)
{
    return sektor.beginn - sektor.spanne * (static_cast<double>(platz) + 0.5) / static_cast<double>(anzahl);
}

// Where a person's partners lie, as an angle clockwise from the sector's
// beginning; a person without partners keeps its own.
double partnerwinkel(const Netz& netz, const Zielscheibe& scheibe, std::int32_t i, const Sektor& sektor)
{
    double x = 0.0, y = 0.0;
    for (std::int32_t j = 0; j < netz.n; ++j)
        if (j != i && ((*netz.matrix)[i][j] != 0 || (*netz.matrix)[j][i] != 0)) {
            const double r = std::hypot(scheibe.punkte[j].x, scheibe.punkte[j].y);
            if (r > 0.0) {
                x += scheibe.punkte[j].x / r;
                y += scheibe.punkte[j].y / r;
            }
        }
    const Punkt& p = x == 0.0 && y == 0.0 ? scheibe.punkte[i] : Punkt{x, y};
    const double w = sektor.beginn - std::atan2(p.y, p.x);
    return w - 2.0 * std::numbers::pi * std::floor(w / (2.0 * std::numbers::pi));
}

// The radius step of evenly spaced rings: wide enough that neighbours on
// each ring stand abstand apart.
double ringschritt(const Belegung& belegung, const std::vector<Sektor>& winkel, bool mitte, double abstand)
{
    double schritt = abstand;
    for (std::size_t r = 0; r < belegung.size(); ++r) {
        const double index = static_cast<double>(r) + (mitte ? 0.0 : 1.0);
        for (std::size_t s = 0; s < winkel.size(); ++s) {
            const std::size_t anzahl = belegung[r][s].size();
            if (anzahl == 0 || index == 0.0)
                continue;
            const double teil = std::min(std::numbers::pi, winkel[s].spanne / static_cast<double>(anzahl));
            schritt = std::max(schritt, abstand / (2.0 * std::sin(teil / 2.0)) / index);
        }
    }
    return schritt;
}

void scheibesetzen(Zielscheibe& scheibe, const Belegung& belegung, const std::vector<Sektor>& winkel)
{
    for (std::size_t r = 0; r < belegung.size(); ++r)
        for (std::size_t s = 0; s < winkel.size(); ++s)
            for (std::size_t k = 0; k < belegung[r][s].size(); ++k) {
                const double w = winkelvon(winkel[s], k, belegung[r][s].size());
                scheibe.punkte[belegung[r][s][k]] = {scheibe.radien[r] * std::cos(w), scheibe.radien[r] * std::sin(w)};
            }
}

// Within each ring and sector the persons go in the order of where their
// partners lie, which shortens the lines; a few rounds settle it.
void ordnen(const Netz& netz, Zielscheibe& scheibe, Belegung& belegung, const std::vector<Sektor>& winkel)
{
    for (int runde = 0; runde < 4; ++runde) {
        for (auto& ring : belegung)
            for (std::size_t s = 0; s < winkel.size(); ++s) {
                std::vector<std::pair<double, std::int32_t>> folge;
                for (const std::int32_t i : ring[s])
                    folge.emplace_back(partnerwinkel(netz, scheibe, i, winkel[s]), i);
                std::sort(folge.begin(), folge.end());
                std::transform(folge.begin(), folge.end(), ring[s].begin(), [](const auto& f) { return f.second; });
            }
        scheibesetzen(scheibe, belegung, winkel);
    }
}

}  // namespace

Zielscheibe ZielscheibeLegen(const Netz& netz, const std::vector<double>& platz)
{
    Zielscheibe scheibe;
    const std::vector<std::size_t> ring = ringeverteilen(netz, scheibe.ringtexte);
    const std::vector<std::vector<std::int32_t>> sektoren = sektorenbilden(netz);
    Belegung belegung(scheibe.ringtexte.size(), std::vector<std::vector<std::int32_t>>(sektoren.size()));
    for (std::size_t s = 0; s < sektoren.size(); ++s)
        for (const std::int32_t i : sektoren[s])
            belegung[ring[i]][s].push_back(i);
    const bool mitte = std::count(ring.begin(), ring.end(), 0u) == 1;
    const std::vector<Sektor> winkel = sektorwinkel(belegung, sektoren.size(), mitte);
    for (std::size_t s = 1; s < winkel.size(); ++s)
        scheibe.sektorgrenzen.push_back(winkel[s].beginn);
    for (std::int32_t i = 0; i < netz.n; ++i)
        scheibe.abstand = std::max(scheibe.abstand, platz[i]);
    const double schritt = ringschritt(belegung, winkel, mitte, scheibe.abstand);
    for (std::size_t r = 0; r < belegung.size(); ++r)
        scheibe.radien.push_back(schritt * (static_cast<double>(r) + (mitte ? 0.0 : 1.0)));
    scheibe.punkte.resize(static_cast<std::size_t>(netz.n));
    scheibesetzen(scheibe, belegung, winkel);
    ordnen(netz, scheibe, belegung, winkel);
    return scheibe;
}

std::string ZielscheibenHintergrund(const Zielscheibe& scheibe)
{
    std::string ops = "c " + std::to_string(kRingfarbe.size()) + " -" + std::string(kRingfarbe) + " S 6 -dashed ";
    const double aussen = scheibe.radien.back();
    for (const double r : scheibe.radien)
        if (r > 0.0)
            ops += "e 0 0 " + DotZahl(r) + " " + DotZahl(r) + " ";
    const double innen = scheibe.radien.front() > 0.0 ? 0.0 : scheibe.radien[std::min<std::size_t>(1, scheibe.radien.size() - 1)] / 2.0;
    for (const double w : scheibe.sektorgrenzen)
        ops += "L 2 " + DotZahl(innen * std::cos(w)) + " " + DotZahl(innen * std::sin(w)) + " " + DotZahl(aussen * std::cos(w)) +
               " " + DotZahl(aussen * std::sin(w)) + " ";
    return ops;
}

std::string ZielscheibenRinge(const Zielscheibe& scheibe)
{
    std::string dot;
    for (std::size_t r = 0; r < scheibe.radien.size(); ++r) {
        // The centre's label lies in the gap above the person there.
        const double y = scheibe.radien[r] > 0.0 ? scheibe.radien[r] : scheibe.abstand / 2.0 + 4.0;
        dot += DotAnweisung("\"ring" + std::to_string(r + 1) + "\"")
                   .setze("id", "ring_" + std::to_string(r + 1))
                   .setze("shape", "plaintext")
                   .setze("fixedsize", "false")
                   .setze("label", scheibe.ringtexte[r])
                   .setze("fontsize", "9")
                   .setze("fontcolor", "#555555")
                   .setze("style", "filled")
                   .setze("fillcolor", "#FFFFFF")
                   .setze("width", "0.1")
                   .setze("height", "0.1")
                   .setze("margin", "0.02")
                   .setze("pos", "0," + DotZahl(y) + "!")
                   .ende();
    }
    const double rand = scheibe.radien.back() + scheibe.abstand / 2.0;
    for (const double v : {-rand, rand})
        dot += DotAnweisung(v < 0 ? "\"ecke1\"" : "\"ecke2\"")
                   .setze("style", "invis")
                   .setze("shape", "point")
                   .setze("width", "0.01")
                   .setze("pos", DotZahl(v) + "," + DotZahl(v) + "!")
                   .ende();
    return dot;
}