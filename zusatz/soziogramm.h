#pragma once
// The sociogram drawn by Graphviz: a description from SoziogrammDot laid out
// and rendered in this process.

#include "zusatz/soziogrammdot.h"

#include <string>
#include <string_view>
#include <vector>

// Lays dot out once and renders that one layout in each format asked for, in
// their order: SVG, PNG (cairo, 150 dpi), PDF (cairo, one A4 page, portrait
// or landscape by the picture's shape, the picture fitted inside a margin);
// Dot gives dot itself, Lage the finished layout. Fails with a German message
// when Graphviz cannot draw it (its own words as a second line) or no thread
// can be started for the fonts, and with "Zu wenig Arbeitsspeicher" before a
// step for which the address space left is too small: the libraries end the
// process where their memory runs out. Every rendering draws the graph it
// laid out itself.
std::vector<std::string> SoziogrammZeichnen(std::string_view dot, const std::vector<Bildformat>& formate);

struct _cairo;

// Draws lage (Bildformat::Lage of the description dot) on the surface of the cairo context cr, as
// large as fits the box at (x, y) of breite by hoehe (in the surface's
// units, points for a PDF) and centred in it, its proportions kept; nothing
// is laid out again. Fails like SoziogrammZeichnen.
void SoziogrammInKasten(std::string_view lage, std::string_view dot, _cairo* cr, double x, double y, double breite,
                        double hoehe);
