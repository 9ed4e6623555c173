#include "run/eigenpositionen.h"

#include "numerics/eigen.h"
#include "numerics/matrices.h"
#include "run/fortschritt.h"
#include "run/rundaten.h"
#include "textio/gleitkomma.h"

namespace {

// One solve: fills the position row and returns the largest real eigenvalue
// (complex eigenvalues count as 0) and the solver's result code.
void eigenposition(const integermatrix& beziehungsmatrix, bool zurueckgesetzt, realvektor& spalte, double& maxwert,
                   std::int32_t& code)
{
    const auto n = static_cast<std::int32_t>(beziehungsmatrix.size());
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

Eigenvorausberechnung::Eigenvorausberechnung() : netz_(beziehungsmatrix)
{
    for (std::size_t k = 0; k < 2; ++k)
        solves_[k] = std::jthread([this, k] {
            Ergebnis& e = ergebnisse_[k];
            try {
                const FloatingPointRule regel;
                eigenposition(netz_, k == 1, e.spalte, e.maxwert, e.code);
            } catch (...) {
                e.fehler = std::current_exception();
            }
        });
}

Eigenvorausberechnung::~Eigenvorausberechnung() = default;

void Eigenvorausberechnung::uebernehmen()
{
    Fortschritt("Eigenvektoren", 0, 1);
    for (std::jthread& solve : solves_)
        if (solve.joinable())
            solve.join();
    for (const Ergebnis& e : ergebnisse_)
        if (e.fehler)
            std::rethrow_exception(e.fehler);
    positionszahlen[12] = ergebnisse_[0].spalte;
    maxeigenwert = ergebnisse_[0].maxwert;
    eigencode = ergebnisse_[0].code;
    positionszahlen[13] = ergebnisse_[1].spalte;
    maxeigenwertzu = ergebnisse_[1].maxwert;
    eigencodezu = ergebnisse_[1].code;
}

void spalten213und214()
{
    eigenposition(beziehungsmatrix, false, positionszahlen[12], maxeigenwert, eigencode);
    eigenposition(beziehungsmatrix, true, positionszahlen[13], maxeigenwertzu, eigencodezu);
}
