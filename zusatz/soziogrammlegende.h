#pragma once
// The sociogram's legend: what its lines, fills and shapes mean, the
// report's groups and, on the target, its rings.

#include "zusatz/soziogrammnetz.h"

#include <cstddef>
#include <string>
#include <vector>

struct Legende {
    std::vector<std::string> zeilen;  // HTML of each line
    std::size_t laengste = 0;         // characters of the longest line
};

// selbst: some person chooses or rejects itself.
Legende SoziogrammLegende(const Netz& netz, bool zielscheibe, bool selbst);
