/*
 * Draws the class overview into a PDF held in a string. UebersichtZeichnen puts title and
 * sociogram on the first page, then tabellenseiten writes the table and its notes on as many
 * further pages as it needs. Text goes through schreiben, whose returned height moves the next
 * block down, while table rows advance by the fixed kZeilenhoehe. Each page has to be ended with
 * cairo_show_page before the next is drawn, and PdfAbschliessen comes after the last one.
 */
#include "zusatz/uebersicht.h"

#include "zusatz/papier.h"
#include "zusatz/pdfseiten.h"
#include "zusatz/soziogramm.h"

#include "textio/fehler.h"
#include "textio/namen.h"
#include "textio/oberflaeche.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Lets unique_ptr drop the reference to a layout, which is a GObject.
struct LayoutFreigabe {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
// A font description is no GObject and needs Pango's own free function.
struct SchriftFreigabe {
    void operator()(PangoFontDescription* s) const { pango_font_description_free(s); }
};
using Textlayout = std::unique_ptr<PangoLayout, LayoutFreigabe>;
using Schrift = std::unique_ptr<PangoFontDescription, SchriftFreigabe>;

constexpr double kTitelgroesse = 18.0;
constexpr double kTabellengroesse = 8.5;
constexpr double kZeilenhoehe = 13.0;
// Sets text (plain, never markup) at (x, y); breite > 0 aligns it in that
// width. Returns the height it takes.
double schreiben(cairo_t* cr, std::string_view text, double x, double y, double groesse, bool fett = false,
                 double breite = 0.0, PangoAlignment ausrichtung = PANGO_ALIGN_LEFT)
{
    const Textlayout layout(pango_cairo_create_layout(cr));
    const Schrift schrift(pango_font_description_from_string("DejaVu Sans"));
    // Pango counts in units of 1/PANGO_SCALE. An absolute size is in device units and ignores the
    // font resolution, so sizes match the page's coordinates.
    pango_font_description_set_absolute_size(schrift.get(), groesse * PANGO_SCALE);
    pango_font_description_set_weight(schrift.get(), fett ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), schrift.get());
    // Without a width the text stays on one line and the alignment is not set. With one, a word
    // too long for the width is broken inside.
    if (breite > 0.0) {
        pango_layout_set_width(layout.get(), static_cast<int>(breite * PANGO_SCALE));
        pango_layout_set_alignment(layout.get(), ausrichtung);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    // The length is passed because a string_view need not end in a null character.
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout.get());
    int b = 0, h = 0;
    pango_layout_get_size(layout.get(), &b, &h);
    return static_cast<double>(h) / PANGO_SCALE;
}

// i counts from 0, the printed number from 1: without a name, index 2 gives "Person 3".
std::string nameoder(const Laufergebnis& e, std::size_t i)
{
    return i < e.namen.size() && !e.namen[i].empty() ? e.namen[i] : "Person " + std::to_string(i + 1);
}

struct Spalte {
    std::string_view kopf;  // the heading's name in the texts of the window and the page
    double breite;
    PangoAlignment ausrichtung;
};
// Widths in points, together the page's width inside its margins.
constexpr std::array<Spalte, 8> kSpalten = {{{"spalte.nr", 22, PANGO_ALIGN_RIGHT},
                                             {"spalte.name", 92, PANGO_ALIGN_LEFT},
                                             {"spalte.gewaehlt", 48, PANGO_ALIGN_RIGHT},
                                             {"spalte.abgelehnt", 56, PANGO_ALIGN_RIGHT},
                                             {"spalte.gegenseitig", 66, PANGO_ALIGN_RIGHT},
                                             {"spalte.untergruppe", 71, PANGO_ALIGN_RIGHT},
                                             {"spalte.coiedodge", 92, PANGO_ALIGN_LEFT},
                                             {"spalte.newcombbukowski", 92, PANGO_ALIGN_LEFT}}};

// The cells of person i in the order of kSpalten. The counts are printed even when the class has
// no status; then only the two groups become dashes, as does a missing subgroup. A person without
// an entry in personen gets the default values of Personenstatus.
std::array<std::string, 8> zeile(const Laufergebnis& e, std::size_t i)
{
    const bool mitstatus = e.status.ohnestatus.empty() && i < e.status.personen.size();
    const Personenstatus s = i < e.status.personen.size() ? e.status.personen[i] : Personenstatus();
    const std::int32_t u = i < e.untergruppen.size() ? e.untergruppen[i] : 0;
    const auto status = [&](Statusgruppe g) { return mitstatus ? std::string(Statusname(g)) : std::string("\u2013"); };
    return {std::to_string(i + 1),       nameoder(e, i),
            std::to_string(s.gewaehlt),  std::to_string(s.abgelehnt),
            std::to_string(s.gegenseitig), u > 0 ? std::to_string(u) : "\u2013",
            status(s.coiedodge),         status(s.newcombbukowski)};
}

// Each cell is set 4 points narrower than its column, which keeps a right-aligned number apart
// from left-aligned text beside it: the first column is 22 wide, its text at most 18.
void tabellenzeile(cairo_t* cr, const std::array<std::string, 8>& zellen, double y, bool fett)
{
    double x = kSeitenrand;
    for (std::size_t k = 0; k < kSpalten.size(); ++k) {
        schreiben(cr, zellen[k], x, y, kTabellengroesse, fett, kSpalten[k].breite - 4.0, kSpalten[k].ausrichtung);
        x += kSpalten[k].breite;
    }
}

// The lines on how to read the table, as the page prints them too.
constexpr std::array<std::string_view, 5> kLesehilfe = {"lesehilfe.zahlen", "lesehilfe.untergruppe", "lesehilfe.status",
                                                        "lesehilfe.bild", "lesehilfe.momentaufnahme"};

// The table, continued on further pages for a class too large for one.
void tabellenseiten(cairo_t* cr, const Laufergebnis& e)
{
    // folge holds matrix indices in name order, so the number printed in a row is the person's
    // place in the matrix, not in the table.
    const std::vector<std::size_t> folge = NachNamen(e.namen, static_cast<std::size_t>(e.n));
    const double breite = kA4Breite - 2.0 * kSeitenrand;
    std::size_t naechste = 0;
    // The body runs at least once, so a class without persons still gets a page with headings and
    // notes.
    do {
        double y = kSeitenrand;
        y += schreiben(cr, Oberflaechentext("uebersicht.tabelle"), kSeitenrand, y, 13.0, true) + 6.0;
        std::array<std::string, 8> koepfe;
        std::transform(kSpalten.begin(), kSpalten.end(), koepfe.begin(), [](const Spalte& s) { return std::string(Oberflaechentext(s.kopf)); });
        tabellenzeile(cr, koepfe, y, true);
        // Two rows of space leave room for headings that wrap in their narrow columns.
        y += 2.0 * kZeilenhoehe;
        // Every page keeps nine rows, 9 × 13 = 117 points, free at the bottom, since the notes
        // follow directly on whichever page the last person lands.
        const double fuss = kA4Hoehe - kSeitenrand - 9.0 * kZeilenhoehe;
        for (; naechste < folge.size() && y + kZeilenhoehe <= fuss; ++naechste, y += kZeilenhoehe)
            tabellenzeile(cr, zeile(e, folge[naechste]), y, false);
        // True on the last page only, as the loop ends after it.
        if (naechste == folge.size()) {
            y += kZeilenhoehe / 2.0;
            if (!e.status.ohnestatus.empty())
                y += schreiben(cr, e.status.ohnestatus, kSeitenrand, y, kTabellengroesse, false, breite) + 4.0;
            for (const std::string_view z : kLesehilfe)
                y += schreiben(cr, Oberflaechentext(z), kSeitenrand, y, kTabellengroesse, false, breite) + 3.0;
        }
        cairo_show_page(cr);
    } while (naechste < folge.size());
}

}  // namespace

std::string UebersichtZeichnen(const Laufergebnis& ergebnis, std::string_view dot, std::string_view lage,
                               std::string_view titel)
{
    // pdf receives the surface's output, so it is declared outside the block and outlives the
    // surface. Leaving the block releases cr, then flaeche, before pdf is returned.
    std::string pdf;
    {
        const Flaeche flaeche = PdfAnlegen(pdf, kA4Breite, kA4Hoehe, titel);
        const Zeichner cr(cairo_create(flaeche.get()));
        const double breite = kA4Breite - 2.0 * kSeitenrand;
        // oben lies below the title's real height, so a title that wraps leaves less height for
        // the picture.
        const double oben = kSeitenrand + schreiben(cr.get(), titel, kSeitenrand, kSeitenrand, kTitelgroesse, true, breite,
                                                    PANGO_ALIGN_CENTER) + 8.0;
        // lage goes before dot here, the reverse of this function's own parameters; both are
        // string_view, so the compiler would not notice a swap.
        SoziogrammInKasten(lage, dot, cr.get(), kSeitenrand, oben, breite, kA4Hoehe - kSeitenrand - oben);
        // Ends the picture's page; without it the table would be drawn over the sociogram.
        cairo_show_page(cr.get());
        tabellenseiten(cr.get(), ergebnis);
        PdfAbschliessen(flaeche.get(), "Die Klassen\u00FCbersicht");
    }
    return pdf;
}
