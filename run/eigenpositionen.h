#pragma once
// Position columns 2.13 and 2.14: each person's component of the eigenvector
// of the largest real eigenvalue, of the value matrix and of the reset matrix.

#include "numerics/eigen.h"
#include "numerics/matrices.h"
#include "sozroutinen/sozroutinen.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>

// The solver as EigenSolve takes it; tests put one of their own in its place.
using Eigenloeser = int (*)(TMatrix& a, int lb, int ub, TVector& wr, TVector& wi, TMatrix& z,
                            const std::atomic<bool>* anhalten);

// The two solves depend on nothing but the relationship matrix, so they run
// in the background from the moment it is read; their results, or their
// failure, are taken over when the run reaches columns 2.13 and 2.14.
//
// Memory decides how: both at once while their arrays take little of the
// memory that is free, else one after the other, else (or when no thread can
// be started, or a background solve ran out of memory) on the calling thread
// when their columns are due. A solve that cannot fit even alone ends the run
// at once with exhausted memory. A run that ends before its columns stops the
// solves at their next QR step; they free their arrays as they end.
class Eigenvorausberechnung {
public:
    explicit Eigenvorausberechnung(Eigenloeser loeser = EigenSolve);  // starts the solves
    ~Eigenvorausberechnung();
    Eigenvorausberechnung(const Eigenvorausberechnung&) = delete;
    Eigenvorausberechnung& operator=(const Eigenvorausberechnung&) = delete;

    // Waits for both solves and fills rows 12 and 13, `maxeigenwert`,
    // `maxeigenwertzu`, `eigencode` and `eigencodezu`. A failure of the first
    // solve comes before one of the second, as in a plain run.
    void uebernehmen();

    struct Ergebnis {
        realvektor spalte;
        double maxwert = 0.0;
        std::int32_t code = 0;
    };

    // What the run shares with its background solves, which may outlive it.
    struct Hintergrund;

private:
    Eigenloeser loeser_;
    std::shared_ptr<Hintergrund> hintergrund_;
    // Not valid where a solve is left to uebernehmen.
    std::array<std::future<Ergebnis>, 2> ergebnisse_;
};
