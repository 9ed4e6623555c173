#pragma once
// Random directed networks with a fixed seed, as in.txt text: sparse ties of
// strength 1 to 3, some of them returned, and a few persons without ties.

#include <cstdint>
#include <random>
#include <string>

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
    std::string text;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            text += std::to_string(m[i][j]);
            if (j + 1 < n)
                text += ' ';
        }
        if (i + 1 < n)
            text += "\r\n";
    }
    return text;
}
