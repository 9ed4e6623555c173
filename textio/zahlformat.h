#pragma once
// Exact rendering of reals: fixed notation and the default 23-character
// exponent notation, digit by digit in extended arithmetic.

#include "basis/erweitert.h"

#include <string>

// Fixed notation with width and decimals, right-aligned, never cut; values
// whose decimal exponent exceeds 35 fall back to exponent notation in width.
void AppendFixed(std::string& out, erweitert value, int width, int decimals);

// The default notation: exponent form with 15 significant digits, 23 characters.
void AppendReal(std::string& out, erweitert value);

// value × 10^power for a finite value, applied as the factors 10^(|p| mod 32),
// 10^(32·(|p|/32 mod 16)) and 10^(512·(|p|/512)), multiplied for a positive
// power and divided for a negative one, each step rounded. |power| ≥ 5120
// gives infinity or 0; 0 stays 0. A product beyond the range is infinity, and
// no step ever raises a floating-point exception that could trap.
erweitert ScaleByPowerOfTen(erweitert value, int power);
