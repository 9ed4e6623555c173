#include "run/positionen.h"

#include "run/analyse.h"
#include "run/fortschritt.h"
#include "run/rundaten.h"
#include "textio/fehler.h"
#include "textio/gleitkomma.h"
#include "textio/umwandlung.h"
#include "textio/erweitert.h"

#include <cmath>
#include <vector>

namespace {

bool istnull(const realmatrix& a, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            if (a[i][j] != 0.0)
                return false;
    return true;
}

bool ganzundnichtnegativ(const realmatrix& a, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            if (!(a[i][j] >= 0.0) || a[i][j] != std::floor(a[i][j]))
                return false;
    return true;
}

// The running power has come back to the power of `periode` passes before.
// Each pass computes the next power from the current one alone, so from here
// on the powers repeat with that period, and every period adds the same
// matrix to S. While S stays at whole numbers up to 2^53 each of those
// additions is exact, so whole periods can be added at once: the result is
// the very sum the single passes would give. Returns false, leaving
// everything as it was, when the sum would pass 2^53.
bool periodenueberspringen(const realmatrix& basis, std::int32_t grenze, std::int32_t& zaehler, realmatrix& summe,
                           const realmatrix& potenz, std::int32_t periode)
{
    const std::int32_t n = anzahlpersonen;
    const std::int64_t perioden = (static_cast<std::int64_t>(grenze) - zaehler) / periode;
    if (perioden < 2)
        return false;
    std::vector<std::vector<erweitert>> zuwachs(static_cast<std::size_t>(n), std::vector<erweitert>(n, erweitert(0.0L)));
    realmatrix q = potenz;
    for (std::int32_t k = 0; k < periode; ++k) {
        q = matrixprodukt(q, basis, n);
        for (std::int32_t i = 0; i < n; ++i)
            for (std::int32_t j = 0; j < n; ++j)
                zuwachs[i][j] += q[i][j];
    }
    constexpr erweitert kGanzzahliggenau = erweitert(0x1p53L);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            if (zuwachs[i][j] > kGanzzahliggenau ||
                summe[i][j] + static_cast<erweitert>(perioden) * zuwachs[i][j] > kGanzzahliggenau)
                return false;
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            summe[i][j] = static_cast<double>(summe[i][j] + static_cast<erweitert>(perioden) * zuwachs[i][j]);
    zaehler += static_cast<std::int32_t>(perioden * periode);
    return true;
}

// S = base + base^2 + ... + base^bound, P = base^bound. Once P is the zero
// matrix every further pass adds zeros and leaves P zero, so they are skipped.
// With many passes and a base of whole numbers, a running power that repeats
// is looked for (the matrix saved at passes 1, 2, 4, 8, ... is compared with
// each new power), and whole periods are then skipped where that is exact.
void potenzschleife(std::string_view schritt, const realmatrix& basis, std::int32_t grenze, realmatrix& summe,
                    realmatrix& potenz)
{
    const std::int32_t n = anzahlpersonen;
    potenz = basis;
    summe = basis;
    std::int32_t zaehler = 1;
    bool kreissuche = grenze > 4 * n + 64 && ganzundnichtnegativ(basis, n);
    realmatrix gemerkt;
    std::int32_t gemerktbei = 0;
    std::int32_t abstand = 1;
    do {
        potenz = matrixprodukt(potenz, basis, n);
        summe = matrixsumme(potenz, summe, n);
        ++zaehler;
        Fortschritt(schritt, zaehler, grenze);
        if (istnull(potenz, n))
            return;
        if (kreissuche) {
            if (potenz == gemerkt) {
                periodenueberspringen(basis, grenze, zaehler, summe, potenz, zaehler - gemerktbei);
                kreissuche = false;
                gemerkt = {};
            } else if (zaehler - gemerktbei >= abstand) {
                gemerkt = potenz;
                gemerktbei = zaehler;
                abstand *= 2;
            }
        }
    } while (zaehler != grenze);
}

// The passes of the weighted loop after its running power has vanished only
// scale M by x again; every nonzero entry of M holds the same value, so
// following that one value tells whether one of those scalings overflows.
void restskalierungen(double wert, double x, std::int64_t durchlaeufe)
{
    const erweitert betragx = erw::fabs(static_cast<erweitert>(x));
    // Each rounding to double moves the value by at most this much, in log2.
    constexpr erweitert kRundung = erweitert(0x1p-50L);
    while (durchlaeufe > 0 && wert != 0.0 && betragx > erweitert(1.0L)) {
        const erweitert jetzt = erw::log2(erw::fabs(static_cast<erweitert>(wert)));
        const erweitert schritt = erw::log2(betragx);
        const erweitert rest = static_cast<erweitert>(durchlaeufe);
        if (jetzt + rest * (schritt + kRundung) < erweitert(1023.0L))
            return;  // not even the largest possible growth reaches the double range's end
        if (jetzt + rest * (schritt - kRundung) > erweitert(1025.0L))
            FailOverflow();  // the least possible growth already passes it
        wert = AlsDouble(static_cast<erweitert>(wert) * x);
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
    potenzschleife("Potenzen der Beziehungsmatrix", alsreal(beziehungsmatrix, n), n, summe, potenz);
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
    potenzschleife("Potenzen der zurückgesetzten Matrix", alsreal(zurueckgesetzt(beziehungsmatrix, n), n), potenzen, summe,
                   letztepotenz);
    positionszahlen[5] = realzeilensummen(summe, n);
    positionszahlen[7] = realspaltensummen(summe, n);
}

void spalten29und210()
{
    const std::int32_t n = anzahlpersonen;
    double d = n;
    double p = potenz(potenzen, d);
    p = AlsDouble(static_cast<erweitert>(p) - d);
    p = AlsDouble(static_cast<erweitert>(p) / (static_cast<erweitert>(d) - erweitert(1.0L)));
    d = AlsDouble(static_cast<erweitert>(d) * d);
    const double c = AlsDouble(static_cast<erweitert>(p) * d);
    positionszahlen[8] = positionszahlen[4];
    positionszahlen[9] = positionszahlen[6];
    for (std::int32_t i = 0; i < n; ++i) {
        positionszahlen[8][i] = AlsDouble(static_cast<erweitert>(positionszahlen[8][i]) / c);
        positionszahlen[9][i] = AlsDouble(static_cast<erweitert>(positionszahlen[9][i]) / c);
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
        Fortschritt("Gewichtete Potenzen", zaehler, potenzen);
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
