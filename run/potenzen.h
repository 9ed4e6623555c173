#pragma once
// The power loops of the position columns: S = B + B^2 + ... + B^k and B^k
// pass by pass, each pass's product and sum rounded to double as it is
// stored, with the shortcuts that reach the very same values sooner: a zero
// power ends the passes, whole periods of a repeating power are added at once.

#include "sozroutinen/sozroutinen.h"

#include <cstdint>
#include <string_view>

// summe = basis + ... + basis^grenze, laufendepotenz = basis^grenze
// (grenze >= 2); each pass is reported under schritt.
void potenzschleife(std::string_view schritt, const realmatrix& basis, std::int32_t grenze, realmatrix& summe,
                    realmatrix& laufendepotenz);

// The same for a run whose divisor c overflows, so that it ends at column 2.9:
// once the passes have cost about as much, repeated doubling decides the rest,
// failing where the loop or the row and column sums after it would.
void potenzschleifevorueberlauf(std::string_view schritt, const realmatrix& basis, std::int32_t grenze,
                                realmatrix& summe, realmatrix& laufendepotenz);

// The weighted sum M1 + M1 M2 + ... + M1 M2 ... M(grenze) with
// M(t) = x^(t-1) basis; once the running product vanishes, only the scalings
// of M that remain are followed, for their overflow.
realmatrix gewichtetepotenzsumme(const realmatrix& basis, double x, std::int32_t grenze);
