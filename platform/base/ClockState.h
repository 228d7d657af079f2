// What the kernel says about the system clock, and the two clocks whose difference shows that
// someone set it, read together in one place. What is made of a reading (ClockWatch) takes it as
// an argument, so tests pass readings of their own instead of replacing the kernel.
#pragma once

#include <cstdint>
#include <optional>

/// Whether the kernel keeps the system clock synchronised (an NTP client disciplines it).
enum class ClockSync {
  Synchronised,
  /// adjtimex reports TIME_ERROR: nothing has set or disciplined the clock lately.
  Unsynchronised,
  /// The kernel could not be asked (adjtimex failed, e.g. blocked in a sandbox).
  Unknown,
};

/// One reading of the clocks, in milliseconds.
struct ClockReading {
  /// The wall clock (CLOCK_REALTIME), since 1970-01-01 00:00:00 UTC.
  int64_t wallMs = 0;
  /// A clock that nobody can set and that goes on while the machine sleeps (CLOCK_BOOTTIME),
  /// from an arbitrary start: the wall clock moving against it was set.
  int64_t steadyMs = 0;
  /// The kernel's view of the system clock (adjtimex with no modes, which needs no privilege
  /// and changes nothing), when it was asked.
  std::optional<ClockSync> sync;
};

/// Reads both clocks from the kernel, and with `withSync` the synchronised state too. The clocks
/// come from the vDSO; the state costs a system call, so a caller asks for it only when needed.
ClockReading ReadClock(bool withSync);
