#include "platform/base/ClockState.h"

#include <sys/timex.h>

#include <ctime>

namespace {

FakeClockState* fake = nullptr;

int64_t Milliseconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

ClockSync ReadClockSync() {
  if (fake) return fake->sync;
  timex tx{};  // modes 0: read only
  const int state = adjtimex(&tx);
  if (state == -1) return ClockSync::Unknown;
  return state == TIME_ERROR ? ClockSync::Unsynchronised : ClockSync::Synchronised;
}

int64_t WallClockMs() { return fake ? fake->wallMs : Milliseconds(CLOCK_REALTIME); }

int64_t SteadyClockMs() { return fake ? fake->steadyMs : Milliseconds(CLOCK_BOOTTIME); }

ScopedClockStateForTesting::ScopedClockStateForTesting(FakeClockState& state)
    : ScopedForTesting(fake, &state) {}
