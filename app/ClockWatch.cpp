#include "app/ClockWatch.h"

#include <cstdlib>

namespace {

// Milliseconds to whole seconds, halves away from zero, so a jump of -2.5 s reads as -3 s as
// surely as one of 2.5 s reads as 3 s.
int64_t RoundedSeconds(int64_t ms) { return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000); }

}  // namespace

bool ClockWatch::WantsSync(int64_t steadyMs) const {
  return !syncTaken_ || steadyMs - lastSyncTakenMs_ >= kSyncCheckMs;
}

ClockEvents ClockWatch::Look(const ClockReading& reading) {
  const int64_t wallMs = reading.wallMs, steadyMs = reading.steadyMs;
  ClockEvents events;
  if (looked_) {
    const int64_t drift = (wallMs - lastWallMs_) - (steadyMs - lastSteadyMs_);
    if (std::llabs(drift) > kJumpMs) {
      events.jumped = true;
      events.jumpSeconds = RoundedSeconds(drift);
    }
  }
  if (reading.sync && WantsSync(steadyMs)) {
    events.syncChanged = *reading.sync != sync_;
    sync_ = *reading.sync;
    lastSyncTakenMs_ = steadyMs;
    syncTaken_ = true;
  }
  looked_ = true;
  lastWallMs_ = wallMs;
  lastSteadyMs_ = steadyMs;
  return events;
}
