#include "zusatz/zusatzlauf.h"

#include "zusatz/arbeitsmappe.h"
#include "zusatz/soziogramm.h"

#include "textio/fehler.h"

#include <algorithm>
#include <cctype>

namespace {

// The sociogram's file and, when the workbook shows it, the workbook's picture.
struct Soziogrammbilder {
    std::string datei;
    std::string png;
};

Soziogrammbilder soziogrammzeichnen(const Laufergebnis& ergebnis, Soziogrammart art, Bildformat format,
                                    bool fuerarbeitsmappe)
{
    Soziogrammbilder bilder;
    bilder.datei = SoziogrammZeichnen(ergebnis, art, format);
    if (fuerarbeitsmappe)
        bilder.png = format == Bildformat::Png ? bilder.datei : SoziogrammZeichnen(ergebnis, art, Bildformat::Png);
    return bilder;
}

}  // namespace

std::optional<Bildformat> BildformatZuDatei(std::string_view datei)
{
    const auto endet = [datei](std::string_view endung) {
        if (datei.size() <= endung.size())
            return false;
        const std::string_view ende = datei.substr(datei.size() - endung.size());
        return std::equal(ende.begin(), ende.end(), endung.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (endet(".svg"))
        return Bildformat::Svg;
    if (endet(".png"))
        return Bildformat::Png;
    return std::nullopt;
}

bool AusgabebibliothekenEnthalten() { return QUARVELIN_AUSGABEBIBLIOTHEKEN != 0; }

std::string ZusatzausgabenPruefen(const Zusatzausgaben& zusaetze)
{
    if (std::string fehler = AusgabenamenPruefen({zusaetze.arbeitsmappe, zusaetze.soziogramm}); !fehler.empty())
        return fehler;
    if (!AusgabebibliothekenEnthalten() && !zusaetze.arbeitsmappe.empty())
        return "Diese Fassung des Programms kann keine Arbeitsmappen erstellen";
    if (!AusgabebibliothekenEnthalten() && !zusaetze.soziogramm.empty())
        return "Diese Fassung des Programms kann keine Soziogramme als Bild zeichnen";
    return "";
}

Laufergebnis AnalyseMitZusaetzen(const Parametertexte& texte, const Zusatzausgaben& zusaetze)
{
    if (const std::string fehler = ZusatzausgabenPruefen(zusaetze); !fehler.empty())
        Fail(fehler);
    const Laufergebnis ergebnis =
        Analyse(texte, [&] { AlteAusgabenEntfernen({zusaetze.arbeitsmappe, zusaetze.soziogramm}); });
    Ausgabensatz satz;
    std::string bild;
    // The not-square text has no network to draw.
    if (!zusaetze.soziogramm.empty() && ergebnis.art == Berichtsart::Vollstaendig) {
        const Bildformat format = BildformatZuDatei(zusaetze.soziogramm).value_or(Bildformat::Svg);
        Soziogrammbilder bilder =
            soziogrammzeichnen(ergebnis, zusaetze.soziogrammart, format, !zusaetze.arbeitsmappe.empty());
        satz.schreiben(zusaetze.soziogramm, bilder.datei);
        bild = std::move(bilder.png);
    }
    if (!zusaetze.arbeitsmappe.empty())
        ArbeitsmappeSchreiben(satz.anlegen(zusaetze.arbeitsmappe), ergebnis, bild);
    satz.uebernehmen();
    return ergebnis;
}
