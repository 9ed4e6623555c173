#pragma once
// The frame of the run around its computing steps, for a second set of steps
// that must behave exactly like the first (the plain baseline of the benchmarks).

#include "run/analyse.h"

// Analyse with other computing steps: files, reading, the square test and the
// failure handling are the same.
Laufergebnis AnalyseMitSchritten(const Parametertexte& texte, void (*schritte)(),
                                const std::function<void()>& berichtgeoeffnet = {});
