#pragma once
// The target view's geometry: the persons on rings by the number of times
// chosen, each subgroup together in one direction, the rings drawn beneath
// them, and lines that go round the persons they do not join.

#include "zusatz/linienweg.h"
#include "zusatz/soziogrammnetz.h"

#include <string>
#include <vector>

// What a person takes on the picture, in points: its shape (the obstacle of
// the lines and where they end) and the box of its label.
struct Personenmass {
    Hindernis form;
    double textbreite = 0.0;
    double texthoehe = 0.0;
};

struct Zielscheibe {
    std::vector<Punkt> punkte;           // of the persons
    std::vector<double> radien;          // of the rings, innermost first; 0 for one person in the centre
    std::vector<std::string> ringtexte;  // the choices each ring stands for
    std::vector<Punkt> ringtextorte;     // where they lie, at the top of each ring
    std::vector<Hindernis> hindernisse;  // the persons, then the rings' labels
    double halbmesser = 0.0;             // half the side of the square that holds everything
    double ringschrift = 0.0;            // the size of the rings' labels, as large as the names
};

// The target: the most chosen in the centre (one person on the centre itself,
// several on the innermost ring), the unchosen on the outer ring, the rings
// as close as their persons allow; the persons of one subgroup lie together
// in one direction. No two persons meet.
Zielscheibe ZielscheibeLegen(const Netz& netz, const std::vector<Personenmass>& masse);

// Graphviz's own drawing operations for what lies beneath the persons: the
// rings through their centres.
std::string ZielscheibenHintergrund(const Zielscheibe& scheibe);

// The rings' labels in the free slot at the top, and two invisible corners
// that make the picture hold the outer ring whole.
std::string ZielscheibenRinge(const Zielscheibe& scheibe);
