// The one-time password panel's rules without its widgets: which code is on show, what the status
// line says, when a tick generates a new code, and when the automatic refresh pauses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// The state of the panel and what each of its events does to it. The caller passes the clock
/// reading (seconds since the epoch) and the secret at every call, then shows Code() in the code
/// field and Status() in the status line.
///
/// A code is current only within its own step, Expiry() - 30 <= now < Expiry(). Once the clock
/// has passed the expiry the code stays on show, counted as outdated; a clock set back before
/// the step began makes the code wrong for the time, so it is never shown as valid: the automatic
/// refresh replaces it at once, and without it the code is dropped.
class COtpRefresh {
 public:
  /// Seconds of one step of the code.
  static constexpr int64_t kStep = 30;

  /// What the caller does after a call, beyond showing Code() and Status().
  enum class Outcome {
    Shown,  ///< nothing more
    Warn,   ///< show the warning "Failed to decode password as base32.", then WarningClosed()
  };

  /// The generate button: always tries, even while the automatic refresh is paused. A new code
  /// is counted on the status line at once.
  Outcome Generate(const std::string& password, int64_t now);

  /// One tick of the refresh timer: the status line counts the code's seconds, then, when
  /// `automatic` (the check box is ticked) and the code has expired or none exists, a new code is
  /// generated and counted, unless the refresh is paused for this secret.
  Outcome Tick(const std::string& password, int64_t now, bool automatic);

  /// The copy button: keeps the code on show when it is current for `password` at `now` (see
  /// IsCurrent); otherwise generates as Generate does. With a code, the status line counts it at
  /// once. Afterwards Code() is what to copy; empty means nothing is copied.
  Outcome Copy(const std::string& password, int64_t now);

  /// True when a code is on show, it was made from `password`, and `now` lies in its step.
  bool IsCurrent(const std::string& password, int64_t now) const;

  /// The warning box asked for by Warn has closed. Until then no second box is asked for.
  void WarningClosed();

  /// The check box was ticked again: a refresh paused by a secret that is not base32 retries.
  void AutomaticTicked();

  /// The settings were applied with `password` as the secret: a code made from another secret
  /// is dropped (field and status line empty, as at start); the same secret keeps it. A status
  /// line that told of another secret (a count, "No password set") is emptied as well.
  void SecretApplied(const std::string& password);

  /// The code on show: six digits, or empty.
  const std::string& Code() const { return code_; }
  /// The status line's text, in English.
  const std::string& Status() const { return status_; }
  /// What the status line says, for a caller that words it itself (in the user's language).
  enum class Line { Empty, NoPassword, Valid, Outdated };
  Line StatusLine() const { return line_; }
  /// The seconds the status line counts: left while Valid, past the expiry while Outdated.
  int64_t StatusSeconds() const { return seconds_; }
  /// Expiry of the last code generated, seconds since the epoch; 0 while there is none.
  int64_t Expiry() const { return otpExpiry_; }

 private:
  Outcome Attempt(const std::string& password, int64_t now, bool automatic);
  void Count(int64_t now);
  void Drop();

  std::string code_;
  std::string status_;
  Line line_ = Line::Empty;
  int64_t seconds_ = 0;
  int64_t otpExpiry_ = 0;
  size_t codeSecret_ = 0;    // hash of the secret the code came from: no second copy of it is kept
  size_t statusSecret_ = 0;  // hash of the secret the status line tells of

  // A secret that is not base32 pauses the automatic refresh until the secret changes or the box
  // is ticked again, and never stacks warning boxes (ticks go on under a modal box).
  bool warningOpen_ = false;
  bool paused_ = false;
  size_t pausedFor_ = 0;  // hash of the failing secret
};
