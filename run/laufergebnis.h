#pragma once
// What a run leaves for the outputs beside out.txt (the workbook, the
// sociogram, the window and the page): a value of its own, copied from the
// run's data at its end, so that it outlives the run and several can exist
// at once.

#include "sozroutinen/sozroutinen.h"
#include "sozroutinen/status.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What a run that ended normally wrote to out.txt.
enum class Berichtsart {
    Vollstaendig,      // the whole report of a square matrix
    NichtQuadratisch,  // the five lines of the not-square text
};

struct Laufergebnis {
    Berichtsart art = Berichtsart::NichtQuadratisch;
    // The lines of the not-square text, when that is the report.
    std::vector<std::string> nichtquadratisch;

    // The network of in.txt: entry [i][j] relates person i + 1 to j + 1.
    std::int32_t n = 0;
    integermatrix beziehungsmatrix;
    // Optional names of the persons, in the order of the matrix rows; empty
    // when there are none. The run itself never reads them.
    std::vector<std::string> namen;

    // The run parameters as the run took them.
    std::string trennzeichen;
    double gewicht = 1.0;
    std::int32_t potenzen = 0;
    double indgewicht = 1.0;

    // Section 1: items 1.1, 1.2, 1.3, 1.4, 1.5 and 1.6.
    double symmetrie = 0.0;
    double verknuepftheit = 0.0;
    double reflexivitaet = 0.0;
    bool vernetzt = false;
    double cliquenmass = 0.0;
    bool indasym = false;
    // The groups ("Cliquen") in the report's order, their members numbered
    // from 1 in the order the report lists them.
    std::vector<std::vector<std::int32_t>> cliquen;
    // The subgroups: modularity's communities, each member chosen by another
    // member (sozroutinen/untergruppen.h): entry i is person i + 1's subgroup,
    // numbered from 1 by its smallest member; 0 for a person in none. Not
    // part of out.txt.
    integervektor untergruppen;
    // Each person's counts of choices and rejections and status groups, or
    // the line why the class has none. Not part of out.txt.
    Klassenstatus status;

    // The sixteen position columns: row c is report column c + 1, entry i person i + 1.
    realmatrix positionszahlen;

    // The notes: a code other than 0 means no real eigenvalue is printed.
    double maxeigenwert = 0.0;
    double maxeigenwertzu = 0.0;
    std::int32_t eigencode = 0;
    std::int32_t eigencodezu = 0;

    // The coefficients of the correlation tables: row i, column j at i * 16 + j.
    std::array<double, 256> pearson{};
    std::array<double, 256> spearman{};
};
