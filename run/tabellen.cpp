/*
 * Writes the closing tables of the report as separated text, taking finished values from the
 * shared run data, so the position columns, the eigen results and the parameters must be set
 * before. The end of each line is followed by CheckResult. The correlation step also computes: it
 * fills both coefficient sets, leaves copies in the shared arrays, and only then writes its three
 * tables through one common routine.
 */
#include "run/tabellen.h"

#include "run/berichtszellen.h"
#include "run/fortschritt.h"
#include "run/rundaten.h"
#include "basis/parallel.h"
#include "textio/textfile.h"
#include "basis/erweitert.h"

#include <exception>

namespace {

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
void koeffiziententabelle(Wert wert)
{
    WriteText(trennzeichen);
    for (const Positionsspalte& spalte : kPositionsspalten) {
        WriteText(spalte.titel);
        WriteText(trennzeichen);
    }
    EndLine();
    CheckResult();
    for (std::size_t i = 0; i < 16; ++i) {
        WriteText(kPositionsspalten[i].titel);
        WriteText(trennzeichen);
        for (std::size_t j = 0; j < 16; ++j) {
            // wert may throw here, when the row's title and earlier cells have already been passed
            // on.
            WriteFixed(wert(i, j), kKoeffizientform.breite, kKoeffizientform.dezimalen);
            WriteText(trennzeichen);
        }
        EndLine();
        CheckResult();
    }
}

// With a code other than 0, wert is ignored and a fixed text takes the line.
void eigenwertausgeben(std::int32_t code, double wert, const Anmerkung& anmerkung)
{
    if (code != 0) {
        WriteText(kKeineEigenwerte);
    } else {
        WriteText(anmerkung.vor);
        WriteReal(wert);
        WriteText(anmerkung.nach);
    }
    EndLine();
    CheckResult();
}

}  // namespace

void positionstabelleausgeben()
{
    const std::int32_t n = anzahlpersonen;
    leerzeile();
    leerzeile();
    zeile(kPositionstitel);
    for (const Positionsspalte& spalte : kPositionsspalten) {
        WriteText(spalte.titel);
        WriteText(trennzeichen);
    }
    EndLine();
    CheckResult();
    for (std::int32_t p = 0; p < n; ++p) {
        for (std::size_t c = 0; c < 16; ++c) {
            const Zahlform form = kPositionsspalten[c].form;
            // The data lies by column but is printed by person, so the indices swap: p = 2, c = 5
            // prints column 2.6 of person 3. No cell names the person; only the order of the lines
            // does.
            WriteFixed(positionszahlen[c][p], form.breite, form.dezimalen);
            WriteText(trennzeichen);
        }
        EndLine();
        CheckResult();
    }
}

void anmerkungenausgeben()
{
    leerzeile();
    eigenwertausgeben(eigencode, maxeigenwert, kEigenwerte[0]);
    leerzeile();
    eigenwertausgeben(eigencodezu, maxeigenwertzu, kEigenwerte[1]);
    leerzeile();
    WriteText(kPotenzen.vor);
    WriteInteger(potenzen);
    WriteText(kPotenzen.nach);
    EndLine();
    CheckResult();
    leerzeile();
    WriteText(kGewicht.vor);
    // The comparison is exact: only a weight of 1.0 gets the fixed wording and the additional line
    // below.
    if (gewicht != 1.0)
        WriteReal(gewicht);
    else
        WriteText(kGewichtEins);
    WriteText(kGewicht.nach);
    EndLine();
    CheckResult();
    if (gewicht == 1.0)
        zeile(kGewichtEinsFolge);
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
    // Tasks 0 to 255 are Pearson, 256 to 511 Spearman. Task 300 fills spearmanwerte[44] from rows
    // 2 and 12, matching i * 16 + j = 44. Each task writes only its own slot, so no lock is
    // needed. The threshold 513 exceeds the 512 tasks, which keeps the work undivided.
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
    // Copied before any cell can rethrow, so the shared arrays are filled even if a table breaks
    // off; a failed coefficient stands there as 0.0.
    for (std::size_t k = 0; k < 256; ++k) {
        pearsonkoeffizienten[k] = pearsonwerte[k].wert;
        spearmankoeffizienten[k] = spearmanwerte[k].wert;
    }
    // Widened before it is returned, so that the third table subtracts in extended precision.
    const auto wert = [](const Koeffizient& k) {
        if (k.fehler)
            std::rethrow_exception(k.fehler);
        return static_cast<erweitert>(k.wert);
    };

    zeile(kKorrelationstitel[0]);
    zeile(kKorrelationslegende);
    koeffiziententabelle([&](std::size_t i, std::size_t j) { return wert(pearsonwerte[i * 16 + j]); });
    leerzeile();
    zeile(kKorrelationstitel[1]);
    koeffiziententabelle([&](std::size_t i, std::size_t j) { return wert(spearmanwerte[i * 16 + j]); });
    leerzeile();
    zeile(kKorrelationstitel[2]);
    // The two tables before have read every coefficient, so a stored failure has already surfaced
    // by now.
    koeffiziententabelle([&](std::size_t i, std::size_t j) {
        return wert(pearsonwerte[i * 16 + j]) - wert(spearmanwerte[i * 16 + j]);
    });
}
