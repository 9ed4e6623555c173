#pragma once
// The way of a line between two persons round everything else on the
// picture: plain geometry in points, no library.

#include "zusatz/soziogrammnetz.h"

#include <cstdint>
#include <string>
#include <vector>

// What a line must not cross, and where a line ends at a person: a circle
// round the centre, or (umriss not empty) the polygon of those corners
// relative to it; abstand is the radius a line keeps clear of its centre.
struct Hindernis {
    Punkt mitte;
    double radius = 0.0;
    std::vector<Punkt> umriss;
    double abstand = 0.0;
};

// The line from hindernisse[von] to hindernisse[nach] as a Graphviz spline
// ("s,x,y e,x,y x0,y0 ..." for a layout that takes the lines as given), kept
// abstand clear of every other obstacle and ended at the two outlines, with
// room for the arrow at the head and, when mitende, one at the tail. "" when
// the straight line is clear, so that Graphviz draws it itself.
std::string Linienweg(const std::vector<Hindernis>& hindernisse, std::int32_t von, std::int32_t nach, bool mitende);
