// balanc, elmhes and eltran: the balancing and the reduction to Hessenberg form.
#include "numerics/eigen.h"

#include <algorithm>
#include <utility>

#include "basis/erweitert.h"

// The eigen solver's rule on floating-point operations (numerics/eigen.cpp)
// holds here too.

namespace {

// balanc: one split-off step; k and l are the current low and high.
void ExchangeRowColumn(int j, int m, TMatrix& a, int lb, int ub, TVector& scale, int k, int l)
{
    scale[m] = j;
    if (j == m)
        return;
    for (int i = lb; i <= l; ++i)
        std::swap(a[i][j], a[i][m]);
    for (int i = k; i <= ub; ++i)
        std::swap(a[j][i], a[m][i]);
}

// Row j has no nonzero element in columns lb..l besides the diagonal.
bool RowIsolated(const TMatrix& a, int j, int lb, int l)
{
    for (int i = lb; i <= l; ++i) {
        if (i != j && a[j][i] != 0)
            return false;
    }
    return true;
}

// Column j has no nonzero element in rows k..l besides the diagonal.
bool ColumnIsolated(const TMatrix& a, int j, int k, int l)
{
    for (int i = k; i <= l; ++i) {
        if (i != j && a[i][j] != 0)
            return false;
    }
    return true;
}

// balanc, the row search: rows that isolate an eigenvalue go to the bottom,
// one exchange at a time, each followed by a new search. Returns l, at
// least lb.
int IsolateRows(TMatrix& a, int lb, int ub, int k, TVector& scale)
{
    int l = ub;
    bool found = true;
    while (found && l >= lb) {
        found = false;
        for (int j = l; j >= lb; --j) {
            if (RowIsolated(a, j, lb, l)) {
                ExchangeRowColumn(j, l, a, lb, ub, scale, k, l);
                --l;
                found = true;
                break;
            }
        }
    }
    return std::max(l, lb);
}

// balanc, the column search: columns that isolate an eigenvalue go to the
// top, one exchange at a time, each followed by a new search. Returns k.
int IsolateColumns(TMatrix& a, int lb, int ub, int k, int l, TVector& scale)
{
    bool found = true;
    while (found) {
        found = false;
        for (int j = k; j <= l; ++j) {
            if (ColumnIsolated(a, j, k, l)) {
                ExchangeRowColumn(j, k, a, lb, ub, scale, k, l);
                ++k;
                found = true;
                break;
            }
        }
    }
    return k;
}

// balanc, the norm balancing: sweeps over rows and columns k..l, each scaling
// row i and column i by a power of the radix that brings their norms closer,
// until a sweep changes nothing.
void BalanceNorms(TMatrix& a, int lb, int ub, int k, int l, TVector& scale)
{
    constexpr erweitert radix = 2;
    constexpr erweitert radixSquared = radix * radix;

    for (int i = k; i <= l; ++i)
        scale[i] = 1;

    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = k; i <= l; ++i) {
            erweitert c = 0;
            erweitert r = 0;
            for (int j = k; j <= l; ++j) {
                if (j == i)
                    continue;
                c += erw::fabs(a[j][i]);
                r += erw::fabs(a[i][j]);
            }
            if (c == 0 || r == 0)
                continue;
            erweitert g = r / radix;
            erweitert f = 1;
            const erweitert s = c + r;
            while (c < g) {
                f *= radix;
                c *= radixSquared;
            }
            g = r * radix;
            while (c >= g) {
                f /= radix;
                c /= radixSquared;
            }
            if ((c + r) / f < erweitert(0.95L) * s) {
                g = 1 / f;
                scale[i] *= f;
                changed = true;
                for (int j = k; j <= ub; ++j)
                    a[i][j] *= g;
                for (int j = lb; j <= l; ++j)
                    a[j][i] *= f;
            }
        }
    }
}

} // namespace

// balanc with radix 2: the row search, the column search, then the norm balancing.
void BalanceMatrix(TMatrix& a, int lb, int ub, int& low, int& high, TVector& scale)
{
    int k = lb;
    const int l = IsolateRows(a, lb, ub, k, scale);
    if (l != lb) {
        k = IsolateColumns(a, lb, ub, k, l, scale);
        BalanceNorms(a, lb, ub, k, l, scale);
    }
    low = k;
    high = l;
}

// elmhes.
void ReduceToHessenberg(TMatrix& a, int lb, int ub, int low, int high, TIntVector& pivots)
{
    for (int m = low + 1; m <= high - 1; ++m) {
        const int mm1 = m - 1;
        erweitert x = 0;
        int i = m;
        for (int j = m; j <= high; ++j) {
            if (erw::fabs(a[j][mm1]) > erw::fabs(x)) {
                x = a[j][mm1];
                i = j;
            }
        }
        pivots[m] = i;
        if (i != m) {
            for (int j = mm1; j <= ub; ++j)
                std::swap(a[i][j], a[m][j]);
            for (int j = lb; j <= high; ++j)
                std::swap(a[j][i], a[j][m]);
        }
        if (x == 0)
            continue;
        for (i = m + 1; i <= high; ++i) {
            erweitert y = a[i][mm1];
            if (y == 0)
                continue;
            y = y / x;
            a[i][mm1] = y;
            for (int j = m; j <= ub; ++j)
                a[i][j] -= y * a[m][j];
            for (int j = lb; j <= high; ++j)
                a[j][m] += y * a[j][i];
        }
    }
}

// eltran.
void AccumulateTransforms(const TMatrix& a, int lb, int ub, int low, int high, const TIntVector& pivots,
                          TMatrix& z)
{
    for (int i = lb; i <= ub; ++i) {
        for (int j = lb; j <= ub; ++j)
            z[i][j] = i == j ? 1 : 0;
    }
    for (int mp = high - 1; mp >= low + 1; --mp) {
        for (int i = mp + 1; i <= high; ++i)
            z[i][mp] = a[i][mp - 1];
        const int i = pivots[mp];
        if (i == mp)
            continue;
        for (int j = mp; j <= high; ++j) {
            z[mp][j] = z[i][j];
            z[i][j] = 0;
        }
        z[i][mp] = 1;
    }
}
