/*
 * Writes the section 1 titles as one line and the six measures as another, keeping the computed
 * ones in the shared run data. The three value functions build their line together, so they must
 * run in item order, and only the last one ends it. The connectedness flag and the groups must be
 * set before the second function, and B^k must stand in `letztepotenz` before the third.
 */
#include "run/netzmasse.h"

#include "basis/gleitkomma.h"

#include "run/berichtszellen.h"

#include "run/rundaten.h"
#include "textio/textfile.h"
#include "basis/erweitert.h"

#include <cstdint>

namespace {

// A figure of section 1 in its form, followed by the separator.
void netzmassschreiben(std::size_t mass, double wert)
{
    WriteFixed(wert, kNetzmasse[mass].form.breite, kNetzmasse[mass].form.dezimalen);
    WriteText(trennzeichen);
    CheckResult();
}

}  // namespace

void kopfzeileschreiben()
{
    for (std::size_t i = 0; i < kNetzmasse.size(); ++i) {
        if (i > 0)
            WriteText(trennzeichen);
        WriteText(kNetzmasse[i].titel);
    }
    EndLine();
    CheckResult();
}

void masse11bis13schreiben()
{
    const std::int32_t n = anzahlpersonen;
    const integermatrix& m = beziehungsmatrix;
    std::int32_t positive = 0;
    std::int32_t reziproke = 0;
    std::int32_t diagonale = 0;
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j) {
            if (m[i][j] > 0) {
                ++positive;
                if (m[j][i] > 0)
                    ++reziproke;
                if (i == j)
                    ++diagonale;
            }
        }
    // A mutual pair is met from both sides and a diagonal entry once. With choices 1-1, 1-2, 2-1
    // and 1-3, reziproke is 3 and diagonale 1, which gives (3 - 1) / 2 = 1 pair.
    const std::int32_t paare = (reziproke - diagonale) / 2;

    symmetrie = positive == 0 ? 0.0 : AlsDouble(static_cast<erweitert>(reziproke) / positive);
    netzmassschreiben(0, symmetrie);

    // Counts each related pair once, self-relations included, against the n(n + 1) / 2 possible
    // ones. The four choices above with n = 3 give 2 * (4 - 1) / (9 + 3) = 0.5.
    const erweitert verknuepft = erweitert(2.0L) * static_cast<erweitert>(positive - paare);
    verknuepftheit = AlsDouble(verknuepft / static_cast<erweitert>(static_cast<std::int64_t>(n) * n + n));
    netzmassschreiben(1, verknuepftheit);

    reflexivitaet = AlsDouble(static_cast<erweitert>(diagonale) / n);
    netzmassschreiben(2, reflexivitaet);
}

void masse14und15schreiben()
{
    const std::int32_t n = anzahlpersonen;
    WriteChar(vernetzt ? '1' : '0');
    WriteText(trennzeichen);
    CheckResult();

    std::int32_t gruppen = 0;
    double summe = 0.0;
    for (std::int32_t g = 0; g < n; ++g) {
        // Rows without a positive entry are unused group slots and must not raise the group count.
        const std::int32_t groesse = anzahlpositiv(cliquen[g], n);
        if (groesse == 0)
            continue;
        ++gruppen;
        const erweitert anteil = static_cast<erweitert>(groesse) / n;
        summe = AlsDouble(summe + anteil * anteil);
    }
    // For one person the factor n / (n - 1) divides by zero, which ends the run here.
    const erweitert faktor = vernetzt ? Geteilt(n, n - 1) : Geteilt(gruppen, gruppen - 1);
    // Two separate groups of 2 among 4 persons give summe = 0.5 and faktor = 2 / 1, so the measure
    // is 1.
    cliquenmass = AlsDouble((erweitert(1.0L) - summe) * faktor);
    netzmassschreiben(4, cliquenmass);
}

void mass16schreiben()
{
    const std::int32_t n = anzahlpersonen;
    double summe = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            summe = Addiert(summe, letztepotenz[i][j]);
    indasym = summe != 0.0;
    if (indasym) {
        WriteChar('1');
        WriteText(trennzeichen);
        WriteText("   ");
    } else {
        WriteChar('0');
        WriteText(trennzeichen);
        WriteText("  ");
    }
    EndLine();
    CheckResult();
}
