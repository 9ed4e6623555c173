#include "run/tabellen.h"

#include "run/fortschritt.h"
#include "run/rundaten.h"
#include "basis/parallel.h"
#include "textio/textfile.h"
#include "basis/erweitert.h"

#include <exception>

namespace {

constexpr std::array<const char*, 16> kTitel = {
    "2.1.ZSRmG",    "2.2.ZRSoG",    "2.3.SRSmG",    "2.4.SRSoG",     "2.5.PZRSmG",     "2.6.PZRSoG",
    "2.7.PSRSmG",   "2.8.PSRSoG",   "2.9.PZRSoGN",  "2.10.PSRSoGN",  "2.11.PZRSeGN",   "2.12.PSRSeGN",
    "2.13.Eigenv",  "2.14.Eigenvzu", "2.15.AnzindBez", "2.16.IndBez"};

void leerzeile()
{
    EndLine();
    CheckResult();
}

void zeile(std::string_view text)
{
    WriteText(text);
    EndLine();
    CheckResult();
}

// A 16 by 16 table: a header with an empty first cell, then one row per column.
template <typename Wert>
void tabelle(Wert wert)
{
    WriteText(trennzeichen);
    for (const std::string& titel : spaltentitel) {
        WriteText(titel);
        WriteText(trennzeichen);
    }
    EndLine();
    CheckResult();
    for (std::size_t i = 0; i < 16; ++i) {
        WriteText(spaltentitel[i]);
        WriteText(trennzeichen);
        for (std::size_t j = 0; j < 16; ++j) {
            WriteFixed(wert(i, j), 4, 4);
            WriteText(trennzeichen);
        }
        EndLine();
        CheckResult();
    }
}

}  // namespace

void positionstabelleausgeben()
{
    const std::int32_t n = anzahlpersonen;
    for (std::size_t c = 0; c < 16; ++c)
        spaltentitel[c] = kTitel[c];
    leerzeile();
    leerzeile();
    zeile("Positionszahlen der Individuen");
    for (const std::string& titel : spaltentitel) {
        WriteText(titel);
        WriteText(trennzeichen);
    }
    EndLine();
    CheckResult();
    for (std::int32_t p = 0; p < n; ++p) {
        for (std::size_t c = 0; c < 16; ++c) {
            if (c < 8)
                WriteFixed(positionszahlen[c][p], 3, 0);
            else
                WriteFixed(positionszahlen[c][p], 4, 4);
            WriteText(trennzeichen);
        }
        EndLine();
        CheckResult();
    }
}

void anmerkungenausgeben()
{
    leerzeile();
    if (eigencode != 0) {
        WriteText("Es gibt keine reellen Eigenwerte");
    } else {
        WriteText("Der maximale reelle Eigenwert (nicht zurueckgesetzte Matrix) ist: ");
        WriteReal(maxeigenwert);
    }
    EndLine();
    CheckResult();
    leerzeile();
    if (eigencodezu != 0) {
        WriteText("Es gibt keine reellen Eigenwerte");
    } else {
        WriteText("Der maximale reelle Eigenwert (zurueckgesetzte Matrix) ist: ");
        WriteReal(maxeigenwertzu);
    }
    EndLine();
    CheckResult();
    leerzeile();
    WriteText("Sie haben fuer die Anzahl Potenzen ");
    WriteInteger(potenzen);
    WriteText(" gewaehlt");
    EndLine();
    CheckResult();
    leerzeile();
    if (gewicht != 1.0) {
        WriteText("Sie haben fuer PZRSeGN und PSRSeGN mit dem Faktor ");
        WriteReal(gewicht);
        WriteText(" gerechnet.");
        EndLine();
        CheckResult();
    } else {
        zeile("Sie haben fuer PZRSeGN und PSRSeGN mit dem Faktor 1 gerechnet.");
        zeile("Die Resultate von PZRSeGN und PSRSeGN stimmen deshalb mit PZRSoG und PSRSoG ueberein.");
    }
    leerzeile();
}

void korrelationstabellenausgeben(bool verteilt)
{
    const std::int32_t n = anzahlpersonen;
    // Every coefficient depends on its two columns only, so all of them are
    // computed first, spread over the cores. A cell whose computation failed
    // raises its failure when the table reaches it, as in a plain run.
    struct Koeffizient {
        double wert = 0.0;
        std::exception_ptr fehler;
    };
    Fortschritt("Korrelationen", 0, 1);
    std::array<Koeffizient, 256> pearsonwerte;
    std::array<Koeffizient, 256> spearmanwerte;
    parallelfuer(512, verteilt ? 2 : 513, [&](std::int32_t k) {
        Koeffizient& ziel = k < 256 ? pearsonwerte[k] : spearmanwerte[k - 256];
        const realvektor& x = positionszahlen[(k % 256) / 16];
        const realvektor& y = positionszahlen[k % 16];
        try {
            ziel.wert = k < 256 ? pearson(x, y, n) : spearman(x, y, n);
        } catch (...) {
            ziel.fehler = std::current_exception();
        }
    });
    for (std::size_t k = 0; k < 256; ++k) {
        pearsonkoeffizienten[k] = pearsonwerte[k].wert;
        spearmankoeffizienten[k] = spearmanwerte[k].wert;
    }
    const auto wert = [](const Koeffizient& k) {
        if (k.fehler)
            std::rethrow_exception(k.fehler);
        return static_cast<erweitert>(k.wert);
    };

    zeile("Pearson-Korrelationskoeffizienten zwischen den Positionszahlenspalten");
    zeile("(Bei den Korrelationskoeffizienten bedeutet eine Ausgabe von \"-2\", dass der Koeffizient nicht definiert ist)");
    tabelle([&](std::size_t i, std::size_t j) { return wert(pearsonwerte[i * 16 + j]); });
    leerzeile();
    zeile("Spearman-Korrelationskoeffizienten zwischen den Positionszahlenspalten");
    tabelle([&](std::size_t i, std::size_t j) { return wert(spearmanwerte[i * 16 + j]); });
    leerzeile();
    zeile("Differenzen zwischen den beiden Korrelationskoeffizienten");
    tabelle([&](std::size_t i, std::size_t j) {
        return wert(pearsonwerte[i * 16 + j]) - wert(spearmanwerte[i * 16 + j]);
    });
}
