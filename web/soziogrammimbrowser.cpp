// The page lays the sociogram's description out itself, with Graphviz in the
// browser; the module has no Graphviz to draw a picture with.

#include "zusatz/soziogramm.h"
#include "zusatz/uebersicht.h"
#include "zusatz/zusatzlauf.h"

#include "textio/fehler.h"

std::vector<std::string> SoziogrammZeichnen(std::string_view, const std::vector<Bildformat>&)
{
    Fail("Im Browser zeichnet die Seite das Soziogramm");
}

// The page offers no overview; a run that asks anyway ends as a build
// without the output libraries ends it.
std::string UebersichtZeichnen(const Laufergebnis&, std::string_view, std::string_view, std::string_view)
{
    Fail(kOhneUebersicht);
}
