// Follows the system clock between the refresh ticks: the kernel's synchronised state (taken at
// the first look and then once a minute) and jumps of the wall clock against a clock nobody sets.
// Plain C++: the readings come in as arguments, so tests drive it without a kernel or widgets.
#pragma once

#include <cstdint>

#include "platform/base/ClockState.h"

/// What one look found.
struct ClockEvents {
  /// The synchronised state read at this look differs from the one before (the first look
  /// compares with Synchronised, which is how the window looks without any warning).
  bool syncChanged = false;
  /// The wall clock moved more than 2 s against the steady clock since the last look.
  bool jumped = false;
  /// That move in whole seconds, rounded to the nearest (half away from zero): positive when the
  /// wall clock went forward, negative when it was set back.
  int64_t jumpSeconds = 0;
};

class ClockWatch {
 public:
  /// How often the synchronised state is taken from a reading, in milliseconds of the steady
  /// clock: a change shows within that time, and a state that flickers is not logged at every
  /// tick.
  static constexpr int64_t kSyncCheckMs = 60000;
  /// A larger move of the wall clock against the steady clock is a jump, in milliseconds.
  static constexpr int64_t kJumpMs = 2000;

  /// Whether a look at `steadyMs` takes the synchronised state: at the first look, and then
  /// once kSyncCheckMs have passed on the steady clock since it was last taken. A reading for
  /// another look need not carry the state.
  bool WantsSync(int64_t steadyMs) const;

  /// One look at a reading (as ReadClock gives it). Its synchronised state, when WantsSync says
  /// so and the reading has one, is taken; otherwise it is not looked at.
  ClockEvents Look(const ClockReading& reading);

  /// The state taken last; Synchronised before the first look.
  ClockSync Sync() const { return sync_; }

 private:
  bool looked_ = false;
  int64_t lastWallMs_ = 0;
  int64_t lastSteadyMs_ = 0;
  int64_t lastSyncTakenMs_ = 0;
  bool syncTaken_ = false;
  ClockSync sync_ = ClockSync::Synchronised;
};
