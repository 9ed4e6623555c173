// The page lays the sociogram's description out itself, with Graphviz in the
// browser; the module has no Graphviz to draw a picture with.

#include "zusatz/soziogramm.h"

#include "textio/fehler.h"

#include <algorithm>

std::vector<std::string> SoziogrammZeichnen(std::string_view dot, const std::vector<Bildformat>& formate)
{
    if (std::any_of(formate.begin(), formate.end(), [](Bildformat f) { return f != Bildformat::Dot; }))
        Fail("Im Browser zeichnet die Seite das Soziogramm");
    return std::vector<std::string>(formate.size(), std::string(dot));
}
