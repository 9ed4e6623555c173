#include "sozroutinen/matrixrechnung.h"

#include "basis/parallel.h"
#include "basis/gleitkomma.h"
#include "basis/erweitert.h"

#include <cmath>
#include <cstddef>
#include <vector>

// Every step runs in extended precision and is rounded to double only where
// it is stored. Rounding twice (to 64 bits, then to 53) can differ from a
// single double operation, so no step may be written as plain double
// arithmetic.

namespace {

// Rows of a matrix result are computed on all cores once a call has this much
// work (multiplications or additions); below it, waking the threads costs
// more than it saves. Every failure of these computations is the same
// overflow, so which row meets it first does not matter.
constexpr std::int64_t kParallelAb = 1 << 20;
std::int64_t parallelschwelle = kParallelAb;

std::int32_t parallelab(std::int64_t arbeit, std::int32_t n) { return arbeit >= parallelschwelle ? 2 : n + 1; }

realvektor nullvektor(std::int32_t n) { return realvektor(static_cast<std::size_t>(n), 0.0); }

realmatrix nullmatrix(std::int32_t n)
{
    return realmatrix(static_cast<std::size_t>(n), nullvektor(n));
}

}  // namespace

std::int64_t parallelabsetzen(std::int64_t arbeit)
{
    const std::int64_t bisher = parallelschwelle;
    parallelschwelle = arbeit > 0 ? arbeit : kParallelAb;
    return bisher;
}

double potenz(std::int32_t k, double x)
{
    const std::optional<double> r = potenzohneueberlauf(k, x);
    if (!r)
        FailOverflow();
    return *r;
}

std::optional<double> potenzohneueberlauf(std::int32_t k, double x)
{
    double r = x;
    for (std::int32_t i = 2; i <= k; ++i) {
        const erweitert produkt = static_cast<erweitert>(r) * x;
        if (erw::fabs(produkt) >= kDoubleUeberlauf)
            return std::nullopt;
        r = static_cast<double>(produkt);
    }
    return r;
}

template <class Matrix>
realvektor summen(const Matrix& a, std::int32_t n, Summenrichtung richtung)
{
    realvektor r = nullvektor(n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            r[i] = Addiert(r[i], static_cast<erweitert>(richtung == Summenrichtung::Zeilen ? a[i][j] : a[j][i]));
    return r;
}

template realvektor summen(const integermatrix& a, std::int32_t n, Summenrichtung richtung);
template realvektor summen(const realmatrix& a, std::int32_t n, Summenrichtung richtung);

realmatrix matrixprodukt(const realmatrix& a, const realmatrix& b, std::int32_t n)
{
    // A term with a zero factor adds a zero, which leaves the sum as it was
    // (sums start at +0 and never become -0), so only the nonzero entries of
    // b are visited. Each element still takes its terms in ascending t.
    std::vector<std::vector<std::int32_t>> besetzt(static_cast<std::size_t>(n));
    for (std::int32_t t = 0; t < n; ++t)
        for (std::int32_t j = 0; j < n; ++j)
            if (b[t][j] != 0.0)
                besetzt[t].push_back(j);
    std::int64_t besetzte = 0;
    for (const auto& spalten : besetzt)
        besetzte += static_cast<std::int64_t>(spalten.size());
    realmatrix c = nullmatrix(n);
    parallelfuer(n, parallelab(besetzte * n, n), [&](std::int32_t i) {
        realvektor& zeile = c[i];
        for (std::int32_t t = 0; t < n; ++t) {
            const erweitert faktor = a[i][t];
            if (faktor == erweitert(0.0L))
                continue;
            for (const std::int32_t j : besetzt[t])
                zeile[j] = Addiert(zeile[j], faktor * b[t][j]);
        }
    });
    return c;
}

realmatrix matrixsumme(const realmatrix& a, const realmatrix& b, std::int32_t n)
{
    realmatrix c = nullmatrix(n);
    parallelfuer(n, parallelab(static_cast<std::int64_t>(n) * n, n), [&](std::int32_t i) {
        for (std::int32_t j = 0; j < n; ++j)
            c[i][j] = AlsDouble(static_cast<erweitert>(a[i][j]) + b[i][j]);
    });
    return c;
}

realmatrix skalieren(const realmatrix& a, std::int32_t n, double x)
{
    realmatrix c = nullmatrix(n);
    parallelfuer(n, parallelab(static_cast<std::int64_t>(n) * n, n), [&](std::int32_t i) {
        for (std::int32_t j = 0; j < n; ++j)
            c[i][j] = AlsDouble(static_cast<erweitert>(a[i][j]) * x);
    });
    return c;
}

double maximum(const realvektor& v, std::int32_t n)
{
    return v[maximumindex(v, n)];
}

std::int32_t maximumindex(const realvektor& v, std::int32_t n)
{
    std::int32_t k = 0;
    for (std::int32_t i = 1; i < n; ++i)
        if (v[i] > v[k])
            k = i;
    return k;
}

realvektor normieren(const realvektor& v, std::int32_t n)
{
    double s = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        s = Addiert(s, static_cast<erweitert>(v[i]) * v[i]);
    s = AlsDouble(erw::sqrt(static_cast<erweitert>(s)));
    realvektor r = nullvektor(n);
    if (s != 0.0)
        for (std::int32_t i = 0; i < n; ++i)
            r[i] = AlsDouble(static_cast<erweitert>(v[i]) / s);
    return r;
}

realmatrix zuruecksetzen(const realmatrix& a, std::int32_t n)
{
    realmatrix c = nullmatrix(n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            c[i][j] = a[i][j] > 0.0 ? 1.0 : 0.0;
    return c;
}
