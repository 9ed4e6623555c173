#include "numerics/fmath.h"

#include <cmath>

int IntMin(int a, int b)
{
    return a < b ? a : b;
}

long double FloatMax(long double a, long double b)
{
    return b >= a ? b : a;
}

long double TransferSign(long double x, long double y)
{
    // Decided by comparison, not by the sign bit: -0 gives the positive magnitude.
    return y >= 0 ? std::fabs(x) : -std::fabs(x);
}

void SwapFloat(long double& a, long double& b)
{
    const long double keep = a;
    a = b;
    b = keep;
}
