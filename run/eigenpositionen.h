#pragma once
// Position columns 2.13 and 2.14: each person's component of the eigenvector
// of the largest real eigenvalue, of the value matrix and of the reset matrix.

#include "sozroutinen/sozroutinen.h"

#include <array>
#include <cstdint>
#include <exception>
#include <thread>

// The two solves depend on nothing but the relationship matrix, so they run
// in the background from the moment it is read; their results, or their
// failure, are taken over when the run reaches columns 2.13 and 2.14.
class Eigenvorausberechnung {
public:
    Eigenvorausberechnung();  // copies the network and starts both solves
    ~Eigenvorausberechnung();
    Eigenvorausberechnung(const Eigenvorausberechnung&) = delete;
    Eigenvorausberechnung& operator=(const Eigenvorausberechnung&) = delete;

    // Waits for both solves and fills rows 12 and 13, `maxeigenwert`,
    // `maxeigenwertzu`, `eigencode` and `eigencodezu`. A failure of the first
    // solve comes before one of the second, as in a plain run.
    void uebernehmen();

private:
    struct Ergebnis {
        realvektor spalte;
        double maxwert = 0.0;
        std::int32_t code = 0;
        std::exception_ptr fehler;
    };
    integermatrix netz_;
    std::array<Ergebnis, 2> ergebnisse_;
    std::array<std::jthread, 2> solves_;
};

// Both solves one after the other, on the calling thread.
void spalten213und214();
