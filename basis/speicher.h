#pragma once
// How much memory the process can still take, as the operating system sees it.

#include <cstdint>

// The bytes this process can still take before the system refuses them or
// kills it: the least of the memory the machine has available, the room left
// under its control group's limit and under its address-space limit, where
// the stacks of a pool not yet started count as taken. Memory is handed out
// on use, so a large allocation that succeeds says nothing.
std::uint64_t FreierSpeicher();
