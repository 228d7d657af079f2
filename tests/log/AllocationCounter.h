// Counts heap allocations made by the whole process (the C library's own included) while a
// counting scope is open. Linked only into single-threaded tests, never into sanitizer builds.
#pragma once

#include <cstddef>

namespace allocation_counter {

// Starts counting from zero.
void Start();
// Stops counting and returns how many malloc, calloc and realloc calls happened since Start.
std::size_t Stop();

}  // namespace allocation_counter
