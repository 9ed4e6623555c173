#include "run/eigenpositionen.h"

#include "run/fortschritt.h"
#include "basis/parallel.h"
#include "run/rundaten.h"
#include "basis/gleitkomma.h"
#include "basis/erweitert.h"
#include "basis/speicher.h"

#include <mutex>
#include <new>
#include <system_error>
#include <utility>

struct Eigenvorausberechnung::Hintergrund {
    std::atomic<bool> anhalten{false};
    // The solves copy beziehungsmatrix under this lock, and only while the
    // run that owns it has not ended.
    std::mutex netzzugang;
    bool laufvorbei = false;
};

namespace {

using Ergebnis = Eigenvorausberechnung::Ergebnis;

// The bytes of a solve's four arrays.
std::uint64_t loeserbedarf(std::int32_t n)
{
    const auto m = static_cast<std::uint64_t>(n) + 1;
    return (2 * m * m + 2 * m) * sizeof(erweitert);
}

// What the run itself holds at most while the solves work: its power sums
// keep about six double matrices of order n.
std::uint64_t laufbedarf(std::int32_t n)
{
    const auto m = static_cast<std::uint64_t>(n);
    return 6 * m * m * sizeof(double);
}

void platzpruefen(std::uint64_t bytes)
{
    if (bytes > FreierSpeicher())
        throw std::bad_alloc();
}

// The solver's matrix at indices 1 to n: the relationship values in extended
// precision, or 1 and 0 for the reset matrix.
void loesermatrixfuellen(const integermatrix& netz, bool zurueckgesetzt, TMatrix& a)
{
    const auto n = static_cast<std::int32_t>(netz.size());
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j) {
            const std::int32_t wert = netz[i][j];
            a[i + 1][j + 1] = zurueckgesetzt ? (wert > 0 ? erweitert(1.0L) : erweitert(0.0L)) : static_cast<erweitert>(wert);
        }
}

// One solve of order n: the position row, the largest real eigenvalue (complex
// eigenvalues count as 0) and the solver's result code. fuellen fills the
// solver's matrix and says whether the solve is still wanted.
template <typename Fuellen>
Ergebnis eigenposition(std::int32_t n, Fuellen fuellen, Eigenloeser loeser, const std::atomic<bool>* anhalten)
{
    platzpruefen(loeserbedarf(n));
    TMatrix a;
    TMatrix vektoren;
    TVector realteile;
    TVector imaginaerteile;
    AllocMatrix(a, n, n);
    AllocMatrix(vektoren, n, n);
    AllocVector(realteile, n);
    AllocVector(imaginaerteile, n);
    Ergebnis e;
    if (!fuellen(a))
        return e;

    e.code = loeser(a, 1, n, realteile, imaginaerteile, vektoren, anhalten);
    // A fault still pending from the solver's last x87 instruction surfaces
    // here, in reach of the handler, not at whatever x87 instruction is next.
    SurfacePendingFault();
    if (e.code == kAngehalten && anhalten != nullptr)
        return e;  // nobody takes it

    realvektor reelle(static_cast<std::size_t>(n), 0.0);
    if (e.code == 0)
        for (std::int32_t i = 0; i < n; ++i)
            if (imaginaerteile[i + 1] == erweitert(0.0L))
                reelle[i] = AlsDouble(realteile[i + 1]);
    const std::int32_t m = maximumindex(reelle, n);
    realvektor vektor(static_cast<std::size_t>(n), 0.0);
    for (std::int32_t i = 0; i < n; ++i)
        vektor[i] = AlsDouble(vektoren[i + 1][m + 1]);
    e.spalte = normieren(vektor, n);
    e.maxwert = maximum(reelle, n);
    return e;
}

// A solve on the calling thread, on the run's own matrix.
Ergebnis eigenposition(bool zurueckgesetzt, Eigenloeser loeser)
{
    return eigenposition(
        static_cast<std::int32_t>(beziehungsmatrix.size()),
        [&](TMatrix& a) {
            loesermatrixfuellen(beziehungsmatrix, zurueckgesetzt, a);
            return true;
        },
        loeser, nullptr);
}

// A solve in the background, under a floating-point rule of its own.
void hintergrundloesen(Eigenvorausberechnung::Hintergrund& hintergrund, std::int32_t n, bool zurueckgesetzt,
                       Eigenloeser loeser, std::promise<Ergebnis>& versprechen)
{
    try {
        const FloatingPointRule regel;
        Ergebnis e = eigenposition(
            n,
            [&](TMatrix& a) {
                const std::lock_guard lock(hintergrund.netzzugang);
                if (hintergrund.laufvorbei)
                    return false;
                loesermatrixfuellen(beziehungsmatrix, zurueckgesetzt, a);
                return true;
            },
            loeser, &hintergrund.anhalten);
        // The rule's end would clear a fault still pending from the last x87 instruction.
        SurfacePendingFault();
        versprechen.set_value(std::move(e));
    } catch (...) {
        versprechen.set_exception(std::current_exception());
    }
}

}  // namespace

Eigenvorausberechnung::Eigenvorausberechnung(Eigenloeser loeser)
    : loeser_(loeser), hintergrund_(std::make_shared<Hintergrund>())
{
    const auto n = static_cast<std::int32_t>(beziehungsmatrix.size());
    const std::uint64_t bedarf = loeserbedarf(n);
    const std::uint64_t frei = FreierSpeicher();
    // A solve that cannot fit now never will: the run only grows until then.
    if (bedarf > frei)
        throw std::bad_alloc();

    std::array<std::promise<Ergebnis>, 2> versprechen;
    for (std::size_t k = 0; k < 2; ++k)
        ergebnisse_[k] = versprechen[k].get_future();
    // Starts body on a thread of its own; a thread the system refuses leaves
    // its solves to uebernehmen.
    const auto starten = [&](auto body, std::initializer_list<std::size_t> solves) {
        try {
            // The body holds its promises, which cannot be copied.
            HintergrundStarten([eigen = std::make_shared<decltype(body)>(std::move(body))] { (*eigen)(); });
        } catch (const std::system_error&) {
            for (const std::size_t k : solves)
                ergebnisse_[k] = {};
        }
    };
    // Both at once while together they take little of what is free; large
    // networks solve one after the other, each array made when its turn comes.
    // A thread's stack counts with its solve.
    const std::uint64_t imhintergrund = bedarf + Fadenreserve();
    if (2 * imhintergrund <= frei / 8 && 2 * imhintergrund + laufbedarf(n) <= frei) {
        for (std::size_t k = 0; k < 2; ++k)
            starten(
                [h = hintergrund_, n, k, loeser, v = std::move(versprechen[k])]() mutable {
                    hintergrundloesen(*h, n, k == 1, loeser, v);
                },
                {k});
    } else if (imhintergrund + laufbedarf(n) <= frei) {
        starten(
            [h = hintergrund_, n, loeser, v = std::move(versprechen)]() mutable {
                hintergrundloesen(*h, n, false, loeser, v[0]);
                if (!h->anhalten)
                    hintergrundloesen(*h, n, true, loeser, v[1]);
            },
            {0, 1});
    } else {
        ergebnisse_ = {};
    }
}

Eigenvorausberechnung::~Eigenvorausberechnung()
{
    const std::lock_guard lock(hintergrund_->netzzugang);
    hintergrund_->laufvorbei = true;
    hintergrund_->anhalten = true;
}

void Eigenvorausberechnung::uebernehmen()
{
    Fortschritt("Eigenvektoren", 0, 1);
    std::array<Ergebnis, 2> e;
    for (std::size_t k = 0; k < 2; ++k) {
        if (ergebnisse_[k].valid()) {
            try {
                e[k] = ergebnisse_[k].get();
                continue;
            } catch (const std::bad_alloc&) {
                // Tried again here, where the run's power matrices are gone.
            }
        }
        e[k] = eigenposition(k == 1, loeser_);
    }
    positionszahlen[12] = std::move(e[0].spalte);
    maxeigenwert = e[0].maxwert;
    eigencode = e[0].code;
    positionszahlen[13] = std::move(e[1].spalte);
    maxeigenwertzu = e[1].maxwert;
    eigencodezu = e[1].code;
}
