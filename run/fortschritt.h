#pragma once
// Progress of a long run, for a front end that wants to show it.

#include <cstdint>
#include <functional>
#include <string_view>

// Called with the name of the step, the work done so far and the whole work
// of that step; the run calls it often, so it must be cheap and decide itself
// how often to show something.
using Fortschrittsmelder = std::function<void(std::string_view schritt, std::int64_t erledigt, std::int64_t gesamt)>;

// The front end sets it before the run; an empty one (the default) shows nothing.
void SetFortschrittsmelder(Fortschrittsmelder melder);

// Reports progress of the current step to the front end, if it listens.
void Fortschritt(std::string_view schritt, std::int64_t erledigt, std::int64_t gesamt);
