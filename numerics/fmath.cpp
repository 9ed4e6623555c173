#include "numerics/fmath.h"
#include "basis/erweitert.h"

#include <cmath>

int IntMin(int a, int b)
{
    return a < b ? a : b;
}

erweitert FloatMax(erweitert a, erweitert b)
{
    return b >= a ? b : a;
}

erweitert TransferSign(erweitert x, erweitert y)
{
    // Decided by comparison, not by the sign bit: -0 gives the positive magnitude.
    return y >= 0 ? erw::fabs(x) : -erw::fabs(x);
}

void SwapFloat(erweitert& a, erweitert& b)
{
    const erweitert keep = a;
    a = b;
    b = keep;
}
