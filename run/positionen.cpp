/*
 * Fills the first twelve rows of the shared `positionszahlen`; row index r holds column 2.(r + 1).
 * The steps depend on each other: spalten21bis25und27 creates the table and must come first, and
 * potenzenumwandeln must set `potenzen` before any later step uses it. Most columns come in pairs,
 * the row sums and the column sums of one matrix. Besides the table, the steps leave
 * `anzahlindirekte`, `gewicht` and B^k in the run data for other parts of the report.
 */
#include "run/positionen.h"

#include "run/analyse.h"
#include "run/potenzen.h"
#include "run/rundaten.h"
#include "textio/fehler.h"
#include "basis/gleitkomma.h"
#include "textio/umwandlung.h"
#include "basis/erweitert.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// Tests the range before narrowing and reports an overflow as an empty result, so that callers can
// ask about it without ending the run.
std::optional<double> alsdoubleimbereich(erweitert x)
{
    if (erw::fabs(x) >= kDoubleUeberlauf)
        return std::nullopt;
    return static_cast<double>(x);
}

// c = n^2 (n^k - n) / (n - 1), each step rounded to double; nothing where a
// step overflows. n >= 2, so the division never meets 0.
std::optional<double> divisor(std::int32_t n, std::int32_t k)
{
    const double d = n;
    const std::optional<double> hoch = potenzohneueberlauf(k, d);
    if (!hoch)
        return std::nullopt;
    // For n = 3 and k = 2 the steps are 9 - 3 = 6, then 6 / 2 = 3, then 3 * 9 = 27.
    const std::optional<double> differenz = alsdoubleimbereich(static_cast<erweitert>(*hoch) - d);
    if (!differenz)
        return std::nullopt;
    const std::optional<double> quotient =
        alsdoubleimbereich(static_cast<erweitert>(*differenz) / (static_cast<erweitert>(d) - erweitert(1.0L)));
    const std::optional<double> quadrat = alsdoubleimbereich(static_cast<erweitert>(d) * d);
    if (!quotient || !quadrat)
        return std::nullopt;
    return alsdoubleimbereich(static_cast<erweitert>(*quotient) * *quadrat);
}

}  // namespace

realmatrix alsreal(const integermatrix& m, std::int32_t n)
{
    realmatrix a(static_cast<std::size_t>(n), realvektor(static_cast<std::size_t>(n), 0.0));
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            a[i][j] = static_cast<double>(m[i][j]);
    return a;
}

void spalten21bis25und27()
{
    const std::int32_t n = anzahlpersonen;
    positionszahlen.assign(16, realvektor(static_cast<std::size_t>(n), 0.0));
    positionszahlen[0] = summen(beziehungsmatrix, n, Summenrichtung::Zeilen);
    const realmatrix b = zuruecksetzen(alsreal(beziehungsmatrix, n), n);
    positionszahlen[1] = summen(b, n, Summenrichtung::Zeilen);
    positionszahlen[2] = summen(beziehungsmatrix, n, Summenrichtung::Spalten);
    positionszahlen[3] = summen(b, n, Summenrichtung::Spalten);

    realmatrix summe;
    realmatrix laufendepotenz;
    // The bound here is n, not k, so this step does not need `potenzen`.
    potenzschleife("Potenzen der Beziehungsmatrix", alsreal(beziehungsmatrix, n), n, summe, laufendepotenz);
    positionszahlen[4] = summen(summe, n, Summenrichtung::Zeilen);
    positionszahlen[6] = summen(summe, n, Summenrichtung::Spalten);
    anzahlindirekte = summen(zuruecksetzen(summe, n), n, Summenrichtung::Zeilen);
}

void potenzenumwandeln()
{
    const std::string& text = parametertexte.potenzen;
    // An empty text means k = n, so a single person without a given k fails the check below.
    potenzen = text.empty() ? anzahlpersonen : TextToInteger(text);
    // The power loops test their counter only after a pass: below 2 they never end.
    if (potenzen < 2)
        Fail("Die Anzahl der Potenzen muss mindestens 2 sein");
}

void spalten26und28()
{
    const std::int32_t n = anzahlpersonen;
    const realmatrix basis = zuruecksetzen(alsreal(beziehungsmatrix, n), n);
    realmatrix summe;
    // Where c is bound to overflow, the doubling may take over from the loop.
    if (divisor(n, potenzen))
        potenzschleife("Potenzen der zurückgesetzten Matrix", basis, potenzen, summe, letztepotenz);
    else
        potenzschleifevorueberlauf("Potenzen der zurückgesetzten Matrix", basis, potenzen, summe, letztepotenz);
    // Both branches leave the sum in `summe` and B^k in `letztepotenz`, so the code from here on
    // need not know which one ran.
    positionszahlen[5] = summen(summe, n, Summenrichtung::Zeilen);
    positionszahlen[7] = summen(summe, n, Summenrichtung::Spalten);
}

void spalten29und210()
{
    const std::int32_t n = anzahlpersonen;
    // The same test with the same n and k chose the loop in spalten26und28. The run therefore ends
    // here exactly where the doubling was permitted, and its differently rounded sums get no
    // further.
    const std::optional<double> c = divisor(n, potenzen);
    if (!c)
        FailOverflow();
    // Divides copies, so columns 2.5 and 2.7 keep their undivided sums.
    positionszahlen[8] = positionszahlen[4];
    positionszahlen[9] = positionszahlen[6];
    for (std::int32_t i = 0; i < n; ++i) {
        positionszahlen[8][i] = AlsDouble(static_cast<erweitert>(positionszahlen[8][i]) / *c);
        positionszahlen[9][i] = AlsDouble(static_cast<erweitert>(positionszahlen[9][i]) / *c);
    }
}

void spalten211und212()
{
    const std::int32_t n = anzahlpersonen;
    const std::string& text = parametertexte.gewicht;
    // An empty text means weight 1, which leaves the powers unweighted.
    gewicht = text.empty() ? 1.0 : AlsDouble(TextToReal(text));
    const double x = gewicht;

    // The matrix is scaled by x again in each pass, so the weights build up faster than plain
    // powers of x: S = B + x B^2 + x^3 B^3 + x^6 B^4 and so on. With x = 0.5 and k = 3 this is B +
    // 0.5 B^2 + 0.125 B^3.
    const realmatrix summe = gewichtetepotenzsumme(zuruecksetzen(alsreal(beziehungsmatrix, n), n), x, potenzen);
    positionszahlen[10] = summen(summe, n, Summenrichtung::Zeilen);
    positionszahlen[11] = summen(summe, n, Summenrichtung::Spalten);
}
