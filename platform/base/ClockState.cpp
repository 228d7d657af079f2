/*
 * Reads the two clocks back to back, and the synchronised state only on request.
 */
#include "platform/base/ClockState.h"

#include <sys/timex.h>

#include <ctime>

namespace {

int64_t Milliseconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  // Drops the fraction: 2 s and 1,999,999 ns give 2001.
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

ClockSync ReadClockSync() {
  timex tx{};  // modes 0: read only
  const int state = adjtimex(&tx);
  if (state == -1) return ClockSync::Unknown;
  // Pending leap seconds (TIME_INS, TIME_DEL) also count as synchronised.
  return state == TIME_ERROR ? ClockSync::Unsynchronised : ClockSync::Synchronised;
}

}  // namespace

ClockReading ReadClock(bool withSync) {
  ClockReading reading{Milliseconds(CLOCK_REALTIME), Milliseconds(CLOCK_BOOTTIME), std::nullopt};
  if (withSync) reading.sync = ReadClockSync();
  return reading;
}
