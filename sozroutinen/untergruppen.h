#pragma once
// Subgroups: persons who choose one another, found as the communities of
// highest modularity, then trimmed to those chosen within their own. For
// modularity the network is read undirected: persons
// p and q are tied by the weight max(0, m[p][q]) + max(0, m[q][p]), so a
// rejection joins nobody and self-relations count for nothing. Every decision
// is taken in integer arithmetic, so each processor finds the same groups.

#include "sozroutinen/sozroutinen.h"

#include <cstdint>
#include <vector>

// The community of highest modularity of each of the n persons of m, 1, 2,
// ... numbered by their lowest-numbered member; 0 for a person without a
// positive tie and for one whose community is the person alone.
integervektor modularitaetsgruppen(const integermatrix& m, std::int32_t n);

// The subgroup of each person, numbered the same way: its community, which
// it keeps only while another member still in it chooses it (m[p][q] > 0);
// whoever loses the place is in none (0), until nothing changes, and a
// subgroup left with one member is none.
integervektor untergruppen(const integermatrix& m, std::int32_t n);

// The members of subgroups 1, 2, ... of such a vector, as person numbers
// (counted from 1) in increasing order.
std::vector<integervektor> untergruppenmitglieder(const integervektor& gruppe);
