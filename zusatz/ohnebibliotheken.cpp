// The outputs beside out.txt in a build without libxlsxwriter and Graphviz,
// such as the cross build for other processors: out.txt is made as always,
// and asking for a workbook or a sociogram ends the run with a clear word.

#include "zusatz/arbeitsmappe.h"
#include "zusatz/soziogramm.h"

#include "textio/fehler.h"

namespace {

[[noreturn]] void nichtenthalten(const char* was)
{
    Fail(std::string("Diese Ausgabe des Programms kann keine ") + was + " erstellen");
}

}  // namespace

void ArbeitsmappeSchreiben(const std::string&, const Laufergebnis&, std::string_view, std::uint32_t)
{
    nichtenthalten("Arbeitsmappe");
}

std::string SoziogrammZeichnen(const Laufergebnis&, Soziogrammart, Bildformat) { nichtenthalten("Soziogramme"); }

void SoziogrammSchreiben(const std::string&, const Laufergebnis&, Soziogrammart) { nichtenthalten("Soziogramme"); }
