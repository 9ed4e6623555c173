/*
 * Splits the persons into groups: each pass takes those reachable within the rest and removes them
 * from it, so no person is in two groups.
 */
#include "run/cliquen.h"

#include "run/berichtszellen.h"
#include "run/rundaten.h"
#include "textio/textfile.h"

void cliquenbilden()
{
    const std::int32_t n = anzahlpersonen;
    cliquen.assign(static_cast<std::size_t>(n), integervektor(static_cast<std::size_t>(n), 0));
    integervektor rest = personenliste(n);
    for (std::int32_t i = 0; i < n; ++i) {
        cliquen[i] = erreichbare(beziehungsmatrix, rest, n);
        rest = differenz(rest, cliquen[i], n);
    }
    // One group holding all n persons means a connected network. Reading cliquen[0] needs n >= 1.
    vernetzt = anzahlpositiv(cliquen[0], n) == n;
}

void cliquenausgeben()
{
    EndLine();
    CheckResult();
    EndLine();
    CheckResult();
    WriteText(kCliquentitel);
    CheckResult();
    EndLine();
    CheckResult();
    for (std::int32_t i = 0; i < anzahlpersonen; ++i)
        mengeausgeben(cliquen[i], anzahlpersonen);
}
