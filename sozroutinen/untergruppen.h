#pragma once
// Subgroups: the circles of friends within a network, found as the
// communities of highest modularity. The network is read undirected: persons
// p and q are tied by the weight max(0, m[p][q]) + max(0, m[q][p]), so a
// rejection joins nobody and self-relations count for nothing. Every decision
// is taken in integer arithmetic, so each processor finds the same groups.

#include "sozroutinen/sozroutinen.h"

#include <cstdint>
#include <vector>

// The subgroup of each of the n persons of m, 1, 2, ... numbered by their
// lowest-numbered member; 0 for a person without a positive tie and for one
// whose community is the person alone.
integervektor untergruppen(const integermatrix& m, std::int32_t n);

// The members of subgroups 1, 2, ... of such a vector, as person numbers
// (counted from 1) in increasing order.
std::vector<integervektor> untergruppenmitglieder(const integervektor& gruppe);
