#include "run/eigenpositionen.h"

#include "numerics/eigen.h"
#include "numerics/matrices.h"
#include "run/fortschritt.h"
#include "run/rundaten.h"
#include "textio/gleitkomma.h"
#include "textio/erweitert.h"

#include <memory>
#include <thread>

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
            a[i + 1][j + 1] = zurueckgesetzt ? (wert > 0 ? erweitert(1.0L) : erweitert(0.0L)) : static_cast<erweitert>(wert);
        }

    code = EigenSolve(a, 1, n, realteile, imaginaerteile, vektoren);

    realvektor reelle(static_cast<std::size_t>(n), 0.0);
    if (code == 0)
        for (std::int32_t i = 0; i < n; ++i)
            if (imaginaerteile[i + 1] == erweitert(0.0L))
                reelle[i] = AlsDouble(realteile[i + 1]);
    const std::int32_t m = maximumindex(reelle, n);
    realvektor vektor(static_cast<std::size_t>(n), 0.0);
    for (std::int32_t i = 0; i < n; ++i)
        vektor[i] = AlsDouble(vektoren[i + 1][m + 1]);
    spalte = normieren(vektor, n);
    maxwert = maximum(reelle, n);
}

}  // namespace

Eigenvorausberechnung::Eigenvorausberechnung()
{
    const auto netz = std::make_shared<const integermatrix>(beziehungsmatrix);
    for (std::size_t k = 0; k < 2; ++k) {
        std::promise<Ergebnis> versprechen;
        ergebnisse_[k] = versprechen.get_future();
        std::thread([netz, k, versprechen = std::move(versprechen)]() mutable {
            try {
                const FloatingPointRule regel;
                Ergebnis e;
                eigenposition(*netz, k == 1, e.spalte, e.maxwert, e.code);
                versprechen.set_value(std::move(e));
            } catch (...) {
                versprechen.set_exception(std::current_exception());
            }
        }).detach();
    }
}

void Eigenvorausberechnung::uebernehmen()
{
    Fortschritt("Eigenvektoren", 0, 1);
    for (std::future<Ergebnis>& ergebnis : ergebnisse_)
        ergebnis.wait();
    Ergebnis wert = ergebnisse_[0].get();
    Ergebnis zu = ergebnisse_[1].get();
    positionszahlen[12] = std::move(wert.spalte);
    maxeigenwert = wert.maxwert;
    eigencode = wert.code;
    positionszahlen[13] = std::move(zu.spalte);
    maxeigenwertzu = zu.maxwert;
    eigencodezu = zu.code;
}

void spalten213und214()
{
    eigenposition(beziehungsmatrix, false, positionszahlen[12], maxeigenwert, eigencode);
    eigenposition(beziehungsmatrix, true, positionszahlen[13], maxeigenwertzu, eigencodezu);
}
