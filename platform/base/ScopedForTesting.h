// The one shape of every test seam of the platform layers: a guard that puts a replacement in
// place for its lifetime and restores what it found, so a failing test cannot leave the next one
// with a fake clock, a silenced message box or a foreign executable path. Guards nest.
#pragma once

#include <utility>

/// Base of the Scoped...ForTesting guards: swaps `value` into `slot` on construction and puts
/// the previous value back on destruction. Neither copyable nor movable, so each replacement is
/// undone exactly once. UI thread only, like the seams it guards.
template <class T>
class ScopedForTesting {
 public:
  ScopedForTesting(const ScopedForTesting&) = delete;
  ScopedForTesting& operator=(const ScopedForTesting&) = delete;

 protected:
  ScopedForTesting(T& slot, T value) : slot_(slot), saved_(std::exchange(slot, std::move(value))) {}
  ~ScopedForTesting() { slot_ = std::move(saved_); }

 private:
  T& slot_;
  T saved_;
};
