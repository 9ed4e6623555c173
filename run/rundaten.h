#pragma once
// The run's shared data: set anew by every run, read by its later steps.

#include "run/analyse.h"
#include "sozroutinen/sozroutinen.h"

#include <array>
#include <cstdint>
#include <string>

extern Parametertexte parametertexte;  // the texts of the current run

extern std::string trennzeichen;  // cell separator
extern double gewicht;            // weight x of the first k powers
extern std::int32_t potenzen;     // number of powers k
extern double indgewicht;         // weight of degrees

// The sixteen position columns: row c is report column c + 1, entry i person i + 1.
extern realmatrix positionszahlen;
extern std::array<std::string, 16> spaltentitel;

// The person groups: set g holds group g + 1, packed; sets behind the last group are empty.
extern integermatrix cliquen;
extern bool vernetzt;  // the first group holds every person

// B^k, the last power of the reset matrix, for item 1.6.
extern realmatrix letztepotenz;

// Row 14 comes from the same power sum as rows 4 and 6; its counts are kept
// from there until column 2.15 is due.
extern realvektor anzahlindirekte;

extern double maxeigenwert;
extern double maxeigenwertzu;
extern std::int32_t eigencode;
extern std::int32_t eigencodezu;

// Kept for the workbook, which is made from the run's values after the report.
// Section 1's real measures 1.1, 1.2, 1.3 and 1.5, and item 1.6.
extern double symmetrie;
extern double verknuepftheit;
extern double reflexivitaet;
extern double cliquenmass;
extern bool indasym;
// The coefficients of the correlation tables: row i, column j at i * 16 + j.
extern std::array<double, 256> pearsonkoeffizienten;
extern std::array<double, 256> spearmankoeffizienten;
// The five lines that stand for the report of a matrix that is not square.
extern const std::array<const char*, 5> nichtquadratischtext;
