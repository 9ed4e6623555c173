#pragma once
// The target view's geometry: the persons on rings by the number of times
// chosen, a sector per subgroup, and the rings drawn beneath them.

#include "zusatz/soziogrammnetz.h"

#include <string>
#include <vector>

struct Zielscheibe {
    std::vector<Punkt> punkte;            // of the persons, points
    std::vector<double> radien;           // of the rings, innermost first
    std::vector<std::string> ringtexte;   // the choices each ring stands for
    std::vector<double> sektorgrenzen;    // angles between the sectors
    double abstand = 0.0;                 // the least distance of two centres
};

// The target: the most chosen in the centre, the unchosen on the outer ring,
// each subgroup in a sector of its own; platz is the room each person takes
// with its gap to the next, in points; no two persons meet.
Zielscheibe ZielscheibeLegen(const Netz& netz, const std::vector<double>& platz);

// Graphviz's own drawing operations for what lies beneath the persons: the
// rings through their centres and the lines between the sectors.
std::string ZielscheibenHintergrund(const Zielscheibe& scheibe);

// The rings' labels in the free slot at the top, and two invisible corners
// that make the picture hold the outer ring whole.
std::string ZielscheibenRinge(const Zielscheibe& scheibe);
