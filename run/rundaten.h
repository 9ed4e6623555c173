#pragma once
// The run's shared data: set anew by every run, read by its later steps.
// This is the whole list: a value that one step leaves for a later one is
// declared here, with the step that sets it and the steps that read it.
// Everything else lives inside its step.

#include "run/analyse.h"
#include "sozroutinen/sozroutinen.h"

#include <array>
#include <cstdint>
#include <string>

// Set first by the run, before in.txt is read; the steps read their
// parameter's text only when its value is due.
extern Parametertexte parametertexte;  // the texts of the current run

// The network of in.txt, set once the count of numbers is square (analyse.cpp)
// and read by every step. Both are defined with the network routines, whose
// einfuegen reads anzahlpersonen itself; they are repeated here to complete
// the list, and the compiler holds the two declarations together.
extern std::int32_t anzahlpersonen;     // n, 1 or more
extern integermatrix beziehungsmatrix;  // n rows of n; entry [i][j] relates person i + 1 to j + 1

// The run parameters. trennzeichen and gewicht are set before in.txt is read,
// gewicht again just before columns 2.11 and 2.12; potenzen just before the
// powers of the reset matrix; indgewicht just before column 2.16. The notes
// under the position table print potenzen and gewicht.
extern std::string trennzeichen;  // cell separator
extern double gewicht;            // weight x of the first k powers
extern std::int32_t potenzen;     // number of powers k
extern double indgewicht;         // weight of degrees

// The sixteen position columns: row c is report column c + 1, entry i person i + 1.
// Made by the first power step, filled column by column up to 2.16, then read
// by the position table and the correlation tables.
extern realmatrix positionszahlen;

// The person groups: set g holds group g + 1, packed; sets behind the last group are empty.
// Formed after cell 1.3; read by cells 1.4 and 1.5 and by the group listing,
// which only runs when vernetzt is false.
extern integermatrix cliquen;
extern bool vernetzt;  // the first group holds every person

// B^k, the last power of the reset matrix, for item 1.6: left by the powers
// of columns 2.6 and 2.8, which come before it.
extern realmatrix letztepotenz;

// Row 14 comes from the same power sum as rows 4 and 6; its counts are kept
// from there until column 2.15 is due.
extern realvektor anzahlindirekte;

// Left by the two eigen solves (columns 2.13 and 2.14) for the notes under
// the position table; a code other than 0 means no real eigenvalue is printed.
extern double maxeigenwert;
extern double maxeigenwertzu;
extern std::int32_t eigencode;
extern std::int32_t eigencodezu;

// Kept for the workbook and the sociogram, which are made from the run's values
// after the report.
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
