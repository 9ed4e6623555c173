// Writes the reports and failure messages of the differential test's random
// runs, and of the 142-person network, to standard output, with the
// sociogram's description in both views for every whole report (every
// other one with names), then the descriptions of random networks of 2 to
// 142 persons: one build's bytes, to be compared with another's
// (scripts/abgleich.sh).
//
//   quarvelin-berichtsabzug [number of random runs, default 300]

#include "bench/netzgenerator.h"
#include "run/analyse.h"
#include "textio/fehler.h"
#include "zusatz/soziogrammdot.h"
#include "zufallsfaelle.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Made-up names of differing lengths, some beyond what the picture shows.
void Namengeben(Laufergebnis& e)
{
    for (std::int32_t i = 0; i < e.n; ++i)
        e.namen.push_back((i % 5 == 0 ? "\u00C4rzt" : "Ka") + std::string(static_cast<std::size_t>(i % 13), 'e') +
                          std::to_string(i + 1));
}

void Beschreibungen(Laufergebnis& e, bool namen)
{
    if (namen)
        Namengeben(e);
    for (const Soziogrammart art : {Soziogrammart::Netz, Soziogrammart::Zielscheibe})
        std::cout << "-- " << (art == Soziogrammart::Netz ? "netz" : "zielscheibe") << (namen ? ", Namen\n" : "\n")
                  << SoziogrammDot(e, art);
}

void Abzug(const fs::path& ordner, const std::string& name, const Zufallsfall& fall, bool namen)
{
    std::ofstream(ordner / "in.txt", std::ios::binary) << fall.eingabe;
    std::string fehler;
    Laufergebnis ergebnis;
    try {
        ergebnis = Analyse(fall.texte, {});
    } catch (const Failure& f) {
        fehler = f.what();
    }
    std::ifstream in(ordner / "out.txt", std::ios::binary);
    const std::string bericht{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::cout << "== " << name << '\n' << "Fehler: " << fehler << '\n' << bericht.size() << '\n' << bericht << '\n';
    if (fehler.empty() && ergebnis.art == Berichtsart::Vollstaendig)
        Beschreibungen(ergebnis, namen);
}

}  // namespace

int main(int argc, char** argv)
{
    const int anzahl = argc > 1 ? std::atoi(argv[1]) : 300;
    std::string muster = (fs::temp_directory_path() / "quarvelin-abzug-XXXXXX").string();
    const fs::path ordner = ::mkdtemp(muster.data());
    const fs::path zurueck = fs::current_path();
    fs::current_path(ordner);
    std::mt19937 zufall(20261222);
    for (int fall = 0; fall < anzahl; ++fall)
        Abzug(ordner, "case " + std::to_string(fall), NaechsterZufallsfall(zufall, fall), fall % 2 == 1);
    Abzug(ordner, "142 persons", {ZufallsNetz(142, 0.025, 1142u), {}}, true);
    // The target view orders and routes more in larger and denser networks.
    struct Netzfall {
        int n;
        double dichte;
        std::uint32_t seed;
    };
    std::vector<Netzfall> netze = {{60, 0.06, 32}, {60, 0.06, 11}};
    for (const int n : {2, 9, 24, 45, 71, 97, 142})
        for (const double dichte : {0.03, 0.06, 0.2})
            netze.push_back({n, dichte, static_cast<std::uint32_t>(n + 30)});
    for (const auto& [n, dichte, seed] : netze)
        Abzug(ordner, std::to_string(n) + " persons, " + std::to_string(dichte) + ", " + std::to_string(seed),
              {ZufallsNetz(n, dichte, seed), {}}, seed % 2 == 0);
    fs::current_path(zurueck);
    fs::remove_all(ordner);
    return 0;
}
