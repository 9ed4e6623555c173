/*
 * Gives the run's shared values their one definition and the state they hold before a step writes
 * them: weights of 1, empty tables, zeroed results. anzahlpersonen and beziehungsmatrix are left
 * out, because a second definition would clash with the network routines' own.
 */
#include "run/rundaten.h"

Parametertexte parametertexte;
std::string trennzeichen = ";";
double gewicht = 1.0;
std::int32_t potenzen = 0;
double indgewicht = 1.0;
realmatrix positionszahlen;
integermatrix cliquen;
bool vernetzt = false;
realmatrix letztepotenz;
realvektor anzahlindirekte;
double maxeigenwert = 0.0;
double maxeigenwertzu = 0.0;
// 0 also stands for a solve that found a real eigenvalue, so it means nothing before the solve has
// run.
std::int32_t eigencode = 0;
std::int32_t eigencodezu = 0;
double symmetrie = 0.0;
double verknuepftheit = 0.0;
double reflexivitaet = 0.0;
double cliquenmass = 0.0;
bool indasym = false;
std::array<double, 256> pearsonkoeffizienten{};
std::array<double, 256> spearmankoeffizienten{};
const std::array<const char*, 5> nichtquadratischtext = {
    "Sie haben nicht eine quadratische Matrix eingegeben",
    "oder Ihre Matrix enthält leere Zellen",
    "oder Ihre Datei enthält nach der Matrix leere Zellen oder andere (unsichtbare) Zeichen.",
    "Beim Einfügen von Tabellen aus Excel steht z.B. am Schluss ein Absatzzeichen, das",
    "gelöscht werden muss.",
};
