#include "run/netzmasse.h"

#include "basis/gleitkomma.h"

#include "run/rundaten.h"
#include "textio/textfile.h"
#include "basis/erweitert.h"

#include <cstdint>

void kopfzeileschreiben()
{
    const std::string& t = trennzeichen;
    WriteText("1.1.Symmetrie" + t + "1.2.Verknuepftheit" + t + "1.3.Reflexivitaet" + t + "1.4.Vernetztheit" + t +
              "1.5.Cliquen" + t + "1.6.indAsym");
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
    const std::int32_t paare = (reziproke - diagonale) / 2;

    symmetrie = positive == 0 ? 0.0 : AlsDouble(static_cast<erweitert>(reziproke) / positive);
    WriteFixed(symmetrie, 5, 4);
    WriteText(trennzeichen);
    CheckResult();

    const erweitert verknuepft = erweitert(2.0L) * static_cast<erweitert>(positive - paare);
    verknuepftheit = AlsDouble(verknuepft / static_cast<erweitert>(static_cast<std::int64_t>(n) * n + n));
    WriteFixed(verknuepftheit, 10, 4);
    WriteText(trennzeichen);
    CheckResult();

    reflexivitaet = AlsDouble(static_cast<erweitert>(diagonale) / n);
    WriteFixed(reflexivitaet, 9, 4);
    WriteText(trennzeichen);
    CheckResult();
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
        const std::int32_t groesse = anzahlpositiv(cliquen[g], n);
        if (groesse == 0)
            continue;
        ++gruppen;
        const erweitert anteil = static_cast<erweitert>(groesse) / n;
        summe = AlsDouble(summe + anteil * anteil);
    }
    // For one person the factor n / (n - 1) divides by zero, which ends the run here.
    const erweitert faktor = vernetzt ? Geteilt(n, n - 1) : Geteilt(gruppen, gruppen - 1);
    cliquenmass = AlsDouble((erweitert(1.0L) - summe) * faktor);
    WriteFixed(cliquenmass, 4, 4);
    WriteText(trennzeichen);
    CheckResult();
}

void mass16schreiben()
{
    const std::int32_t n = anzahlpersonen;
    double summe = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            summe = AlsDouble(static_cast<erweitert>(summe) + letztepotenz[i][j]);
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
