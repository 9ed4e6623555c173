/*
 * Runs the analysis on a questionnaire's matrix and names as texts in memory, or stores those same
 * texts as in.txt and namen.txt. Check and writer draw on one list of names and bytes, so they
 * judge the same content. The check has to come first: the writer replaces a differing file
 * without asking.
 */
#include "zusatz/fragebogenlauf.h"

#include "textio/textfile.h"
#include "zusatz/ausgabedateien.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// The files of the conversion with the bytes they are to hold.
std::vector<std::pair<std::string, std::string>> Umwandlungsdateien(const Fragebogen& fragebogen)
{
    return {{"in.txt", MatrixAlsText(fragebogen)}, {"namen.txt", NamenAlsText(fragebogen)}};
}

// Whether datei is there with these bytes; it is nothing, a regular file or
// a link to one (AusgabeplatzPruefen said so).
bool Gleich(const std::string& datei, const std::string& bytes)
{
    struct stat angaben {};
    // Comparing sizes first spares reading a file that cannot match.
    if (::stat(datei.c_str(), &angaben) != 0 || static_cast<std::size_t>(angaben.st_size) != bytes.size())
        return false;
    std::ifstream ein(datei, std::ios::binary);
    const std::string da{std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
    return ein && da == bytes;
}

bool Vorhanden(const std::string& datei)
{
    // Unlike stat, lstat also finds a link to nothing; Gleich then fails on it, so the conversion
    // is refused.
    struct stat angaben {};
    return ::lstat(datei.c_str(), &angaben) == 0;
}

}  // namespace

Laufergebnis AnalyseDesFragebogens(const Parametertexte& texte, Zusatzausgaben zusaetze, const Fragebogen& fragebogen,
                                   const std::string& datei)
{
    zusaetze.namen = datei;
    // Not handed to the call below, but alive until it returns.
    const Eingabetexte eingabe(MatrixAlsText(fragebogen), NamenAlsText(fragebogen));
    return AnalyseMitZusaetzen(texte, zusaetze);
}

std::string UmwandlungPruefen(const Fragebogen& fragebogen)
{
    for (const auto& [datei, bytes] : Umwandlungsdateien(fragebogen)) {
        if (const std::string belegt = AusgabeplatzPruefen(datei); !belegt.empty())
            return datei + ": " + belegt;
        if (Vorhanden(datei) && !Gleich(datei, bytes))
            return datei + " gibt es schon mit anderem Inhalt; es bleibt, wie es ist";
    }
    return "";
}

void UmwandlungSchreiben(const Fragebogen& fragebogen)
{
    Ausgabensatz satz;
    // Matching files stay untouched; if both match, the set is empty and nothing is renamed.
    for (const auto& [datei, bytes] : Umwandlungsdateien(fragebogen))
        if (!Gleich(datei, bytes))
            satz.schreiben(datei, bytes);
    satz.uebernehmen();
}
