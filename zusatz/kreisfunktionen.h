#pragma once
// Sine, cosine and the inverse functions that the target view needs, from
// the four basic operations and the square root alone: every processor and
// C library that rounds those as IEEE 754 asks gets the same bits, so the
// persons' order and places, and the description's text, are the same in
// every build. The C library's functions differ in their last bits.

double Sinus(double x);
double Kosinus(double x);

// The angle of (x, y) in (-pi, pi] with the C library's order of arguments;
// 0 for the origin.
double Arkustangens(double y, double x);

// For s in [-1, 1].
double Arkussinus(double s);
