#include "zusatz/zusatzlauf.h"

#include "zusatz/arbeitsmappe.h"
#include "zusatz/soziogramm.h"
#include "zusatz/uebersicht.h"
#include "zusatz/statusdatei.h"

#include "textio/fehler.h"
#include "textio/namen.h"
#include "textio/oberflaeche.h"
#include "textio/textfile.h"

#include <algorithm>
#include <vector>

namespace {

// Every name under which the run writes beside out.txt; empty: not asked for.
std::vector<std::string> ausgabenamen(const Zusatzausgaben& zusaetze)
{
    return {zusaetze.arbeitsmappe, zusaetze.soziogramm, zusaetze.soziogrammpdf, zusaetze.status, zusaetze.uebersicht};
}

std::string namensdatei(const Zusatzausgaben& zusaetze)
{
    return zusaetze.namen.empty() ? std::string(kNamensdatei) : zusaetze.namen;
}

// The bytes of the sociogram in each of formate, in their order, all from
// one layout; the description alone needs no drawing, and so no library.
std::vector<std::string> soziogrammbilder(const Laufergebnis& ergebnis, Soziogrammart art,
                                          const std::vector<Bildformat>& formate)
{
    if (formate.empty())
        return {};
    std::string dot = SoziogrammDot(ergebnis, art);
    if (std::all_of(formate.begin(), formate.end(), [](Bildformat f) { return f == Bildformat::Dot; }))
        return std::vector<std::string>(formate.size(), dot);
    return SoziogrammZeichnen(dot, formate);
}

// A picture that an output needs: for its file, or (datei empty) for the
// workbook's sheet (Png) or the overview (Dot and Lage).
struct Bildbedarf {
    std::string datei;
    Bildformat format;
};

// Writes every output asked for under its temporary name in satz.
void ausgabenschreiben(Ausgabensatz& satz, const Laufergebnis& ergebnis, const Zusatzausgaben& zusaetze)
{
    std::vector<Bildbedarf> bedarf;
    // The not-square text has no network to draw.
    if (ergebnis.art == Berichtsart::Vollstaendig && !zusaetze.soziogramm.empty()) {
        bedarf.push_back({zusaetze.soziogramm, BildformatZuDatei(zusaetze.soziogramm).value_or(Bildformat::Svg)});
        // With both asked for, the workbook shows the same picture on a sheet of its own.
        if (!zusaetze.arbeitsmappe.empty())
            bedarf.push_back({"", Bildformat::Png});
    }
    if (ergebnis.art == Berichtsart::Vollstaendig && !zusaetze.soziogrammpdf.empty())
        bedarf.push_back({zusaetze.soziogrammpdf, Bildformat::Pdf});
    // The overview draws the same layout on its first page.
    if (ergebnis.art == Berichtsart::Vollstaendig && !zusaetze.uebersicht.empty()) {
        bedarf.push_back({"", Bildformat::Dot});
        bedarf.push_back({"", Bildformat::Lage});
    }
    std::vector<Bildformat> formate;
    for (const Bildbedarf& bild : bedarf)
        formate.push_back(bild.format);
    const std::vector<std::string> bilder = soziogrammbilder(ergebnis, zusaetze.soziogrammart, formate);
    std::string_view mappenbild, beschreibung, lage;
    for (std::size_t k = 0; k < bedarf.size(); ++k) {
        if (bedarf[k].datei.empty() && bedarf[k].format == Bildformat::Dot)
            beschreibung = bilder[k];
        else if (bedarf[k].format == Bildformat::Lage)
            lage = bilder[k];
        else if (bedarf[k].datei.empty())
            mappenbild = bilder[k];
        else
            satz.schreiben(bedarf[k].datei, bilder[k]);
    }
    if (!zusaetze.arbeitsmappe.empty())
        ArbeitsmappeSchreiben(satz.anlegen(zusaetze.arbeitsmappe), ergebnis, mappenbild);
    if (ergebnis.art == Berichtsart::Vollstaendig && !zusaetze.status.empty())
        satz.schreiben(zusaetze.status, StatusCsv(ergebnis));
    if (!lage.empty())
        satz.schreiben(zusaetze.uebersicht,
                       UebersichtZeichnen(ergebnis, beschreibung, lage, zusaetze.titel.empty() ? std::string(Oberflaechentext("uebersicht.titel")) : zusaetze.titel));
}

}  // namespace

bool ZusatzbibliothekenEnthalten() { return QUARVELIN_ZUSATZBIBLIOTHEKEN != 0; }

std::string ZusatzausgabenPruefen(const Zusatzausgaben& zusaetze)
{
    if (std::string fehler = AusgabenamenPruefen(ausgabenamen(zusaetze), namensdatei(zusaetze)); !fehler.empty())
        return fehler;
    if (!ZusatzbibliothekenEnthalten() && !zusaetze.arbeitsmappe.empty())
        return kOhneArbeitsmappe;
    // The description (.dot) needs no library.
    const bool bild = (!zusaetze.soziogramm.empty() && BildformatZuDatei(zusaetze.soziogramm) != Bildformat::Dot) ||
                      !zusaetze.soziogrammpdf.empty();
    if (!ZusatzbibliothekenEnthalten() && !zusaetze.uebersicht.empty())
        return kOhneUebersicht;
    if (!ZusatzbibliothekenEnthalten() && bild)
        return kOhneSoziogrammbild;
    return "";
}

Laufergebnis AnalyseMitZusaetzen(const Parametertexte& texte, const Zusatzausgaben& zusaetze)
{
    if (const std::string fehler = ZusatzausgabenPruefen(zusaetze); !fehler.empty())
        Fail(fehler);
    std::vector<std::string> namen = NamenLesen(zusaetze.namen);
    // Declared before the set, so that its temporary files go before the lock.
    const Laufsperre sperre(zusaetze.warten);
    Laufergebnis ergebnis = Analyse(texte, [&] { AlteAusgabenEntfernen(ausgabenamen(zusaetze)); });
    if (ergebnis.art == Berichtsart::Vollstaendig && !namen.empty()) {
        // in.txt may have changed since the names were counted.
        NamenAnzahlPruefen(namen, ergebnis.n, namensdatei(zusaetze));
        ergebnis.namen = std::move(namen);
    }
    Ausgabensatz satz;
    ausgabenschreiben(satz, ergebnis, zusaetze);
    satz.uebernehmen();
    return ergebnis;
}
