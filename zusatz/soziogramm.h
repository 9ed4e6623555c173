#pragma once
// The sociogram: the network of the last run as a picture, laid out and
// rendered by Graphviz.

#include <string>
#include <string_view>

enum class Soziogrammart {
    Netz,         // force-directed; the persons of a group lie together
    Zielscheibe,  // rings by the number of times chosen, a sector per group
};

enum class Bildformat { Svg, Png };

// The picture of the network that the last run analysed to its end, drawn
// from the run's data (matrix, groups, column 2.4, items 1.1 and 1.2).
std::string SoziogrammZeichnen(Soziogrammart art, Bildformat format);

// Draws the picture in the format of datei's ending (SVG for any other) and
// writes it whole.
void SoziogrammSchreiben(const std::string& datei, Soziogrammart art);
