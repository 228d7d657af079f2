/*
 * Now() consults one shared slot, which the testing guard fills, before asking the system.
 */
#include "platform/base/Clock.h"

#include <ctime>

namespace {
std::function<int64_t()>& TestClock() {
  static std::function<int64_t()> clock;
  return clock;
}
}  // namespace

int64_t Now() {
  // An empty function tests false and falls through.
  if (const auto& clock = TestClock()) return clock();
  return static_cast<int64_t>(std::time(nullptr));
}

ScopedClockForTesting::ScopedClockForTesting(std::function<int64_t()> clock)
    : ScopedForTesting(TestClock(), std::move(clock)) {}
