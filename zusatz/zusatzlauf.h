#pragma once
// The run together with the outputs that a user may ask for beside out.txt
// (the workbook, the sociogram). They are made from the run's own values once
// out.txt is complete, and never outlive the run that made them.

#include "run/analyse.h"

#include <string>

struct Zusatzausgaben {
    std::string arbeitsmappe;  // file of the workbook (.xlsx); empty: none
    std::string soziogramm;    // file of the sociogram; empty: none
};

// Analyse, then the outputs asked for. Files of an earlier run under the same
// names are removed as soon as out.txt is open, so a failed run leaves none;
// each new one is written under a temporary name in its folder and renamed
// only when it is whole. An output that cannot be written fails like the run,
// with the I/O message of its system error; out.txt is complete by then.
void AnalyseMitZusaetzen(const Parametertexte& texte, const Zusatzausgaben& zusaetze);
