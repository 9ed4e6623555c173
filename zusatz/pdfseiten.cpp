/*
 * Collects a PDF in the caller's string: the surface passes its bytes to a callback that appends
 * them, and drawing errors surface when the document is closed.
 */
#include "zusatz/pdfseiten.h"

#include "textio/fehler.h"

#include <cairo-pdf.h>

namespace {

// A fixed date: cairo would write the time of the run.
constexpr const char* kErstellt = "2000-01-01T00:00:00";

cairo_status_t anhaengen(void* ziel, const unsigned char* daten, unsigned int laenge)
{
    static_cast<std::string*>(ziel)->append(reinterpret_cast<const char*>(daten), laenge);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Flaeche PdfAnlegen(std::string& pdf, double breite, double hoehe, std::string_view titel)
{
    // The surface keeps the address of pdf, so the string must outlive it and not move.
    Flaeche flaeche(cairo_pdf_surface_create_for_stream(anhaengen, &pdf, breite, hoehe));
    if (!titel.empty())
        cairo_pdf_surface_set_metadata(flaeche.get(), CAIRO_PDF_METADATA_TITLE, std::string(titel).c_str());
    cairo_pdf_surface_set_metadata(flaeche.get(), CAIRO_PDF_METADATA_CREATE_DATE, kErstellt);
    cairo_pdf_surface_set_metadata(flaeche.get(), CAIRO_PDF_METADATA_MOD_DATE, kErstellt);
    return flaeche;
}

void PdfAbschliessen(cairo_surface_t* flaeche, std::string_view was)
{
    // Finishing writes out what cairo still holds, so pdf is complete only afterwards; the status
    // is read after it to catch errors from that step too.
    cairo_surface_finish(flaeche);
    if (const cairo_status_t status = cairo_surface_status(flaeche); status != CAIRO_STATUS_SUCCESS)
        Fail(std::string(was) + " kann nicht gezeichnet werden: " + cairo_status_to_string(status));
}
