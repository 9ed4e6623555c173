#pragma once
// Position columns 2.1 to 2.12: row and column sums of the relationship
// matrix, of its reset form and of sums of their powers.

#include "sozroutinen/sozroutinen.h"

// Makes `positionszahlen` and fills rows 0 to 4 and 6 (the power sum up to n);
// also sets `anzahlindirekte` from that power sum.
void spalten21bis25und27();
// Takes k from the text of `potenzen`.
void potenzenumwandeln();
// Rows 5 and 7 from the power sum of the reset matrix up to k; keeps B^k.
void spalten26und28();
// Rows 8 and 9: rows 4 and 6 divided by c = n^2 (n^k - n) / (n - 1).
void spalten29und210();
// Takes x from the text of `gewicht`; rows 10 and 11 from the weighted power sum.
void spalten211und212();

// The value matrix; zuruecksetzen of it is the reset matrix.
realmatrix alsreal(const integermatrix& m, std::int32_t n);
