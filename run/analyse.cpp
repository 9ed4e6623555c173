/*
 * Reads the integers of in.txt into a square matrix held in the shared run data, lets the step
 * function it is given compute and write the report, then copies that shared data into the
 * returned result. The steps take no arguments and pass their values on through the shared data,
 * so their order matters. A wrapper around the run holds the floating-point rule and closes both
 * files on success and on failure.
 */
#include "run/analyse.h"

#include "run/lauf.h"
#include "run/cliquen.h"
#include "sozroutinen/status.h"
#include "sozroutinen/untergruppen.h"
#include "run/eigenpositionen.h"
#include "run/indirekt.h"
#include "run/netzmasse.h"
#include "run/positionen.h"
#include "run/rundaten.h"
#include "run/tabellen.h"
#include "textio/fehler.h"
#include "basis/gleitkomma.h"
#include "textio/textfile.h"
#include "textio/umwandlung.h"

#include <new>
#include <vector>

namespace {

// The computing steps of a square matrix, from section 1 to the listing.
void rechenschritte()
{
    // Made first so that the solves run beside the steps up to uebernehmen. They copy
    // beziehungsmatrix when their turn comes, so no step may change it before then. If a step
    // throws, the destructor tells them to stop.
    Eigenvorausberechnung eigen;
    kopfzeileschreiben();
    masse11bis13schreiben();
    cliquenbilden();
    masse14und15schreiben();
    spalten21bis25und27();
    potenzenumwandeln();
    spalten26und28();
    mass16schreiben();
    if (!vernetzt)
        cliquenausgeben();
    spalten29und210();
    spalten211und212();
    eigen.uebernehmen();
    spalten215und216();
    positionstabelleausgeben();
    anmerkungenausgeben();
    korrelationstabellenausgeben();
    indirektebeziehungenausgeben();
}

// The run's data as one value for the outputs beside out.txt.
Laufergebnis ergebnisaufnehmen()
{
    Laufergebnis e;
    e.art = Berichtsart::Vollstaendig;
    e.n = anzahlpersonen;
    e.beziehungsmatrix = beziehungsmatrix;
    e.trennzeichen = trennzeichen;
    e.gewicht = gewicht;
    e.potenzen = potenzen;
    e.indgewicht = indgewicht;
    e.symmetrie = symmetrie;
    e.verknuepftheit = verknuepftheit;
    e.reflexivitaet = reflexivitaet;
    e.vernetzt = vernetzt;
    e.cliquenmass = cliquenmass;
    e.indasym = indasym;
    for (const integervektor& menge : cliquen) {
        // Relies on a group's persons standing at the front of its row, padded with zeros: 1 2 4 0
        // 0 counts 3 and copies three entries. The first empty row ends the list.
        const std::int32_t groesse = anzahlpositiv(menge, anzahlpersonen);
        if (groesse == 0)
            break;
        e.cliquen.emplace_back(menge.begin(), menge.begin() + groesse);
    }
    e.untergruppen = untergruppen(beziehungsmatrix, anzahlpersonen);
    e.positionszahlen = positionszahlen;
    e.maxeigenwert = maxeigenwert;
    e.maxeigenwertzu = maxeigenwertzu;
    e.eigencode = eigencode;
    e.eigencodezu = eigencodezu;
    e.pearson = pearsonkoeffizienten;
    e.spearman = spearmankoeffizienten;
    e.status = StatusBerechnen(beziehungsmatrix);
    return e;
}

Laufergebnis lauf(const Parametertexte& texte, void (*schritte)(), const std::function<void()>& berichtgeoeffnet)
{
    parametertexte = texte;
    OpenInput("in.txt");
    CheckResult();
    OpenReport("out.txt");
    CheckResult();
    if (berichtgeoeffnet)
        berichtgeoeffnet();
    if (!texte.gewicht.empty())
        gewicht = AlsDouble(TextToReal(texte.gewicht));
    trennzeichen = texte.trennzeichen.empty() ? ";" : texte.trennzeichen;

    std::vector<std::int32_t> zahlen;
    ReadEachInteger([&](std::int32_t zahl) { zahlen.push_back(zahl); });
    // Nine numbers give n = 3; a count that is no square gives 0, and the run then ends with the
    // explanatory text instead of the steps.
    const std::int64_t n = SquareSide(zahlen.size());
    if (n == 0) {
        for (const char* zeile : nichtquadratischtext) {
            WriteText(zeile);
            EndLine();
            CheckResult();
        }
        Laufergebnis e;
        e.nichtquadratisch.assign(nichtquadratischtext.begin(), nichtquadratischtext.end());
        return e;
    }
    anzahlpersonen = static_cast<std::int32_t>(n);
    beziehungsmatrix.assign(static_cast<std::size_t>(n), integervektor(static_cast<std::size_t>(n), 0));
    // The numbers come row by row: with n = 3, t = 5 lands in row 1, column 2.
    for (std::size_t t = 0; t < zahlen.size(); ++t)
        beziehungsmatrix[t / n][t % n] = zahlen[t];
    zahlen = {};
    schritte();
    return ergebnisaufnehmen();
}

void dateienschliessen()
{
    // The close codes are dropped, since a failure is already on its way to the caller.
    CloseText(InputRecord());
    CloseText(ReportRecord());
}

}  // namespace

Laufergebnis AnalyseMitSchritten(const Parametertexte& texte, void (*schritte)(),
                                 const std::function<void()>& berichtgeoeffnet)
{
    Laufergebnis ergebnis;
    {
        const FloatingPointRule regel;
        try {
            ergebnis = lauf(texte, schritte, berichtgeoeffnet);
        } catch (const std::bad_alloc&) {
            // The files are closed before Fail replaces the exception; what it throws from here
            // does not enter the catch (...) below.
            dateienschliessen();
            Fail(kZuWenigSpeicher);
        } catch (...) {
            dateienschliessen();
            throw;
        }
    }
    CloseText(InputRecord());
    // The last block of the report reaches the file only here; losing it must
    // not pass for success.
    if (const int code = CloseText(ReportRecord()); code != 0)
        Fail(IoMessage(code));
    return ergebnis;
}

Laufergebnis Analyse(const Parametertexte& texte, const std::function<void()>& berichtgeoeffnet)
{
    return AnalyseMitSchritten(texte, rechenschritte, berichtgeoeffnet);
}
