#pragma once
// Position columns 2.13 and 2.14: each person's component of the eigenvector
// of the largest real eigenvalue, of the value matrix and of the reset matrix.

#include "sozroutinen/sozroutinen.h"

#include <array>
#include <cstdint>
#include <future>

// The two solves depend on nothing but the relationship matrix, so they run
// in the background from the moment it is read; their results, or their
// failure, are taken over when the run reaches columns 2.13 and 2.14. A run
// that ends before does not wait for them: they finish on their own copy of
// the network and their results are dropped.
class Eigenvorausberechnung {
public:
    Eigenvorausberechnung();  // copies the network and starts both solves

    // Waits for both solves and fills rows 12 and 13, `maxeigenwert`,
    // `maxeigenwertzu`, `eigencode` and `eigencodezu`. A failure of the first
    // solve comes before one of the second, as in a plain run.
    void uebernehmen();

    struct Ergebnis {
        realvektor spalte;
        double maxwert = 0.0;
        std::int32_t code = 0;
    };

private:
    std::array<std::future<Ergebnis>, 2> ergebnisse_;
};

// Both solves one after the other, on the calling thread.
void spalten213und214();
