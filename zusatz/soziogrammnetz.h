#pragma once
// The network as the sociogram draws it: what the description and the
// target's geometry share.

#include "run/laufergebnis.h"

#include <cstdint>
#include <string>
#include <vector>

struct Punkt {
    double x = 0.0;
    double y = 0.0;
};

struct Netz {
    std::int32_t n = 0;
    const integermatrix* matrix = nullptr;
    std::vector<std::int32_t> gewaehlt;     // column 2.4
    std::vector<std::int32_t> clique;       // index of the person's group in the report
    std::vector<std::int32_t> untergruppe;  // numbered from 1; 0 for none
    std::int32_t untergruppen = 0;
    const Klassenstatus* status = nullptr;  // counts and status groups for the tooltips
    std::vector<double> durchmesser;  // points, inner border
    std::vector<std::string> namen;   // as the picture shows them; empty when there are none
    std::vector<std::string> vollenamen;
    double schrift = 11.0;  // of the names, and of the target's rings; the target prints them larger
    std::int64_t groesstewert = 1;  // the largest |value| between two persons
    std::vector<std::vector<std::int32_t>> cliquen;  // 0-based
    double symmetrie = 0.0;
    double verknuepftheit = 0.0;
};
