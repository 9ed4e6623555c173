#pragma once
// The analysis with every loop written out plainly, step for step: the
// baseline of the benchmarks and the reference of the differential test.

#include "run/analyse.h"

// The same entry as Analyse, so that either can be handed where a run is due.
Laufergebnis LiteralAnalyse(const Parametertexte& texte, const std::function<void()>& berichtgeoeffnet = {});

// Columns 2.15 and 2.16 and the detailed listing alone, on the network and
// the position table that a run has left.
void LiteralIndirekt();
