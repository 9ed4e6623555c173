#include "numerics/eigen.h"

#include <utility>

#include "basis/erweitert.h"

// Every floating-point operation of the eigen solver (here, balance.cpp and
// hqr2.cpp) is one the algorithm performs: the run traps on division by zero,
// invalid operations and overflow, so nothing may be computed ahead of its
// test (no reciprocals, no speculative quotients).

// balbak.
void BackTransform(TMatrix& z, int lb, int ub, int low, int high, const TVector& scale, int m)
{
    if (m < lb)
        return;
    if (high != low) {
        for (int i = low; i <= high; ++i) {
            const erweitert s = scale[i];
            for (int j = lb; j <= m; ++j)
                z[i][j] *= s;
        }
    }
    // Reverse order of the balancing's exchanges: column search, then row search.
    for (int i = low - 1; i >= lb; --i) {
        const int k = static_cast<int>(erw::lrint(scale[i]));
        if (k == i)
            continue;
        for (int j = lb; j <= m; ++j)
            std::swap(z[i][j], z[k][j]);
    }
    for (int i = high + 1; i <= ub; ++i) {
        const int k = static_cast<int>(erw::lrint(scale[i]));
        if (k == i)
            continue;
        for (int j = lb; j <= m; ++j)
            std::swap(z[i][j], z[k][j]);
    }
}

int EigenSolve(TMatrix& a, int lb, int ub, TVector& wr, TVector& wi, TMatrix& z,
               const std::atomic<bool>* anhalten)
{
    TVector scale;
    TIntVector pivots;
    AllocVector(scale, ub);
    AllocIntVector(pivots, ub);
    int low = 0;
    int high = 0;

    BalanceMatrix(a, lb, ub, low, high, scale);
    ReduceToHessenberg(a, lb, ub, low, high, pivots);
    AccumulateTransforms(a, lb, ub, low, high, pivots, z);
    const int code = HessenbergQR(a, lb, ub, low, high, wr, wi, z, anhalten);
    if (code == 0)
        BackTransform(z, lb, ub, low, high, scale, ub);
    return code;
}
