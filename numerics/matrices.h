#pragma once
// The numerics' own arrays: 80-bit extended values and 32-bit integers.
// An array made for order n has the indices 0..n; the solver uses 1..n.

#include "basis/erweitert.h"

#include <cstdint>
#include <vector>

using TVector = std::vector<erweitert>;
using TIntVector = std::vector<std::int32_t>;
using TMatrix = std::vector<TVector>;

// n >= 0: v gets exactly the indices 0..n, all zero, whatever it held before.
// n < 0: v is released.
void AllocVector(TVector& v, int n);
void AllocIntVector(TIntVector& v, int n);

// n, m >= 0: rows 0..n, each with columns 0..m, all zero. Either negative:
// a is released.
void AllocMatrix(TMatrix& a, int n, int m);
