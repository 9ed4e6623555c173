#pragma once
// The sociogram as a graph description in Graphviz's DOT language: persons,
// lines, legend, layout engine and every attribute in one text, so that any
// Graphviz (the native renderer, `dot -Tsvg`, Graphviz in a browser) lays it
// out in one call and draws the same picture. No library beyond the core.

#include "run/laufergebnis.h"

#include <optional>
#include <string>
#include <string_view>

enum class Soziogrammart {
    Netz,         // force-directed; the persons of a group lie together
    Zielscheibe,  // rings by the number of times chosen, a sector per subgroup
};

// Lage is no file's format: the finished layout as Graphviz's DOT output
// (positions and lines), for drawing it again on a page of one's own.
enum class Bildformat { Svg, Png, Pdf, Dot, Lage };

// The format that a file's ending asks for (.svg, .png, .pdf or .dot, in any case).
std::optional<Bildformat> BildformatZuDatei(std::string_view datei);

// The description of the network of a run that ended with the whole report:
// node "p" is person p, edge "p" -> "q" the relation of p to q (one edge per
// pair), the title carries items 1.1 and 1.2 as the report writes them (with
// a decimal comma). The same result gives the same text.
std::string SoziogrammDot(const Laufergebnis& ergebnis, Soziogrammart art);
