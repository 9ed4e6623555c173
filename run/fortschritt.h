#pragma once
// Progress of a long run, for a front end that wants to show it.

#include <cstdint>
#include <functional>
#include <string_view>

// Called with the name of the step, the work done so far and the whole work
// of that step; the run calls it often, so it must be cheap and decide itself
// how often to show something. It runs on the run's thread under the run's
// floating-point rule: a division by zero, an invalid operation or an overflow
// in it (a percentage of gesamt = 0, say) ends the run with that fault, and
// an x87 fault it leaves pending surfaces at the run's next check. So it keeps
// to integer arithmetic or tests its divisors first.
using Fortschrittsmelder = std::function<void(std::string_view schritt, std::int64_t erledigt, std::int64_t gesamt)>;

// The front end sets it before the run; an empty one (the default) shows nothing.
void SetFortschrittsmelder(Fortschrittsmelder melder);

// Reports progress of the current step to the front end, if it listens.
void Fortschritt(std::string_view schritt, std::int64_t erledigt, std::int64_t gesamt);
