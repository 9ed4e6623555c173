/*
 * Makes every array one element longer than its order, so that index n exists. A negative order
 * swaps in an empty container, because clear() alone would keep the memory.
 */
#include "numerics/matrices.h"
#include "basis/erweitert.h"

void AllocVector(TVector& v, int n)
{
    if (n < 0) {
        TVector().swap(v);
        return;
    }
    v.assign(static_cast<std::size_t>(n) + 1, erweitert(0.0L));
}

void AllocIntVector(TIntVector& v, int n)
{
    if (n < 0) {
        TIntVector().swap(v);
        return;
    }
    v.assign(static_cast<std::size_t>(n) + 1, 0);
}

void AllocMatrix(TMatrix& a, int n, int m)
{
    if (n < 0 || m < 0) {
        TMatrix().swap(a);
        return;
    }
    // Rows that survive the resize keep old values, so each is reassigned below.
    a.resize(static_cast<std::size_t>(n) + 1);
    for (TVector& row : a)
        row.assign(static_cast<std::size_t>(m) + 1, erweitert(0.0L));
}
