#pragma once
// The network routines: person sets, matrix and vector arithmetic and the
// correlation statistics on which the analysis run is built, the subgroups and
// the sociometric status.

#include <cstdint>
#include <vector>

using integervektor = std::vector<std::int32_t>;
using integermatrix = std::vector<integervektor>;
using realvektor = std::vector<double>;
using realmatrix = std::vector<realvektor>;

#include "sozroutinen/matrixrechnung.h"
#include "sozroutinen/personen.h"
#include "sozroutinen/statistik.h"
#include "sozroutinen/status.h"
#include "sozroutinen/untergruppen.h"
