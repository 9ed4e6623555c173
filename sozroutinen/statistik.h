#pragma once
// Correlation statistics of position columns. Running sums are doubles,
// rounded after every addition; single terms and divisions are extended and
// rounded where stored. An undefined coefficient is -2.

#include "sozroutinen/sozroutinen.h"

#include <cstdint>

double mittelwert(const realvektor& v, std::int32_t n);

// Sample standard deviation, divisor n - 1.
double standardabweichung(const realvektor& v, std::int32_t n);

// -2 when one of the standard deviations is exactly 0.
double pearson(const realvektor& x, const realvektor& y, std::int32_t n);

// The table with its first zeilen rows sorted ascending by column spalte;
// rows move whole (their first spalten entries) and ties keep their order.
realmatrix sortierenachspalte(const realmatrix& tabelle, std::int32_t spalte, std::int32_t zeilen,
                              std::int32_t spalten);

// 1 plus the number of rows start + 1 to ende - 1 whose value in the column
// equals that of row start exactly: on a sorted column, the length of the run
// of ties beginning at row start.
std::int32_t bindungslaenge(std::int32_t spalte, std::int32_t start, std::int32_t ende,
                            const realmatrix& tabelle);

// Pearson coefficient of the ranks, ties getting their mean rank.
double spearman(const realvektor& x, const realvektor& y, std::int32_t n);
