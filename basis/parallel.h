#pragma once
// Independent pieces of work spread over the machine's cores.

#include <cstdint>
#include <functional>

// Calls arbeit(i) for every i from 0 to anzahl - 1; the calls must not depend
// on each other. With less than mindestanzahl pieces everything runs on the
// calling thread. Each worker computes under the run's floating-point rule; a
// failure is passed on once all workers have ended, that of the lowest i when
// several fail, since a plain loop would have met it first; an x87 fault still
// pending when a piece returns counts as that piece's failure.
//
// Only one thread at a time may call it (the run's thread): the pool holds one
// job, and a second caller that reaches it while a job runs ends the program.
// Calls from inside a piece run on the piece's thread. Threads that cannot be
// started leave the pool smaller, down to the calling thread alone.
void parallelfuer(std::int32_t anzahl, std::int32_t mindestanzahl, const std::function<void(std::int32_t)>& arbeit);

// Starts arbeit on a detached thread of its own, with the pool's small stack;
// throws std::system_error when the system refuses the thread. Every thread
// of the run starts here or in the pool: under an address-space limit the
// first of them makes all threads share one heap arena, where glibc would
// reserve 64 MB for each.
void HintergrundStarten(std::function<void()> arbeit);

// The address space a thread started here takes beyond what it allocates.
std::uint64_t Fadenreserve();

// The address space that the pool's threads take once it starts, which the
// process's size does not show yet; 0 once it has started.
std::uint64_t Poolreserve();
