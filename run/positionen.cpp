#include "run/positionen.h"

#include "run/analyse.h"
#include "run/rundaten.h"
#include "textio/fehler.h"
#include "textio/gleitkomma.h"
#include "textio/umwandlung.h"

#include <cmath>

namespace {

bool istnull(const realmatrix& a, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            if (a[i][j] != 0.0)
                return false;
    return true;
}

// S = base + base^2 + ... + base^bound, P = base^bound. Once P is the zero
// matrix every further pass adds zeros and leaves P zero, so they are skipped.
void potenzschleife(const realmatrix& basis, std::int32_t grenze, realmatrix& summe, realmatrix& potenz)
{
    const std::int32_t n = anzahlpersonen;
    potenz = basis;
    summe = basis;
    std::int32_t zaehler = 1;
    do {
        potenz = matrixprodukt(potenz, basis, n);
        summe = matrixsumme(potenz, summe, n);
        ++zaehler;
        if (istnull(potenz, n))
            return;
    } while (zaehler != grenze);
}

// The passes of the weighted loop after its running power has vanished only
// scale M by x again; every nonzero entry of M holds the same value, so
// following that one value tells whether one of those scalings overflows.
void restskalierungen(double wert, double x, std::int64_t durchlaeufe)
{
    const long double betragx = std::fabs(static_cast<long double>(x));
    // Each rounding to double moves the value by at most this much, in log2.
    constexpr long double kRundung = 0x1p-50L;
    while (durchlaeufe > 0 && wert != 0.0 && betragx > 1.0L) {
        const long double jetzt = std::log2(std::fabs(static_cast<long double>(wert)));
        const long double schritt = std::log2(betragx);
        const long double rest = static_cast<long double>(durchlaeufe);
        if (jetzt + rest * (schritt + kRundung) < 1023.0L)
            return;  // not even the largest possible growth reaches the double range's end
        if (jetzt + rest * (schritt - kRundung) > 1025.0L)
            FailOverflow();  // the least possible growth already passes it
        wert = AlsDouble(static_cast<long double>(wert) * x);
        --durchlaeufe;
    }
}

}  // namespace

integermatrix zurueckgesetzt(const integermatrix& m, std::int32_t n)
{
    integermatrix b(static_cast<std::size_t>(n), integervektor(static_cast<std::size_t>(n), 0));
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            b[i][j] = m[i][j] > 0 ? 1 : 0;
    return b;
}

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
    positionszahlen[0] = zeilensummen(beziehungsmatrix, n);
    const integermatrix b = zurueckgesetzt(beziehungsmatrix, n);
    positionszahlen[1] = zeilensummen(b, n);
    positionszahlen[2] = spaltensummen(beziehungsmatrix, n);
    positionszahlen[3] = spaltensummen(b, n);

    realmatrix summe;
    realmatrix potenz;
    potenzschleife(alsreal(beziehungsmatrix, n), n, summe, potenz);
    positionszahlen[4] = realzeilensummen(summe, n);
    positionszahlen[6] = realspaltensummen(summe, n);
    anzahlindirekte = realzeilensummen(zuruecksetzen(summe, n), n);
}

void potenzenumwandeln()
{
    const std::string& text = parametertexte.potenzen;
    potenzen = text.empty() ? anzahlpersonen : TextToInteger(text);
    // The power loops test their counter only after a pass: below 2 they never end.
    if (potenzen < 2)
        Fail("Die Anzahl der Potenzen muss mindestens 2 sein");
}

void spalten26und28()
{
    const std::int32_t n = anzahlpersonen;
    realmatrix summe;
    potenzschleife(alsreal(zurueckgesetzt(beziehungsmatrix, n), n), potenzen, summe, letztepotenz);
    positionszahlen[5] = realzeilensummen(summe, n);
    positionszahlen[7] = realspaltensummen(summe, n);
}

void spalten29und210()
{
    const std::int32_t n = anzahlpersonen;
    double d = n;
    double p = potenz(potenzen, d);
    p = AlsDouble(static_cast<long double>(p) - d);
    p = AlsDouble(static_cast<long double>(p) / (static_cast<long double>(d) - 1.0L));
    d = AlsDouble(static_cast<long double>(d) * d);
    const double c = AlsDouble(static_cast<long double>(p) * d);
    positionszahlen[8] = positionszahlen[4];
    positionszahlen[9] = positionszahlen[6];
    for (std::int32_t i = 0; i < n; ++i) {
        positionszahlen[8][i] = AlsDouble(static_cast<long double>(positionszahlen[8][i]) / c);
        positionszahlen[9][i] = AlsDouble(static_cast<long double>(positionszahlen[9][i]) / c);
    }
}

void spalten211und212()
{
    const std::int32_t n = anzahlpersonen;
    const std::string& text = parametertexte.gewicht;
    gewicht = text.empty() ? 1.0 : AlsDouble(TextToReal(text));
    const double x = gewicht;

    realmatrix m = alsreal(zurueckgesetzt(beziehungsmatrix, n), n);
    realmatrix potenz = m;
    realmatrix summe = m;
    std::int32_t zaehler = 1;
    do {
        m = skalieren(m, n, x);
        potenz = matrixprodukt(potenz, m, n);
        summe = matrixsumme(potenz, summe, n);
        ++zaehler;
        if (zaehler != potenzen && istnull(potenz, n)) {
            double wert = 0.0;
            for (std::int32_t i = 0; i < n && wert == 0.0; ++i)
                for (std::int32_t j = 0; j < n && wert == 0.0; ++j)
                    wert = m[i][j];
            restskalierungen(wert, x, static_cast<std::int64_t>(potenzen) - zaehler);
            break;
        }
    } while (zaehler != potenzen);
    positionszahlen[10] = realzeilensummen(summe, n);
    positionszahlen[11] = realspaltensummen(summe, n);
}
