// The page lays the sociogram's description out itself, with Graphviz in the
// browser, and prints the overview through the browser's print dialog; the
// module has neither Graphviz nor cairo to draw with.

#include "zusatz/soziogramm.h"
#include "zusatz/uebersicht.h"

#include "textio/fehler.h"

std::vector<std::string> SoziogrammZeichnen(std::string_view, const std::vector<Bildformat>&)
{
    Fail("Im Browser zeichnet die Seite das Soziogramm");
}

std::string UebersichtZeichnen(const Laufergebnis&, std::string_view, std::string_view, std::string_view)
{
    Fail("Im Browser druckt die Seite die Klassen\u00FCbersicht (\u201E\u00DCbersicht drucken\u201C)");
}
