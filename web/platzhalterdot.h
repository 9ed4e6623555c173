#pragma once
// A plain drawing of the network in the DOT language, for the page until the
// sociogram's own description is at hand: one circle per person, an arrow per
// choice, dashed for a rejection.

#include "run/laufergebnis.h"
#include "zusatz/soziogramm.h"

#include <string>

std::string PlatzhalterDot(const Laufergebnis& ergebnis, Soziogrammart art);
