#include "run/eigenpositionen.h"

#include "textio/gleitkomma.h"

#include "numerics/eigen.h"
#include "numerics/matrices.h"
#include "run/rundaten.h"

namespace {

// One solve: fills the position row and returns the largest real eigenvalue
// (complex eigenvalues count as 0) and the solver's result code.
void eigenposition(bool zurueckgesetzt, realvektor& spalte, double& maxwert, std::int32_t& code)
{
    const std::int32_t n = anzahlpersonen;
    TMatrix a;
    TMatrix vektoren;
    TVector realteile;
    TVector imaginaerteile;
    AllocMatrix(a, n, n);
    AllocMatrix(vektoren, n, n);
    AllocVector(realteile, n);
    AllocVector(imaginaerteile, n);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j) {
            const std::int32_t wert = beziehungsmatrix[i][j];
            a[i + 1][j + 1] = zurueckgesetzt ? (wert > 0 ? 1.0L : 0.0L) : static_cast<long double>(wert);
        }

    code = EigenSolve(a, 1, n, realteile, imaginaerteile, vektoren);

    realvektor reelle(static_cast<std::size_t>(n), 0.0);
    if (code == 0)
        for (std::int32_t i = 0; i < n; ++i)
            if (imaginaerteile[i + 1] == 0.0L)
                reelle[i] = AlsDouble(realteile[i + 1]);
    const std::int32_t m = maximumindex(reelle, n);
    realvektor vektor(static_cast<std::size_t>(n), 0.0);
    for (std::int32_t i = 0; i < n; ++i)
        vektor[i] = AlsDouble(vektoren[i + 1][m + 1]);
    spalte = normieren(vektor, n);
    maxwert = maximum(reelle, n);
}

}  // namespace

void spalten213und214()
{
    eigenposition(false, positionszahlen[12], maxeigenwert, eigencode);
    eigenposition(true, positionszahlen[13], maxeigenwertzu, eigencodezu);
}
