#pragma once
// The class overview for the file: two A4 portrait pages as one PDF, drawn
// with cairo and set with Pango.

#include "run/laufergebnis.h"

#include <string>
#include <string_view>

// Page 1: titel and the run's sociogram (its description dot and that laid
// out, lage: Bildformat::Lage) as large
// as the page holds it; page 2 (and more for a large class): every person's
// counts, subgroup and status groups, sorted by name, and how to read them.
// titel is plain text. The same input gives the same bytes.
std::string UebersichtZeichnen(const Laufergebnis& ergebnis, std::string_view dot, std::string_view lage,
                               std::string_view titel);
