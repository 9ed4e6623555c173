/*
 * Passes progress reports to one shared callback; calling it while empty would throw, hence the
 * test.
 */
#include "run/fortschritt.h"

#include <utility>

namespace {
Fortschrittsmelder melder;
}

void SetFortschrittsmelder(Fortschrittsmelder neuerMelder) { melder = std::move(neuerMelder); }

void Fortschritt(std::string_view schritt, std::int64_t erledigt, std::int64_t gesamt)
{
    if (melder)
        melder(schritt, erledigt, gesamt);
}
