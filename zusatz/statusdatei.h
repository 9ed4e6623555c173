#pragma once
// The status of each person as a CSV table for German spreadsheets and R's
// read.csv2: UTF-8 with BOM, ";" between cells, decimal comma, CR LF. No
// library beyond the core.

#include "run/laufergebnis.h"

#include <string>

// The table of a run that ended with the whole report: a header row, then
// one row per person in matrix order. Without a status of the class its
// z values, p values and groups stay empty.
std::string StatusCsv(const Laufergebnis& ergebnis);
