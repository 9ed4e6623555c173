#include "numerics/fmath.h"
#include "basis/erweitert.h"

erweitert TransferSign(erweitert x, erweitert y)
{
    // Decided by comparison, not by the sign bit: -0 gives the positive magnitude.
    return y >= 0 ? erw::fabs(x) : -erw::fabs(x);
}
