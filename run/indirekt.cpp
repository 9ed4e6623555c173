#include "run/indirekt.h"

#include "basis/gleitkomma.h"

#include "run/analyse.h"
#include "run/fortschritt.h"
#include "run/rundaten.h"
#include "textio/textfile.h"
#include "textio/umwandlung.h"
#include "basis/erweitert.h"

#include <algorithm>
#include <string>
#include <vector>

// The relationships of degree d seen from person i are exactly those whose row
// person lies at distance d - 1 from i along relationships: a row once counted
// is never counted again, and the rows of the next degree are those of the
// persons that the current ones relate to. So a breadth-first search gives
// every degree's matrix and count without building the matrices.

namespace {

struct Grad {
    std::vector<std::int32_t> zeilen;  // the row persons of this degree, in increasing order
    std::int32_t anzahl = 0;           // the number of relationships in their rows
};

struct Nachfolgerliste {
    std::int32_t n = 0;
    std::vector<std::vector<std::int32_t>> nachfolger;  // column persons of each row's relationships
};

Nachfolgerliste nachfolgerbilden(const integermatrix& matrix)
{
    Nachfolgerliste netz;
    netz.n = static_cast<std::int32_t>(matrix.size());
    netz.nachfolger.resize(matrix.size());
    for (std::int32_t p = 0; p < netz.n; ++p)
        for (std::int32_t q = 0; q < netz.n; ++q)
            if (matrix[p][q] > 0)
                netz.nachfolger[p].push_back(q);
    return netz;
}

// Calls pass(grad, d) for degree 1 and every later degree up to and including
// the first whose count is 0, as the degree loop does.
template <typename Durchlauf>
void gradedurchlaufen(const Nachfolgerliste& netz, std::int32_t person, std::vector<char>& erreicht, Durchlauf durchlauf)
{
    erreicht.assign(static_cast<std::size_t>(netz.n), 0);
    Grad grad;
    grad.zeilen = {person};
    grad.anzahl = static_cast<std::int32_t>(netz.nachfolger[person].size());
    erreicht[person] = 1;
    std::int32_t d = 1;
    durchlauf(grad, d);
    Grad naechster;
    while (grad.anzahl > 0) {
        ++d;
        naechster.zeilen.clear();
        naechster.anzahl = 0;
        for (const std::int32_t p : grad.zeilen)
            for (const std::int32_t q : netz.nachfolger[p])
                if (!erreicht[q]) {
                    erreicht[q] = 1;
                    naechster.zeilen.push_back(q);
                    naechster.anzahl += static_cast<std::int32_t>(netz.nachfolger[q].size());
                }
        std::sort(naechster.zeilen.begin(), naechster.zeilen.end());
        std::swap(grad, naechster);
        durchlauf(grad, d);
    }
}

void zeileschreiben(std::string_view text)
{
    WriteText(text);
    EndLine();
    CheckResult();
}

}  // namespace

void spalten215und216()
{
    const std::int32_t n = anzahlpersonen;
    positionszahlen[14] = anzahlindirekte;

    const std::string& text = parametertexte.indgewicht;
    indgewicht = text.empty() ? 1.0 : AlsDouble(TextToReal(text));
    const double y = indgewicht;

    const Nachfolgerliste netz = nachfolgerbilden(beziehungsmatrix);
    realvektor v(static_cast<std::size_t>(n), 0.0);
    std::vector<char> erreicht;
    for (std::int32_t i = 0; i < n; ++i)
        gradedurchlaufen(netz, i, erreicht, [&](const Grad& grad, std::int32_t d) {
            if (d == 1)
                v[i] = AlsDouble(static_cast<erweitert>(v[i]) + grad.anzahl);
            else
                v[i] = AlsDouble(static_cast<erweitert>(v[i]) +
                                           static_cast<erweitert>(potenz(d, y)) * grad.anzahl);
        });
    positionszahlen[15] = v;
}

void indirektebeziehungenausgeben()
{
    const std::int32_t n = anzahlpersonen;
    EndLine();
    CheckResult();
    zeileschreiben("Beziehungen indirekten Grades - wenn Beziehungen nur einmal gezaehlt werden");
    zeileschreiben("Detaillierte Auflistung der Beziehungsmatrixen i-ten Grades fuer jedes Person");
    zeileschreiben("und Summenbildung pro Matrix");
    EndLine();
    CheckResult();

    // Every matrix row of the listing is either a row of zeros or the reset
    // row of its person, so the lines are made once.
    std::string nullzeile;
    for (std::int32_t q = 0; q < n; ++q)
        nullzeile += "0" + trennzeichen;
    std::vector<std::string> zeilen(static_cast<std::size_t>(n));
    for (std::int32_t p = 0; p < n; ++p)
        for (std::int32_t q = 0; q < n; ++q)
            zeilen[p] += (beziehungsmatrix[p][q] > 0 ? "1" : "0") + trennzeichen;

    listendurchlaufen(beziehungsmatrix, [&](std::int32_t i, std::int32_t d, const std::vector<std::int32_t>& zeilenpersonen,
                          std::int32_t anzahl) {
        if (d == 1) {
            if (i > 0)
                zeileschreiben("**********************");
            Fortschritt("Detaillierte Auflistung", i, n);
            WriteText("Beziehungsmatrix 1. Grades der ");
            WriteInteger(i + 1);
            WriteText(". Person:");
        } else {
            WriteText("Matrix der Beziehungen ");
            WriteInteger(d);
            WriteText("-ten Grades der ");
            WriteInteger(i + 1);
            WriteText("-ten Person:");
        }
        EndLine();
        CheckResult();
        std::size_t naechste = 0;
        for (std::int32_t p = 0; p < n; ++p) {
            const bool zeiledabei = naechste < zeilenpersonen.size() && zeilenpersonen[naechste] == p;
            if (zeiledabei)
                ++naechste;
            zeileschreiben(zeiledabei ? zeilen[p] : nullzeile);
        }
        WriteText("Die Anzahl Beziehungen ");
        WriteInteger(d);
        WriteText(". Grades der ");
        WriteInteger(i + 1);
        WriteText(". Person betraegt: ");
        WriteInteger(anzahl);
        EndLine();
        CheckResult();
        EndLine();
        CheckResult();
    });
    zeileschreiben("**********************");
}

void listendurchlaufen(const integermatrix& matrix, const Listeneintrag& eintrag)
{
    const Nachfolgerliste netz = nachfolgerbilden(matrix);
    std::vector<char> erreicht;
    for (std::int32_t i = 0; i < netz.n; ++i)
        gradedurchlaufen(netz, i, erreicht, [&](const Grad& grad, std::int32_t d) {
            eintrag(i, d, grad.zeilen, grad.anzahl);
        });
}
