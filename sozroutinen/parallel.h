#pragma once
// Independent pieces of work spread over the machine's cores.

#include <cstdint>
#include <functional>

// Calls arbeit(i) for every i from 0 to anzahl - 1; the calls must not depend
// on each other. With less than mindestanzahl pieces everything runs on the
// calling thread. Each worker computes under the run's floating-point rule; a
// failure is passed on once all workers have ended, that of the lowest i when
// several fail, since a plain loop would have met it first.
void parallelfuer(std::int32_t anzahl, std::int32_t mindestanzahl, const std::function<void(std::int32_t)>& arbeit);
