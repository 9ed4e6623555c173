#pragma once
// Indirect relationships: columns 2.15 and 2.16 and the detailed listing of
// the relationships of every degree for every person.

#include "sozroutinen/sozroutinen.h"

#include <cstdint>
#include <functional>
#include <vector>

// Row 14 from the power sum of the value matrix; then `indgewicht` is taken
// from its text and row 15 computed.
void spalten215und216();
// The detailed listing at the end of the report.
void indirektebeziehungenausgeben();

// One matrix of the detailed listing: the relationships of degree grad seen
// from person (counted from 0). Its rows are the reset rows of the row persons
// in zeilen (increasing) and zero elsewhere; anzahl counts their ones.
using Listeneintrag = std::function<void(std::int32_t person, std::int32_t grad,
                                         const std::vector<std::int32_t>& zeilen, std::int32_t anzahl)>;

// Calls eintrag for every matrix of the listing of the network matrix in its
// order: person by person, each from degree 1 up to and including the first
// degree whose count is 0.
void listendurchlaufen(const integermatrix& matrix, const Listeneintrag& eintrag);
