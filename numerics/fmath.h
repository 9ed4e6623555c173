#pragma once
// Small scalar helpers of the eigen solver.

// The smaller of a and b; b when they are equal.
int IntMin(int a, int b);

// b if b >= a, else a.
long double FloatMax(long double a, long double b);

// |x| with the sign of y; a y of negative zero counts as non-negative.
long double TransferSign(long double x, long double y);

// Exchanges the two values with all 80 bits.
void SwapFloat(long double& a, long double& b);
