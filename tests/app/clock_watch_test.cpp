// When a look at the clocks finds a jump of the wall clock, and how it is counted.
#include <gtest/gtest.h>

#include <optional>

#include "app/ClockWatch.h"

namespace {

TEST(ClockWatch, JumpsOfTheWallClockAgainstTheSteadyClock) {
  struct Row {
    const char* name;
    int64_t wallMs, steadyMs;  // how far each clock moved between two looks
    bool jumped;
    int64_t seconds;
  };
  const Row rows[] = {
      {"in_step", 300, 300, false, 0},
      {"slow_tick_in_step", 45000, 45000, false, 0},
      {"two_seconds_is_no_jump", 2300, 300, false, 0},
      {"two_seconds_back_is_no_jump", -1700, 300, false, 0},
      {"just_over_two_seconds", 2301, 300, true, 2},
      {"half_rounds_up", 2800, 300, true, 3},
      {"half_back_rounds_down", -2200, 300, true, -3},
      {"set_forward_an_hour", 3600300, 300, true, 3600},
      {"set_back_an_hour", -3599700, 300, true, -3600},
      // The process stood still for a while (both clocks went on): no jump.
      {"stopped_process", 90000, 90000, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClockWatch watch;
    const int64_t wall = 1797933539000, steady = 5000;
    EXPECT_FALSE(watch.Look({wall, steady, std::nullopt}).jumped) << "the first look has no before";
    const ClockEvents events = watch.Look({wall + row.wallMs, steady + row.steadyMs, std::nullopt});
    EXPECT_EQ(events.jumped, row.jumped);
    EXPECT_EQ(events.jumpSeconds, row.seconds);
    // The next look measures from this one, not from the first.
    EXPECT_FALSE(
        watch.Look({wall + row.wallMs + 300, steady + row.steadyMs + 300, std::nullopt}).jumped);
  }
}

// The state is taken at the first look and then once a minute of the steady clock, whatever the
// readings in between say, and a change is reported once, whichever way it goes.
TEST(ClockWatch, SynchronisedStateTakenOnceAMinute) {
  ClockWatch watch;
  EXPECT_EQ(watch.Sync(), ClockSync::Synchronised);
  struct Step {
    int64_t steadyMs;
    std::optional<ClockSync> kernel;  // none: the reading did not ask the kernel
    bool wanted, changed;
    ClockSync seen;
  };
  const Step steps[] = {
      {0, ClockSync::Unsynchronised, true, true, ClockSync::Unsynchronised},
      {300, ClockSync::Unsynchronised, false, false, ClockSync::Unsynchronised},
      {30000, ClockSync::Synchronised, false, false, ClockSync::Unsynchronised},
      {59999, ClockSync::Synchronised, false, false, ClockSync::Unsynchronised},
      // Due, but the reading has no state: it is taken from the next one that has.
      {60000, std::nullopt, true, false, ClockSync::Unsynchronised},
      {60300, ClockSync::Synchronised, true, true, ClockSync::Synchronised},
      {90000, ClockSync::Unsynchronised, false, false, ClockSync::Synchronised},
      {120300, ClockSync::Synchronised, true, false, ClockSync::Synchronised},
      {180300, ClockSync::Unknown, true, true, ClockSync::Unknown},
      {240300, ClockSync::Synchronised, true, true, ClockSync::Synchronised},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.steadyMs);
    EXPECT_EQ(watch.WantsSync(step.steadyMs), step.wanted);
    const ClockEvents events =
        watch.Look({1797933539000 + step.steadyMs, step.steadyMs, step.kernel});
    EXPECT_EQ(events.syncChanged, step.changed);
    EXPECT_EQ(watch.Sync(), step.seen);
    EXPECT_FALSE(events.jumped);
  }
}

TEST(ClockWatch, SynchronisedAtTheFirstLookIsNoChange) {
  ClockWatch watch;
  EXPECT_FALSE(watch.Look({0, 0, ClockSync::Synchronised}).syncChanged);
}

}  // namespace
