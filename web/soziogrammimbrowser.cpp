// The page draws the sociogram itself, with Graphviz in the browser; the
// run's own drawing functions have no Graphviz here.

#include "zusatz/soziogramm.h"

#include "textio/fehler.h"

namespace {

[[noreturn]] void imbrowser() { Fail("Im Browser zeichnet die Seite das Soziogramm"); }

}  // namespace

std::string SoziogrammZeichnen(const Laufergebnis&, Soziogrammart, Bildformat) { imbrowser(); }

void SoziogrammSchreiben(const std::string&, const Laufergebnis&, Soziogrammart) { imbrowser(); }
