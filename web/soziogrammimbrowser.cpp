// The page lays the sociogram's description out itself, with Graphviz in the
// browser; the module has no Graphviz to draw a picture with.

#include "zusatz/soziogramm.h"

#include "textio/fehler.h"

std::vector<std::string> SoziogrammZeichnen(std::string_view, const std::vector<Bildformat>&)
{
    Fail("Im Browser zeichnet die Seite das Soziogramm");
}
