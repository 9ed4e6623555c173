#pragma once
// The analysis with every loop written out plainly, step for step: the
// baseline of the benchmarks and the reference of the differential test.

#include "run/analyse.h"

void LiteralAnalyse(const Parametertexte& texte);
