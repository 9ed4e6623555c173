#include "run/rundaten.h"

Parametertexte parametertexte;
std::string trennzeichen = ";";
double gewicht = 1.0;
std::int32_t potenzen = 0;
double indgewicht = 1.0;
double symmetrie = 0.0;
double beziehungsanteil = 0.0;
realmatrix positionszahlen;
std::array<std::string, 16> spaltentitel;
integermatrix cliquen;
bool vernetzt = false;
realmatrix letztepotenz;
realvektor anzahlindirekte;
double maxeigenwert = 0.0;
double maxeigenwertzu = 0.0;
std::int32_t eigencode = 0;
std::int32_t eigencodezu = 0;
