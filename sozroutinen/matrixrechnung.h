#pragma once
// Matrix and vector arithmetic of order n. Every result is new; operands are
// read at indices 0 to n - 1 only and never changed. Each step is computed in
// extended precision and rounded to double where it is stored.

#include "sozroutinen/sozroutinen.h"

#include <cstdint>
#include <optional>

// Sets the work (multiplications or additions) from which a matrix result is
// spread over the threads, 0 for the default, and returns the one before.
// Tests use it to reach the threads with small networks.
std::int64_t parallelabsetzen(std::int64_t arbeit);

// x multiplied by itself k - 1 times; x itself for k of 1 or below.
double potenz(std::int32_t k, double x);
// The same, or nothing where one of its steps overflows a double.
std::optional<double> potenzohneueberlauf(std::int32_t k, double x);

// The sum of every row of a, or of every column; each adds its terms in
// ascending index. Matrix is integermatrix or realmatrix.
enum class Summenrichtung { Zeilen, Spalten };
template <class Matrix>
realvektor summen(const Matrix& a, std::int32_t n, Summenrichtung richtung);

// a times b; a supplies the rows.
realmatrix matrixprodukt(const realmatrix& a, const realmatrix& b, std::int32_t n);
realmatrix matrixsumme(const realmatrix& a, const realmatrix& b, std::int32_t n);
realmatrix skalieren(const realmatrix& a, std::int32_t n, double x);

// The largest entry and its index; ties go to the lowest index. n >= 1.
double maximum(const realvektor& v, std::int32_t n);
std::int32_t maximumindex(const realvektor& v, std::int32_t n);

// v divided by its Euclidean length; a zero vector stays zero.
realvektor normieren(const realvektor& v, std::int32_t n);

// 1.0 where an entry is greater than 0.0, else 0.0.
realmatrix zuruecksetzen(const realmatrix& a, std::int32_t n);
