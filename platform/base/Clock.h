// The wall clock, behind a seam so that tests decide what time it is.
#pragma once

#include <cstdint>
#include <functional>

/// Seconds since 1970-01-01 00:00:00 UTC, 64-bit (time(nullptr) unless a test clock is set).
int64_t Now();

/// Replaces the clock for tests; an empty function restores the real clock. UI thread only.
void SetClockForTesting(std::function<int64_t()> clock);
