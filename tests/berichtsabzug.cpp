// Writes the reports and failure messages of the differential test's random
// runs, and of the 142-person network, to standard output: one build's
// bytes, to be compared with another's (scripts/abgleich.sh).
//
//   quarvelin-berichtsabzug [number of random runs, default 300]

#include "bench/netzgenerator.h"
#include "run/analyse.h"
#include "textio/fehler.h"
#include "zufallsfaelle.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void Abzug(const fs::path& ordner, const std::string& name, const Zufallsfall& fall)
{
    std::ofstream(ordner / "in.txt", std::ios::binary) << fall.eingabe;
    std::string fehler;
    try {
        Analyse(fall.texte, {});
    } catch (const Failure& f) {
        fehler = f.what();
    }
    std::ifstream in(ordner / "out.txt", std::ios::binary);
    const std::string bericht{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::cout << "== " << name << '\n' << "Fehler: " << fehler << '\n' << bericht.size() << '\n' << bericht << '\n';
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
        Abzug(ordner, "case " + std::to_string(fall), NaechsterZufallsfall(zufall, fall));
    Abzug(ordner, "142 persons", {ZufallsNetz(142, 0.025, 1142u), {}});
    fs::current_path(zurueck);
    fs::remove_all(ordner);
    return 0;
}
