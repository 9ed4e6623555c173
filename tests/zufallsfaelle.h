#pragma once
// The random runs of the differential tests: networks of 1 to 18 persons of
// three kinds of values, some not square, with parameter texts that include
// bad ones and ones that overflow.

#include "bench/netzgenerator.h"
#include "run/analyse.h"

#include <random>
#include <string>

struct Zufallsfall {
    std::string eingabe;
    Parametertexte texte;
};

template <typename T, std::size_t N>
const T& EinesVon(std::mt19937& zufall, const T (&auswahl)[N])
{
    return auswahl[std::uniform_int_distribution<std::size_t>(0, N - 1)(zufall)];
}

// Case fall of the sequence that zufall (seeded with 20261222) draws.
inline Zufallsfall NaechsterZufallsfall(std::mt19937& zufall, int fall)
{
    static const std::string gewichte[] = {"", "", "1", "2", "-0.5", "0", "1.5", "abc", "1e300", "-3"};
    static const std::string potenzen[] = {"", "", "", "2", "3", "5", "n", "1", "12", "40", "300"};
    static const std::string trenner[] = {"", "", ";", "<|>", "\t", "§ "};
    static const std::string indgewichte[] = {"", "", "2", "0.5", "-1", "x", "1e200", "0"};
    const int n = std::uniform_int_distribution<int>(1, 18)(zufall);
    const double dichte = std::uniform_real_distribution<double>(0.0, 0.6)(zufall);
    const int art = fall % 10;
    Zufallsfall f;
    f.eingabe = art == 9   ? ZufallsNetz(n, dichte, zufall(), 1000000, 2147483647)
                : art == 8 ? ZufallsNetz(n, dichte, zufall(), -4, 4)
                           : ZufallsNetz(n, dichte, zufall());
    if (art == 7)
        f.eingabe += "\r\n";  // not square
    f.texte = {EinesVon(zufall, gewichte), EinesVon(zufall, potenzen), EinesVon(zufall, trenner),
               EinesVon(zufall, indgewichte)};
    return f;
}
