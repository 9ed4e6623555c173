#pragma once
// The analysis run: in.txt of the current folder in, out.txt out.

#include <string>

// The four parameter texts, as the window's edits (or the command line) hold
// them. An empty text selects the parameter's default.
struct Parametertexte {
    std::string gewicht;       // weight x for the first k powers, default 1
    std::string potenzen;      // number of powers k, default n
    std::string trennzeichen;  // cell separator, default ";"
    std::string indgewicht;    // weight of degrees, default 1
};

// Runs the whole analysis in the current working directory. A failure ends the
// run by throwing Failure; out.txt then holds everything written before it.
// Both files are closed when the run returns or throws.
void Analyse(const Parametertexte& texte);
