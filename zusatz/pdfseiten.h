#pragma once
// The PDF pages the project draws itself with cairo (the sociogram's A4 page,
// the class overview): the handles freed on every way out, and a document
// whose dates are fixed, so that the same input gives the same bytes.

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>

struct FlaecheFreigabe {
    void operator()(cairo_surface_t* flaeche) const { cairo_surface_destroy(flaeche); }
};
struct ZeichnerFreigabe {
    void operator()(cairo_t* zeichner) const { cairo_destroy(zeichner); }
};
using Flaeche = std::unique_ptr<cairo_surface_t, FlaecheFreigabe>;
using Zeichner = std::unique_ptr<cairo_t, ZeichnerFreigabe>;

// A PDF whose pages are breite by hoehe points, written into pdf as cairo
// goes; titel goes into its metadata (none when empty).
Flaeche PdfAnlegen(std::string& pdf, double breite, double hoehe, std::string_view titel);

// Finishes the document; a failure of cairo on the way (no memory, a
// drawing error) fails with was ("Die Klassenübersicht") and cairo's reason.
void PdfAbschliessen(cairo_surface_t* flaeche, std::string_view was);
