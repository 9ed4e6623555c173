#pragma once
// Small scalar helpers of the eigen solver.

#include "basis/erweitert.h"

// The smaller of a and b; b when they are equal.
int IntMin(int a, int b);

// b if b >= a, else a.
erweitert FloatMax(erweitert a, erweitert b);

// |x| with the sign of y; a y of negative zero counts as non-negative.
erweitert TransferSign(erweitert x, erweitert y);

// Exchanges the two values with all 80 bits.
void SwapFloat(erweitert& a, erweitert& b);
