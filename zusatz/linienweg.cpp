#include "zusatz/linienweg.h"

#include "zusatz/dottext.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kPfeillaenge = 8.0;  // points: arrowsize 0.8 of Graphviz's 10
constexpr int kUmwegtiefe = 6;       // detours within detours, at most

Punkt plus(Punkt a, Punkt b) { return {a.x + b.x, a.y + b.y}; }
Punkt minus(Punkt a, Punkt b) { return {a.x - b.x, a.y - b.y}; }
Punkt mal(Punkt a, double f) { return {a.x * f, a.y * f}; }
double laenge(Punkt a) { return std::sqrt(a.x * a.x + a.y * a.y); }
double kreuz(Punkt a, Punkt b) { return a.x * b.y - a.y * b.x; }

// How far along a to b the point nearest to c lies, from 0 to 1.
double anteil(Punkt a, Punkt b, Punkt c)
{
    const Punkt d = minus(b, a);
    const double q = d.x * d.x + d.y * d.y;
    return q > 0.0 ? std::clamp(((c.x - a.x) * d.x + (c.y - a.y) * d.y) / q, 0.0, 1.0) : 0.0;
}

double abstandzu(Punkt a, Punkt b, Punkt c)
{
    return laenge(minus(c, plus(a, mal(minus(b, a), anteil(a, b, c)))));
}

struct Weg {
    const std::vector<Hindernis>& hindernisse;
    std::int32_t von;
    std::int32_t nach;

    bool frei(std::size_t k) const { return k == static_cast<std::size_t>(von) || k == static_cast<std::size_t>(nach); }

    // The first obstacle that the piece a to b comes too near.
    std::optional<std::size_t> erstes(Punkt a, Punkt b) const
    {
        std::optional<std::size_t> treffer;
        double zuerst = 2.0;
        for (std::size_t k = 0; k < hindernisse.size(); ++k) {
            const Hindernis& h = hindernisse[k];
            if (frei(k) || abstandzu(a, b, h.mitte) >= h.abstand)
                continue;
            if (const double t = anteil(a, b, h.mitte); t < zuerst) {
                zuerst = t;
                treffer = k;
            }
        }
        return treffer;
    }

    bool drinnen(Punkt p) const
    {
        for (std::size_t k = 0; k < hindernisse.size(); ++k)
            if (!frei(k) && laenge(minus(p, hindernisse[k].mitte)) < hindernisse[k].abstand)
                return true;
        return false;
    }

    // A point beside obstacle k, on the side of a to b where its centre is
    // not, and outside every other obstacle.
    Punkt daneben(Punkt a, Punkt b, std::size_t k) const
    {
        const Hindernis& h = hindernisse[k];
        const Punkt d = minus(b, a);
        const double l = std::max(laenge(d), 1e-9);
        Punkt normale{-d.y / l, d.x / l};
        if (kreuz(d, minus(h.mitte, a)) > 0.0)
            normale = mal(normale, -1.0);
        double weite = h.abstand * 1.15;
        Punkt p = plus(h.mitte, mal(normale, weite));
        for (int versuch = 0; versuch < 8 && drinnen(p); ++versuch) {
            weite += h.abstand * 0.5;
            p = plus(h.mitte, mal(normale, weite));
        }
        return p;
    }

    void umgehen(Punkt a, Punkt b, int tiefe, std::vector<Punkt>& punkte) const
    {
        const std::optional<std::size_t> k = erstes(a, b);
        if (!k || tiefe == 0) {
            punkte.push_back(b);
            return;
        }
        const Punkt w = daneben(a, b, *k);
        umgehen(a, w, tiefe - 1, punkte);
        umgehen(w, b, tiefe - 1, punkte);
    }
};

// Where the ray from an obstacle's centre towards p leaves its outline.
Punkt randpunkt(const Hindernis& h, Punkt p)
{
    const Punkt d = minus(p, h.mitte);
    const double l = std::max(laenge(d), 1e-9);
    const Punkt e = mal(d, 1.0 / l);
    double t = h.radius;
    // A convex outline round its centre: the ray crosses one of its edges.
    for (std::size_t i = 0; i < h.umriss.size(); ++i) {
        const Punkt q = h.umriss[i], r = h.umriss[(i + 1) % h.umriss.size()];
        const Punkt kante = minus(r, q);
        const double nenner = kreuz(e, kante);
        if (std::abs(nenner) < 1e-12)
            continue;
        const double s = kreuz(q, e) / nenner;      // along the edge
        const double u = kreuz(q, kante) / nenner;  // along the ray
        if (s >= 0.0 && s <= 1.0 && u > 0.0)
            t = u;
    }
    return plus(h.mitte, mal(e, t));
}

std::string punkttext(Punkt p) { return DotZahl(p.x) + "," + DotZahl(p.y); }

}  // namespace

std::string Linienweg(const std::vector<Hindernis>& hindernisse, std::int32_t von, std::int32_t nach, bool mitende)
{
    const Weg weg{hindernisse, von, nach};
    const Punkt a = hindernisse[von].mitte, b = hindernisse[nach].mitte;
    if (!weg.erstes(a, b))
        return "";
    std::vector<Punkt> punkte{a};
    weg.umgehen(a, b, kUmwegtiefe, punkte);
    // The ends on the outlines, the arrows' room taken off the pieces there.
    const Punkt anfang = randpunkt(hindernisse[von], punkte[1]);
    const Punkt ende = randpunkt(hindernisse[nach], punkte[punkte.size() - 2]);
    const auto zurueck = [](Punkt rand, Punkt nach, double um) {
        const Punkt d = minus(nach, rand);
        return plus(rand, mal(d, std::min(0.5, um / std::max(laenge(d), 1e-9))));
    };
    punkte.front() = zurueck(anfang, punkte[1], mitende ? kPfeillaenge : 0.0);
    punkte.back() = zurueck(ende, punkte[punkte.size() - 2], kPfeillaenge);
    // Graphviz reads the tail's end before the head's.
    std::string pos = mitende ? std::string("s,").append(punkttext(anfang)).append(" ") : std::string();
    pos.append("e,").append(punkttext(ende)).append(" ").append(punkttext(punkte.front()));
    // Each straight piece as a cubic Bézier curve with its control points on it.
    for (std::size_t i = 1; i < punkte.size(); ++i) {
        const Punkt d = minus(punkte[i], punkte[i - 1]);
        for (const Punkt& p : {plus(punkte[i - 1], mal(d, 1.0 / 3.0)), plus(punkte[i - 1], mal(d, 2.0 / 3.0)), punkte[i]})
            pos.append(" ").append(punkttext(p));
    }
    return pos;
}
