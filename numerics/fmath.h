#pragma once
// The sign transfer of the eigen solver, decided as the algorithm decides it.

#include "basis/erweitert.h"

// |x| with the sign of y; a y of negative zero counts as non-negative.
erweitert TransferSign(erweitert x, erweitert y);
