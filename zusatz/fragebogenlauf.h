#pragma once
// A run on a questionnaire, and its conversion into in.txt and namen.txt.

#include "textio/fragebogen.h"
#include "zusatz/zusatzlauf.h"

#include <string>

// AnalyseMitZusaetzen on the matrix and the names of a questionnaire without
// problems, as its in.txt and namen.txt would give them; neither file is
// read. datei, the questionnaire's file, counts as the names file: no output
// may take its name.
Laufergebnis AnalyseDesFragebogens(const Parametertexte& texte, Zusatzausgaben zusaetze, const Fragebogen& fragebogen,
                                   const std::string& datei);

// Why in.txt and namen.txt of the current folder cannot become those of the
// questionnaire, in one German line; "" when they can. One that is there with
// other bytes stays; the output-name rules apply to both. Nothing is touched.
std::string UmwandlungPruefen(const Fragebogen& fragebogen);

// Writes in.txt and namen.txt of the questionnaire where they are not there
// with the same bytes, both whole or neither.
void UmwandlungSchreiben(const Fragebogen& fragebogen);
