#include "sozroutinen/statistik.h"

#include "basis/gleitkomma.h"
#include "basis/erweitert.h"

#include <cmath>
#include <cstddef>
#include <utility>

// Running sums are doubles rounded after every addition; each single term and
// each division is formed in extended precision and rounded where stored.
// Nothing is guarded: 0 / 0 for too few values fails like any other fault.

namespace {

// Columns of spearman's work table.
constexpr std::int32_t wertx = 0;
constexpr std::int32_t werty = 1;
constexpr std::int32_t rangx = 2;
constexpr std::int32_t rangy = 3;
constexpr std::int32_t tabellenspalten = 4;

// Numbers the rows 1 to n in column rangspalte, then gives each run of ties in
// wertspalte the mean of the ranks it occupies.
void rangeeintragen(realmatrix& tabelle, std::int32_t wertspalte, std::int32_t rangspalte, std::int32_t n)
{
    for (std::int32_t r = 0; r < n; ++r)
        tabelle[r][rangspalte] = r + 1;
    std::int32_t k = 0;
    while (k < n - 1) {
        const std::int32_t t = bindungslaenge(wertspalte, k, n, tabelle);
        if (t < 2) {
            ++k;
            continue;
        }
        double s = 0.0;
        for (std::int32_t r = k; r < k + t; ++r)
            s = Addiert(s, tabelle[r][rangspalte]);
        const double mittelrang = AlsDouble(static_cast<erweitert>(s) / t);
        for (std::int32_t r = k; r < k + t; ++r)
            tabelle[r][rangspalte] = mittelrang;
        k += t;
    }
}

}  // namespace

double mittelwert(const realvektor& v, std::int32_t n)
{
    double s = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        s = Addiert(s, v[i]);
    return AlsDouble(Geteilt(s, n));
}

double standardabweichung(const realvektor& v, std::int32_t n)
{
    const double m = mittelwert(v, n);
    double q = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const erweitert d = static_cast<erweitert>(m) - v[i];
        q = Addiert(q, d * d);
    }
    q = AlsDouble(Geteilt(q, n - 1));
    return AlsDouble(erw::sqrt(static_cast<erweitert>(q)));
}

double pearson(const realvektor& x, const realvektor& y, std::int32_t n)
{
    const double mx = mittelwert(x, n);
    const double my = mittelwert(y, n);
    double s = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        s = Addiert(s, (static_cast<erweitert>(x[i]) - mx) * (static_cast<erweitert>(y[i]) - my));
    // The deviation of y is not computed when that of x is already 0.
    const double sx = standardabweichung(x, n);
    if (sx == 0.0)
        return -2.0;
    const double sy = standardabweichung(y, n);
    if (sy == 0.0)
        return -2.0;
    return AlsDouble(Geteilt(s, static_cast<erweitert>(sy) * sx * (n - 1)));
}

realmatrix sortierenachspalte(const realmatrix& tabelle, std::int32_t spalte, std::int32_t zeilen,
                              std::int32_t spalten)
{
    realmatrix ergebnis = tabelle;
    bool getauscht = true;
    while (getauscht) {
        getauscht = false;
        for (std::int32_t r = 0; r + 1 < zeilen; ++r) {
            if (ergebnis[r][spalte] > ergebnis[r + 1][spalte]) {
                for (std::int32_t c = 0; c < spalten; ++c)
                    std::swap(ergebnis[r][c], ergebnis[r + 1][c]);
                getauscht = true;
            }
        }
    }
    return ergebnis;
}

std::int32_t bindungslaenge(std::int32_t spalte, std::int32_t start, std::int32_t ende,
                            const realmatrix& tabelle)
{
    std::int32_t c = 1;
    for (std::int32_t r = start + 1; r < ende; ++r)
        if (tabelle[r][spalte] == tabelle[start][spalte])
            ++c;
    return c;
}

double spearman(const realvektor& x, const realvektor& y, std::int32_t n)
{
    realmatrix tabelle(static_cast<std::size_t>(n), realvektor(tabellenspalten, 0.0));
    for (std::int32_t i = 0; i < n; ++i) {
        tabelle[i][wertx] = x[i];
        tabelle[i][werty] = y[i];
    }
    tabelle = sortierenachspalte(tabelle, wertx, n, tabellenspalten);
    rangeeintragen(tabelle, wertx, rangx, n);
    tabelle = sortierenachspalte(tabelle, werty, n, tabellenspalten);
    rangeeintragen(tabelle, werty, rangy, n);

    realvektor rx(static_cast<std::size_t>(n));
    realvektor ry(static_cast<std::size_t>(n));
    for (std::int32_t r = 0; r < n; ++r) {
        rx[r] = tabelle[r][rangx];
        ry[r] = tabelle[r][rangy];
    }
    return pearson(rx, ry, n);
}
