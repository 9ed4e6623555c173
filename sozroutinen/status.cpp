#include "sozroutinen/status.h"

#include <cmath>
#include <cstddef>
#include <utility>

// Every floating-point step is one plain double operation in a fixed order
// (the file is compiled without contraction into fused multiply-adds), so
// each processor gets the same bits.

namespace {

constexpr double kAlpha = 0.05;

// Standardised values and p values can sit exactly on a bound (a class of
// three chosen 0, 1 and 2 times has z values -1, 0 and 1); rounding must not
// then push them across. A value within this distance counts as on it.
constexpr double kToleranz = 1e-9;
bool ueber(double x, double grenze) { return x > grenze + kToleranz; }
bool unter(double x, double grenze) { return x < grenze - kToleranz; }

std::vector<Personenstatus> zaehlen(const integermatrix& m)
{
    const std::size_t n = m.size();
    std::vector<Personenstatus> personen(n);
    for (std::size_t q = 0; q < n; ++q) {
        Personenstatus& s = personen[q];
        for (std::size_t p = 0; p < n; ++p) {
            if (p == q)
                continue;
            s.gewaehlt += m[p][q] > 0;
            s.abgelehnt += m[p][q] < 0;
            s.gegenseitig += m[p][q] > 0 && m[q][p] > 0;
            s.wahlen += m[q][p] > 0;
            s.ablehnungen += m[q][p] < 0;
        }
    }
    return personen;
}

// x - mean over the sample standard deviation (divisor n - 1), as R's
// scale() computes it; false, x untouched, when that deviation is 0.
bool standardisieren(std::vector<double>& x)
{
    const double n = static_cast<double>(x.size());
    double summe = 0.0;
    for (const double v : x)
        summe += v;
    const double mittel = summe / n;
    double quadrate = 0.0;
    for (const double v : x)
        quadrate += (v - mittel) * (v - mittel);
    const double s = std::sqrt(quadrate / (n - 1.0));
    if (s == 0.0)
        return false;
    for (double& v : x)
        v = (v - mittel) / s;
    return true;
}

// Whether zLM - zLL (richtung 1) or zLM + zLL (richtung -1) is the same for
// everybody: exactly when the deviations of the two counts from their means
// are proportional with that sign. Decided on the integers n * x - sum, so
// that rounding noise never passes for a spread.
bool gleichlaufend(const std::vector<Personenstatus>& personen, int richtung)
{
    const auto n = static_cast<std::int64_t>(personen.size());
    std::int64_t summelm = 0, summell = 0;
    for (const Personenstatus& s : personen) {
        summelm += s.gewaehlt;
        summell += s.abgelehnt;
    }
    std::vector<std::pair<__int128, __int128>> d;
    for (const Personenstatus& s : personen)
        d.emplace_back(n * s.gewaehlt - summelm, n * s.abgelehnt - summell);
    std::size_t j = 0;  // a person off the mean of rejections: one exists
    while (d[j].second == 0)
        ++j;
    if ((d[j].first > 0) != (richtung * d[j].second > 0) || d[j].first == 0)
        return false;
    for (const auto& [lm, ll] : d)
        if (lm * d[j].second != d[j].first * ll)
            return false;
    return true;
}

// Why the class has no status; empty when it has one.
std::string ohnestatus(const std::vector<Personenstatus>& personen)
{
    if (personen.size() < 3)
        return "mit weniger als 3 Personen keine Statusgruppen";
    bool gleichgewaehlt = true, gleichabgelehnt = true, ablehnung = false;
    for (const Personenstatus& s : personen) {
        gleichgewaehlt = gleichgewaehlt && s.gewaehlt == personen[0].gewaehlt;
        gleichabgelehnt = gleichabgelehnt && s.abgelehnt == personen[0].abgelehnt;
        ablehnung = ablehnung || s.abgelehnt > 0;
    }
    if (!ablehnung)
        return "ohne Ablehnungen keine Statusgruppen";
    if (gleichgewaehlt)
        return "alle gleich oft gewählt: keine Statusgruppen";
    if (gleichabgelehnt)
        return "alle gleich oft abgelehnt: keine Statusgruppen";
    if (gleichlaufend(personen, 1))
        return "soziale Präferenz (SP) ohne Streuung: keine Statusgruppen";
    if (gleichlaufend(personen, -1))
        return "sozialer Einfluss (SI) ohne Streuung: keine Statusgruppen";
    return "";
}

Statusgruppe coiedodge(const Personenstatus& s)
{
    if (ueber(s.sp, 1.0) && s.zlm > 0.0 && s.zll < 0.0)
        return Statusgruppe::Beliebt;
    if (unter(s.sp, -1.0) && s.zlm < 0.0 && s.zll > 0.0)
        return Statusgruppe::Abgelehnt;
    if (unter(s.si, -1.0) && s.zlm < 0.0 && s.zll < 0.0)
        return Statusgruppe::Unbeachtet;
    if (ueber(s.si, 1.0) && s.zlm > 0.0 && s.zll > 0.0)
        return Statusgruppe::Kontrovers;
    if (ueber(s.sp, -0.5) && unter(s.sp, 0.5))
        return Statusgruppe::Durchschnittlich;
    return Statusgruppe::NichtEingeordnet;
}

// zLM and zLL, then SP and SI standardised again; the signs of zLM and zLL
// are exact (a count off its mean lies at least 1/n from it).
void coiedodgerechnen(std::vector<Personenstatus>& personen)
{
    std::vector<double> lm, ll;
    for (const Personenstatus& s : personen) {
        lm.push_back(s.gewaehlt);
        ll.push_back(s.abgelehnt);
    }
    standardisieren(lm);
    standardisieren(ll);
    std::vector<double> sp, si;
    for (std::size_t i = 0; i < personen.size(); ++i) {
        sp.push_back(lm[i] - ll[i]);
        si.push_back(lm[i] + ll[i]);
    }
    // ohnestatus has ruled out a spread of 0; rounding cannot make one.
    standardisieren(sp);
    standardisieren(si);
    for (std::size_t i = 0; i < personen.size(); ++i) {
        Personenstatus& s = personen[i];
        s.zlm = lm[i];
        s.zll = ll[i];
        s.sp = sp[i];
        s.si = si[i];
        s.coiedodge = coiedodge(s);
    }
}

// The distribution of the number of hits of independent trials, trial t
// hitting with probability treffer[t] / teiler: the Poisson-binomial
// distribution, by convolution.
std::vector<double> verteilung(const std::vector<std::int32_t>& treffer, std::int32_t teiler)
{
    std::vector<double> f(treffer.size() + 1, 0.0);
    f[0] = 1.0;
    const double t = teiler;
    for (std::size_t k = 0; k < treffer.size(); ++k) {
        const double ja = treffer[k] / t;
        const double nein = (teiler - treffer[k]) / t;
        for (std::size_t j = k + 1; j > 0; --j)
            f[j] = f[j] * nein + f[j - 1] * ja;
        f[0] = f[0] * nein;
    }
    return f;
}

double ab(const std::vector<double>& f, std::int32_t wert)
{
    double p = 0.0;
    for (auto j = static_cast<std::size_t>(wert); j < f.size(); ++j)
        p += f[j];
    return p;
}

double bis(const std::vector<double>& f, std::int32_t wert)
{
    double p = 0.0;
    for (std::size_t j = 0; j <= static_cast<std::size_t>(wert); ++j)
        p += f[j];
    return p;
}

// What the raters other than q gave, for the chances of q.
struct Rater {
    std::vector<std::int32_t> wahlen, ablehnungen, beide;
    std::int64_t summewahlen = 0, summeablehnungen = 0;
};

Rater rater(const std::vector<Personenstatus>& personen, std::size_t q)
{
    Rater r;
    for (std::size_t p = 0; p < personen.size(); ++p) {
        if (p == q)
            continue;
        r.wahlen.push_back(personen[p].wahlen);
        r.ablehnungen.push_back(personen[p].ablehnungen);
        r.beide.push_back(personen[p].wahlen + personen[p].ablehnungen);
        r.summewahlen += personen[p].wahlen;
        r.summeablehnungen += personen[p].ablehnungen;
    }
    return r;
}

// -1, 0 or 1 as the count lies below, on or above its expectation, compared
// in integers: count * (n - 1) against the raters' nominations.
int gegenerwartung(std::int32_t anzahl, std::int32_t teiler, std::int64_t nominierungen)
{
    const std::int64_t links = std::int64_t{anzahl} * teiler;
    return (links > nominierungen) - (links < nominierungen);
}

void newcombbukowski(std::vector<Personenstatus>& personen)
{
    const auto teiler = static_cast<std::int32_t>(personen.size() - 1);
    for (std::size_t q = 0; q < personen.size(); ++q) {
        Personenstatus& s = personen[q];
        const Rater r = rater(personen, q);
        s.plm = ab(verteilung(r.wahlen, teiler), s.gewaehlt);
        s.pll = ab(verteilung(r.ablehnungen, teiler), s.abgelehnt);
        s.plmll = bis(verteilung(r.beide, teiler), s.gewaehlt + s.abgelehnt);
        const int lm = gegenerwartung(s.gewaehlt, teiler, r.summewahlen);
        const int ll = gegenerwartung(s.abgelehnt, teiler, r.summeablehnungen);
        const bool lmsignifikant = !ueber(s.plm, kAlpha);
        const bool llsignifikant = !ueber(s.pll, kAlpha);
        if (lmsignifikant && ll < 0)
            s.newcombbukowski = Statusgruppe::Beliebt;
        else if (llsignifikant && lm < 0)
            s.newcombbukowski = Statusgruppe::Abgelehnt;
        else if ((lmsignifikant && ll > 0) || (llsignifikant && lm > 0))
            s.newcombbukowski = Statusgruppe::Kontrovers;
        else if (!ueber(s.plmll, kAlpha))
            s.newcombbukowski = Statusgruppe::Unbeachtet;
        else
            s.newcombbukowski = Statusgruppe::Durchschnittlich;
    }
}

}  // namespace

std::string_view Statusname(Statusgruppe g)
{
    switch (g) {
    case Statusgruppe::Beliebt:
        return "beliebt";
    case Statusgruppe::Abgelehnt:
        return "abgelehnt";
    case Statusgruppe::Unbeachtet:
        return "unbeachtet";
    case Statusgruppe::Kontrovers:
        return "kontrovers";
    case Statusgruppe::Durchschnittlich:
        return "durchschnittlich";
    case Statusgruppe::NichtEingeordnet:
        return "nicht eingeordnet";
    case Statusgruppe::Keine:
        break;
    }
    return "";
}

Klassenstatus StatusBerechnen(const integermatrix& m)
{
    Klassenstatus k;
    k.personen = zaehlen(m);
    k.ohnestatus = ohnestatus(k.personen);
    if (k.ohnestatus.empty()) {
        coiedodgerechnen(k.personen);
        newcombbukowski(k.personen);
    }
    return k;
}
