#pragma once
// Random directed networks with a fixed seed, as in.txt text: sparse ties of
// strength 1 to 3, some of them returned, and a few persons without ties.

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

// A matrix as in.txt text: blanks between the values, CR LF between the rows.
inline std::string AlsEingabe(const std::vector<std::vector<int>>& m)
{
    const std::size_t n = m.size();
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            text += std::to_string(m[i][j]);
            if (j + 1 < n)
                text += ' ';
        }
        if (i + 1 < n)
            text += "\r\n";
    }
    return text;
}

inline std::string ZufallsNetz(int n, double dichte, std::uint32_t seed, int kleinster = 1, int groesster = 3)
{
    std::mt19937 zufall(seed);
    std::uniform_real_distribution<double> anteil(0.0, 1.0);
    std::uniform_int_distribution<int> wert(kleinster, groesster);
    std::vector<std::vector<int>> m(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n), 0));
    const int ohneBeziehung = n / 20;
    for (int i = ohneBeziehung; i < n; ++i)
        for (int j = ohneBeziehung; j < n; ++j)
            if (i != j && anteil(zufall) < dichte) {
                m[i][j] = wert(zufall);
                if (anteil(zufall) < 0.3)
                    m[j][i] = wert(zufall);
            }
    return AlsEingabe(m);
}

// Ties from person p to person q (counted from 0).
using Kanten = std::vector<std::pair<int, int>>;

// A network of n persons whose ties all have the strength wert.
inline std::string KantenNetz(int n, const Kanten& kanten, int wert = 1)
{
    std::vector<std::vector<int>> m(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n), 0));
    for (const auto& [p, q] : kanten)
        m[p][q] = wert;
    return AlsEingabe(m);
}

// The cycle erster -> erster + 1 -> ... -> erster + laenge - 1 -> erster.
inline void Kreis(Kanten& kanten, int erster, int laenge)
{
    for (int i = 0; i < laenge; ++i)
        kanten.emplace_back(erster + i, erster + (i + 1) % laenge);
}

// A 3-cycle, a chain of `kette` persons from it into a 4-cycle, and a 5-cycle
// apart: the powers grow linearly, the network falls into groups.
inline std::string KreiseMitKette(int kette, int wert = 1)
{
    Kanten kanten;
    Kreis(kanten, 0, 3);
    int letzter = 2;
    for (int i = 0; i < kette; ++i) {
        kanten.emplace_back(letzter, 3 + i);
        letzter = 3 + i;
    }
    const int vierer = 3 + kette;
    kanten.emplace_back(letzter, vierer);
    Kreis(kanten, vierer, 4);
    Kreis(kanten, vierer + 4, 5);
    return KantenNetz(vierer + 9, kanten, wert);
}
