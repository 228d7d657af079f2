// The wall clock, behind a seam so that tests decide what time it is.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/ScopedForTesting.h"

/// Seconds since 1970-01-01 00:00:00 UTC, 64-bit (time(nullptr) unless a test clock is set).
int64_t Now();

/// Makes Now() return what `clock` returns while the guard lives, for tests; the clock that was
/// in place before comes back at its end. UI thread only.
class ScopedClockForTesting : public ScopedForTesting<std::function<int64_t()>> {
 public:
  explicit ScopedClockForTesting(std::function<int64_t()> clock);
};
