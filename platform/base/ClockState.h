// What the kernel says about the system clock, and the two clocks whose difference shows that
// someone set it; behind a seam so that tests decide both.
#pragma once

#include <cstdint>

#include "platform/base/ScopedForTesting.h"

/// Whether the kernel keeps the system clock synchronised (an NTP client disciplines it).
enum class ClockSync {
  Synchronised,
  /// adjtimex reports TIME_ERROR: nothing has set or disciplined the clock lately.
  Unsynchronised,
  /// The kernel could not be asked (adjtimex failed, e.g. blocked in a sandbox).
  Unknown,
};

/// The kernel's view of the system clock: adjtimex with no modes, which needs no privilege and
/// changes nothing.
ClockSync ReadClockSync();

/// The wall clock (CLOCK_REALTIME) in milliseconds since 1970-01-01 00:00:00 UTC.
int64_t WallClockMs();

/// A clock that nobody can set and that goes on while the machine sleeps (CLOCK_BOOTTIME), in
/// milliseconds from an arbitrary start: the wall clock moving against it was set.
int64_t SteadyClockMs();

/// The readings a test gives in place of the kernel's; the test changes them as it goes.
struct FakeClockState {
  ClockSync sync = ClockSync::Synchronised;
  int64_t wallMs = 0;
  int64_t steadyMs = 0;
};

/// While the guard lives, the three functions above answer from `fake` (which must outlive it)
/// instead of the kernel; what was in place before comes back at its end. UI thread only.
class ScopedClockStateForTesting : public ScopedForTesting<FakeClockState*> {
 public:
  explicit ScopedClockStateForTesting(FakeClockState& fake);
};
