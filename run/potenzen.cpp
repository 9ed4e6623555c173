#include "run/potenzen.h"

#include "run/fortschritt.h"
#include "run/rundaten.h"
#include "basis/fehlschlag.h"
#include "basis/gleitkomma.h"
#include "basis/erweitert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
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
                           const realmatrix& laufendepotenz, std::int32_t periode)
{
    const std::int32_t n = anzahlpersonen;
    const std::int64_t perioden = (static_cast<std::int64_t>(grenze) - zaehler) / periode;
    if (perioden < 2)
        return false;
    std::vector<std::vector<erweitert>> zuwachs(static_cast<std::size_t>(n), std::vector<erweitert>(n, erweitert(0.0L)));
    realmatrix q = laufendepotenz;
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

// Called once, at the pass named with it: may decide the remaining passes at
// once. It returns true when it has put into summe and laufendepotenz what the
// loop would leave; it ends the run itself where the loop would fail.
using Abkuerzung = std::function<bool(realmatrix& summe, realmatrix& laufendepotenz)>;

// S = base + base^2 + ... + base^bound, P = base^bound. Once P is the zero
// matrix every further pass adds zeros and leaves P zero, so they are skipped.
// With many passes and a base of whole numbers, a running power that repeats
// is looked for (the matrix saved at passes 2, 4, 8, 16, ... is compared with
// each new power), and whole periods are then skipped where that is exact.
void schleife(std::string_view schritt, const realmatrix& basis, std::int32_t grenze, realmatrix& summe,
              realmatrix& laufendepotenz, std::int32_t abkuerzungbei = 0, const Abkuerzung& abkuerzung = {})
{
    const std::int32_t n = anzahlpersonen;
    laufendepotenz = basis;
    summe = basis;
    std::int32_t zaehler = 1;
    bool kreissuche = grenze > 4 * n + 64 && ganzundnichtnegativ(basis, n);
    realmatrix gemerkt;
    std::int32_t gemerktbei = 0;
    std::int32_t abstand = 1;
    do {
        laufendepotenz = matrixprodukt(laufendepotenz, basis, n);
        summe = matrixsumme(laufendepotenz, summe, n);
        ++zaehler;
        Fortschritt(schritt, zaehler, grenze);
        if (istnull(laufendepotenz, n))
            return;
        if (zaehler == abkuerzungbei && abkuerzung(summe, laufendepotenz))
            return;
        if (kreissuche) {
            if (laufendepotenz == gemerkt) {
                periodenueberspringen(basis, grenze, zaehler, summe, laufendepotenz, zaehler - gemerktbei);
                kreissuche = false;
                gemerkt = {};
            } else if (zaehler - gemerktbei >= abstand) {
                gemerkt = laufendepotenz;
                gemerktbei = zaehler;
                abstand *= 2;
            }
        }
    } while (zaehler != grenze);
}

// A run whose divisor c overflows ends at column 2.9 for certain. Before that
// it writes only item 1.6 and the group list, so of the loop on B only three
// things count: whether its sums (or the row and column sums taken from them)
// overflow, whether the sum over B^k that item 1.6 takes overflows, and
// whether B^k is zero. The exact powers answer all three; repeated doubling
// gives them in a few dozen products where the loop needs k - 1.

using Erweitertmatrix = std::vector<std::vector<erweitert>>;

// Far beyond any double: entries above it are held here, which keeps every
// product of two entries and every sum of n of them inside the extended range.
constexpr erweitert kDeckel = erweitert(0x1p2000L);

// The relative error of one extended operation, and of one value stored as a
// double (one extended rounding, then the one to double).
constexpr erweitert kErweitertRundung = erweitert(0x1p-64L);
constexpr erweitert kDoubleRundung = erweitert(0x1p-52L);

struct Verdopplung {
    Erweitertmatrix hoechste;  // B^k
    Erweitertmatrix summe;     // B + ... + B^k
    // Every entry lies within a factor (1 +- 2^-64)^rundungen of the exact one;
    // rundungensumme is never below rundungenhoechste, so it bounds every value on the way.
    erweitert rundungenhoechste = erweitert(0.0L);
    erweitert rundungensumme = erweitert(0.0L);
    bool riesig = false;  // some entry passed kDeckel; the rest is no longer computed
};

void deckeln(Erweitertmatrix& a, bool& riesig)
{
    for (auto& zeile : a)
        for (erweitert& wert : zeile)
            if (wert > kDeckel) {
                wert = kDeckel;
                riesig = true;
            }
}

// All entries are at least 0, so the order of the terms does not matter for the bound.
Erweitertmatrix erweitertesprodukt(const Erweitertmatrix& a, const Erweitertmatrix& b, std::int32_t n, bool& riesig)
{
    Erweitertmatrix c(static_cast<std::size_t>(n), std::vector<erweitert>(static_cast<std::size_t>(n), erweitert(0.0L)));
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t t = 0; t < n; ++t) {
            const erweitert faktor = a[i][t];
            if (faktor == erweitert(0.0L))
                continue;
            for (std::int32_t j = 0; j < n; ++j)
                c[i][j] += faktor * b[t][j];
        }
    deckeln(c, riesig);
    return c;
}

Erweitertmatrix erweitertesumme(const Erweitertmatrix& a, const Erweitertmatrix& b, std::int32_t n, bool& riesig)
{
    Erweitertmatrix c = a;
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            c[i][j] += b[i][j];
    deckeln(c, riesig);
    return c;
}

// B^k and B + ... + B^k from the binary digits of k: each digit doubles t
// (B^2t = B^t B^t, S(2t) = S(t) + B^t S(t)), a digit 1 then adds one power.
// Every t on the way is at most k.
Verdopplung verdoppeln(const realmatrix& basis, std::int32_t k, std::int32_t n)
{
    Erweitertmatrix b(static_cast<std::size_t>(n), std::vector<erweitert>(static_cast<std::size_t>(n), erweitert(0.0L)));
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            b[i][j] = basis[i][j];
    Verdopplung v{b, b};
    const erweitert terme = n;
    for (int stelle = std::bit_width(static_cast<std::uint32_t>(k)) - 2; stelle >= 0 && !v.riesig; --stelle) {
        v.summe = erweitertesumme(v.summe, erweitertesprodukt(v.hoechste, v.summe, n, v.riesig), n, v.riesig);
        v.rundungensumme = v.rundungenhoechste + v.rundungensumme + terme + erweitert(2.0L);
        v.hoechste = erweitertesprodukt(v.hoechste, v.hoechste, n, v.riesig);
        v.rundungenhoechste = erweitert(2.0L) * v.rundungenhoechste + terme + erweitert(1.0L);
        if ((k >> stelle) & 1) {
            v.hoechste = erweitertesprodukt(v.hoechste, b, n, v.riesig);
            v.rundungenhoechste += terme + erweitert(1.0L);
            v.summe = erweitertesumme(v.summe, v.hoechste, n, v.riesig);
            v.rundungensumme = std::max(v.rundungensumme, v.rundungenhoechste) + erweitert(1.0L);
        }
    }
    return v;
}

enum class Ausblick { Ueberlauf, KeinUeberlauf, Offen };

// Whether a value that the loop reaches through `schleifenrundungen` roundings
// to double passes the end of the double range, judged from the value that
// the doubling reached through `rundungen` extended roundings. All terms are
// at least 0, so each rounding moves a value by a factor of at most 1 +- its
// error. The margin also covers the value that is handed on in the loop's
// place: the doubling's, stored as doubles and summed once more.
Ausblick ueberlaufvon(erweitert wert, erweitert rundungen, erweitert schleifenrundungen)
{
    // (1 + e)^m and 1 / (1 - e)^m stay below 1 + 1.02 m e while m e <= 0.01.
    const erweitert verdopplung = erweitert(1.02L) * rundungen * kErweitertRundung;
    const erweitert schleife = erweitert(1.02L) * schleifenrundungen * kDoubleRundung;
    if (verdopplung > erweitert(0.01L) || schleife > erweitert(0.01L))
        return Ausblick::Offen;
    const erweitert spanne = erweitert(3.0L) * verdopplung + schleife + erweitert(0x1p-50L);
    constexpr erweitert kEnde = erweitert(0x1p1024L);  // rounded up to this, a value has overflowed
    if (wert * (erweitert(1.0L) - spanne) >= kEnde)
        return Ausblick::Ueberlauf;
    if (wert * (erweitert(1.0L) + spanne) < kEnde)
        return Ausblick::KeinUeberlauf;
    return Ausblick::Offen;
}

realmatrix alsdouble(const Erweitertmatrix& a, std::int32_t n)
{
    realmatrix c(static_cast<std::size_t>(n), realvektor(static_cast<std::size_t>(n), 0.0));
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            c[i][j] = AlsDouble(a[i][j]);
    return c;
}

// Decides the rest of the loop on B in a run that c ends: fails where the
// loop or the row and column sums after it would, or hands on the doubling's
// S and B^k, which take item 1.6 to the loop's end. False where the values
// come too near the end of the double range to tell.
bool gewissesende(const realmatrix& basis, std::int32_t grenze, realmatrix& summe, realmatrix& laufendepotenz)
{
    const std::int32_t n = anzahlpersonen;
    Verdopplung v;
    try {
        v = verdoppeln(basis, grenze, n);
    } catch (const std::bad_alloc&) {
        return false;  // no room for the doubling's matrices beside the loop's: the passes go on
    }
    // No value of the loop or of the sums after it exceeds the largest row or
    // column sum of S; an entry held at kDeckel stands for one at least as large.
    erweitert groesste = v.riesig ? kDeckel : erweitert(0.0L);
    for (std::int32_t i = 0; i < n && !v.riesig; ++i) {
        erweitert zeile = erweitert(0.0L);
        erweitert spalte = erweitert(0.0L);
        for (std::int32_t j = 0; j < n; ++j) {
            zeile += v.summe[i][j];
            spalte += v.summe[j][i];
        }
        groesste = std::max({groesste, zeile, spalte});
    }
    const erweitert terme = n;
    const erweitert durchlaeufe = static_cast<erweitert>(grenze) - erweitert(1.0L);
    switch (ueberlaufvon(groesste, v.rundungensumme + terme, (terme + erweitert(1.0L)) * durchlaeufe + terme)) {
    case Ausblick::Ueberlauf:
        FailOverflow();
    case Ausblick::Offen:
        return false;
    case Ausblick::KeinUeberlauf:
        break;
    }
    erweitert gesamt = erweitert(0.0L);
    for (const auto& zeile : v.hoechste)
        for (const erweitert wert : zeile)
            gesamt += wert;
    if (ueberlaufvon(gesamt, v.rundungenhoechste + terme * terme, terme * durchlaeufe + terme * terme) ==
        Ausblick::Offen)
        return false;
    summe = alsdouble(v.summe, n);
    laufendepotenz = alsdouble(v.hoechste, n);
    return true;
}

// The pass by which the loop has done about as many multiplications as the
// doubling needs; 0 where the loop ends sooner.
std::int32_t abkuerzungspass(const realmatrix& basis, std::int32_t n, std::int32_t k)
{
    erweitert besetzte = erweitert(0.0L);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            besetzte += basis[i][j] != 0.0 ? erweitert(1.0L) : erweitert(0.0L);
    const erweitert terme = n;
    const erweitert stellen = std::bit_width(static_cast<std::uint32_t>(k)) - 1;
    const erweitert verdopplung = stellen * (erweitert(2.0L) * terme * terme * terme + terme * besetzte);
    const erweitert durchlauf = terme * besetzte + erweitert(2.0L) * terme * terme;
    const erweitert pass = erweitert(2.0L) + verdopplung / durchlauf;
    return pass < k ? static_cast<std::int32_t>(pass) : 0;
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

void potenzschleife(std::string_view schritt, const realmatrix& basis, std::int32_t grenze, realmatrix& summe,
                    realmatrix& laufendepotenz)
{
    schleife(schritt, basis, grenze, summe, laufendepotenz);
}

void potenzschleifevorueberlauf(std::string_view schritt, const realmatrix& basis, std::int32_t grenze,
                                realmatrix& summe, realmatrix& laufendepotenz)
{
    schleife(schritt, basis, grenze, summe, laufendepotenz, abkuerzungspass(basis, anzahlpersonen, grenze),
             [&basis, grenze](realmatrix& s, realmatrix& p) { return gewissesende(basis, grenze, s, p); });
}

realmatrix gewichtetepotenzsumme(const realmatrix& basis, double x, std::int32_t grenze)
{
    const std::int32_t n = anzahlpersonen;
    realmatrix m = basis;
    realmatrix laufendepotenz = m;
    realmatrix summe = m;
    std::int32_t zaehler = 1;
    do {
        m = skalieren(m, n, x);
        laufendepotenz = matrixprodukt(laufendepotenz, m, n);
        summe = matrixsumme(laufendepotenz, summe, n);
        ++zaehler;
        Fortschritt("Gewichtete Potenzen", zaehler, grenze);
        if (zaehler != grenze && istnull(laufendepotenz, n)) {
            double wert = 0.0;
            for (std::int32_t i = 0; i < n && wert == 0.0; ++i)
                for (std::int32_t j = 0; j < n && wert == 0.0; ++j)
                    wert = m[i][j];
            restskalierungen(wert, x, static_cast<std::int64_t>(grenze) - zaehler);
            break;
        }
    } while (zaehler != grenze);
    return summe;
}
