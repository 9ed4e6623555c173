#pragma once
// All eigenvalues and eigenvectors of a real general matrix in extended
// precision: balancing, elimination to Hessenberg form, the shifted double-step
// QR iteration with back-substitution, and the undoing of the balancing.
// Every routine works in place on the index range lb..ub of arrays that the
// caller has allocated with room for index ub. Each follows the EISPACK
// routine it names, so that it can be held against it line by line.

#include <atomic>

#include "numerics/matrices.h"
#include "basis/erweitert.h"

// Return code of HessenbergQR and EigenSolve when the caller's stop flag was
// set: 0 is success, a negative code an exhausted iteration budget.
constexpr int kAngehalten = 1;

// balanc (radix 2): splits off rows and columns whose eigenvalue stands on the
// diagonal and scales the rest (rows and columns low..high) by powers of 2.
// scale[j] holds the factor for low <= j <= high and the exchange index
// elsewhere.
void BalanceMatrix(TMatrix& a, int lb, int ub, int& low, int& high, TVector& scale);

// elmhes: upper Hessenberg form of rows and columns low..high by stabilised elementary
// similarity transformations. The multipliers stay below the subdiagonal, the
// row interchanges go to pivots[low+1..high-1].
void ReduceToHessenberg(TMatrix& a, int lb, int ub, int low, int high, TIntVector& pivots);

// eltran: z = the product of the transformations of ReduceToHessenberg.
void AccumulateTransforms(const TMatrix& a, int lb, int ub, int low, int high, const TIntVector& pivots,
                          TMatrix& z);

// hqr2: eigenvalues (wr + i wi) of the Hessenberg matrix and, multiplied into
// z, the eigenvectors of the balanced matrix. A complex pair takes positions
// j, j+1 with wi[j] > 0; column j holds the real and column j+1 the imaginary
// part. Returns 0, or -en when the iteration budget ran out at eigenvalue en.
// A set stop flag, looked at before every QR step, ends the iteration at once
// with kAngehalten; wr, wi and z are then of no use.
int HessenbergQR(TMatrix& a, int lb, int ub, int low, int high, TVector& wr, TVector& wi, TMatrix& z,
                 const std::atomic<bool>* anhalten = nullptr);

// cdiv: cr + i ci = (ar + i ai) / (br + i bi).
void ComplexDivide(erweitert ar, erweitert ai, erweitert br, erweitert bi, erweitert& cr,
                   erweitert& ci);

// The whole solve: balanc, elmhes, eltran, hqr2, balbak. a is overwritten.
// On return code 0 column j of z is an eigenvector of the matrix as passed in
// (neither normalised nor signed); any other code of HessenbergQR comes back
// as it is, without the back-transformation.
int EigenSolve(TMatrix& a, int lb, int ub, TVector& wr, TVector& wi, TMatrix& z,
               const std::atomic<bool>* anhalten = nullptr);

// balbak: undoes the scaling and the exchanges of BalanceMatrix on columns lb..m of z.
void BackTransform(TMatrix& z, int lb, int ub, int low, int high, const TVector& scale, int m);
