// The outputs beside out.txt in a build without libxlsxwriter and Graphviz,
// such as the cross build for other processors: out.txt is made as always,
// and so is the sociogram's description; the command line refuses a workbook
// or a picture before the run, and these end a run that asks anyway.

#include "zusatz/arbeitsmappe.h"
#include "zusatz/soziogramm.h"
#include "zusatz/uebersicht.h"
#include "zusatz/zusatzlauf.h"

#include "textio/fehler.h"

void ArbeitsmappeSchreiben(const std::string&, const Laufergebnis&, std::string_view, std::uint32_t)
{
    Fail(kOhneArbeitsmappe);
}

std::vector<std::string> SoziogrammZeichnen(std::string_view, const std::vector<Bildformat>&)
{
    Fail(kOhneSoziogrammbild);
}

std::string UebersichtZeichnen(const Laufergebnis&, std::string_view, std::string_view, std::string_view)
{
    Fail(kOhneUebersicht);
}
