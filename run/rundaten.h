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

// Items 1.1 and 1.2 as the report writes them, kept for the outputs beside it.
extern double symmetrie;
extern double beziehungsanteil;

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
