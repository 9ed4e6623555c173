#pragma once
// Person sets: an integervektor of n slots, members (1 and above) packed at
// the front in the order they were put in, free slots (below 1, created as 0)
// behind them.

#include "sozroutinen/sozroutinen.h"

#include <cstdint>

// The run's network: the number of persons and the n by n relationship
// matrix of in.txt; an entry above 0 is a relationship.
extern std::int32_t anzahlpersonen;
extern integermatrix beziehungsmatrix;

// 1, 2, ..., n.
integervektor personenliste(std::int32_t n);

// Whether one of the first anzahl slots of v equals x; x = 0 asks for a free slot.
bool istelement(std::int32_t x, std::int32_t anzahl, const integervektor& v);

// Puts x into the first free slot among the first anzahlpersonen slots of v;
// v stays as it was when none is free. Membership is not checked.
integervektor& einfuegen(std::int32_t x, integervektor& v);

// start[0] and every person linked to it through relationships of m in either
// direction, in the order of a breadth-first search.
integervektor erreichbare(const integermatrix& m, const integervektor& start, std::int32_t n);

// The members of a that are not in b, in a's order.
integervektor differenz(const integervektor& a, const integervektor& b, std::int32_t n);

// The number of the first n slots of v holding a value above 0.
std::int32_t anzahlpositiv(const integervektor& v, std::int32_t n);

// Writes the members of v as one report line "{1, 5, 4}"; nothing for an empty set.
void mengeausgeben(const integervektor& v, std::int32_t n);
