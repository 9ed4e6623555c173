#include "sozroutinen/matrixrechnung.h"

#include "textio/gleitkomma.h"

#include <cmath>
#include <cstddef>

// Every step runs in extended precision and is rounded to double only where
// it is stored, as on the x87 unit of the original program. Rounding twice
// (to 64 bits, then to 53) can differ from a single double operation, so no
// step may be written as plain double arithmetic.
//
// An overflowing store traps only at the next x87 instruction, which may lie
// anywhere after the return; routines whose last store can overflow
// therefore surface a pending fault before they return.

namespace {

using extended = long double;

double addiert(double s, extended term) { return static_cast<double>(static_cast<extended>(s) + term); }

realvektor nullvektor(std::int32_t n) { return realvektor(static_cast<std::size_t>(n), 0.0); }

realmatrix nullmatrix(std::int32_t n)
{
    return realmatrix(static_cast<std::size_t>(n), nullvektor(n));
}

}  // namespace

double potenz(std::int32_t k, double x)
{
    double r = x;
    for (std::int32_t i = 2; i <= k; ++i)
        r = static_cast<double>(static_cast<extended>(r) * x);
    SurfacePendingFault();
    return r;
}

realvektor zeilensummen(const integermatrix& a, std::int32_t n)
{
    realvektor r = nullvektor(n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            r[i] = addiert(r[i], static_cast<extended>(a[i][j]));
    return r;
}

realvektor spaltensummen(const integermatrix& a, std::int32_t n)
{
    realvektor r = nullvektor(n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            r[i] = addiert(r[i], static_cast<extended>(a[j][i]));
    return r;
}

realvektor realzeilensummen(const realmatrix& a, std::int32_t n)
{
    realvektor r = nullvektor(n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            r[i] = addiert(r[i], a[i][j]);
    SurfacePendingFault();
    return r;
}

realvektor realspaltensummen(const realmatrix& a, std::int32_t n)
{
    realvektor r = nullvektor(n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            r[i] = addiert(r[i], a[j][i]);
    SurfacePendingFault();
    return r;
}

realmatrix matrixprodukt(const realmatrix& a, const realmatrix& b, std::int32_t n)
{
    realmatrix c = nullmatrix(n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t t = 0; t < n; ++t)
                c[i][j] = addiert(c[i][j], static_cast<extended>(a[i][t]) * b[t][j]);
    SurfacePendingFault();
    return c;
}

realmatrix matrixsumme(const realmatrix& a, const realmatrix& b, std::int32_t n)
{
    realmatrix c = nullmatrix(n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            c[i][j] = static_cast<double>(static_cast<extended>(a[i][j]) + b[i][j]);
    SurfacePendingFault();
    return c;
}

realmatrix skalieren(const realmatrix& a, std::int32_t n, double x)
{
    realmatrix c = nullmatrix(n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            c[i][j] = static_cast<double>(static_cast<extended>(a[i][j]) * x);
    SurfacePendingFault();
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
        s = addiert(s, static_cast<extended>(v[i]) * v[i]);
    s = static_cast<double>(std::sqrt(static_cast<extended>(s)));
    realvektor r = nullvektor(n);
    if (s != 0.0)
        for (std::int32_t i = 0; i < n; ++i)
            r[i] = static_cast<double>(static_cast<extended>(v[i]) / s);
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
