#pragma once
// The sociogram: the network of the last run as a picture, laid out and
// rendered by Graphviz.

#include "run/laufergebnis.h"

#include <string>
#include <string_view>

enum class Soziogrammart {
    Netz,         // force-directed; the persons of a group lie together
    Zielscheibe,  // rings by the number of times chosen, a sector per group
};

enum class Bildformat { Svg, Png, Pdf };

// The picture of the network of a run that ended with the whole report, drawn
// from its result (matrix, groups, column 2.4, items 1.1 and 1.2).
std::string SoziogrammZeichnen(const Laufergebnis& ergebnis, Soziogrammart art, Bildformat format);

// Draws the picture in the format of datei's ending (SVG for any other) and
// writes it whole.
void SoziogrammSchreiben(const std::string& datei, const Laufergebnis& ergebnis, Soziogrammart art);
