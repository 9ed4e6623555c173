#pragma once
// All eigenvalues and eigenvectors of a real general matrix in extended
// precision: balancing, elimination to Hessenberg form, the shifted double-step
// QR iteration with back-substitution, and the undoing of the balancing.
// Every routine works in place on the index range lb..ub of arrays that the
// caller has allocated with room for index ub.

#include "numerics/matrices.h"
#include "textio/erweitert.h"

// Splits off rows and columns whose eigenvalue stands on the diagonal and
// scales the rest (rows and columns low..high) by powers of 2. scale[j] holds
// the factor for low <= j <= high and the exchange index elsewhere.
void BalanceMatrix(TMatrix& a, int lb, int ub, int& low, int& high, TVector& scale);

// Upper Hessenberg form of rows and columns low..high by stabilised elementary
// similarity transformations. The multipliers stay below the subdiagonal, the
// row interchanges go to pivots[low+1..high-1].
void ReduceToHessenberg(TMatrix& a, int lb, int ub, int low, int high, TIntVector& pivots);

// z = the product of the transformations of ReduceToHessenberg.
void AccumulateTransforms(const TMatrix& a, int lb, int ub, int low, int high, const TIntVector& pivots,
                          TMatrix& z);

// Eigenvalues (wr + i wi) of the Hessenberg matrix and, multiplied into z, the
// eigenvectors of the balanced matrix. A complex pair takes positions j, j+1
// with wi[j] > 0; column j holds the real and column j+1 the imaginary part.
// Returns 0, or -en when the iteration budget ran out at eigenvalue en.
int HessenbergQR(TMatrix& a, int lb, int ub, int low, int high, TVector& wr, TVector& wi, TMatrix& z);

// cr + i ci = (ar + i ai) / (br + i bi).
void ComplexDivide(erweitert ar, erweitert ai, erweitert br, erweitert bi, erweitert& cr,
                   erweitert& ci);

// The whole solve. a is overwritten. On return code 0 column j of z is an
// eigenvector of the matrix as passed in (neither normalised nor signed).
int EigenSolve(TMatrix& a, int lb, int ub, TVector& wr, TVector& wi, TMatrix& z);

// Undoes the scaling and the exchanges of BalanceMatrix on columns lb..m of z.
void BackTransform(TMatrix& z, int lb, int ub, int low, int high, const TVector& scale, int m);
