#include "otp/refresh.h"

#include <functional>

#include "otp/totp.h"

namespace {

size_t Hash(const std::string& secret) { return std::hash<std::string>{}(secret); }

}  // namespace

COtpRefresh::Outcome COtpRefresh::Generate(const std::string& password, int64_t now) {
  return Attempt(password, now, false);
}

COtpRefresh::Outcome COtpRefresh::Tick(const std::string& password, int64_t now, bool automatic) {
  if (otpExpiry_ != 0) {
    if (now < otpExpiry_ - kStep) {
      // The clock went back before the code's step (an NTP correction, a resumed virtual
      // machine): the code belongs to a later time and must not be counted as valid.
      Drop();
    } else {
      Count(now);
    }
  }
  if (automatic && now >= otpExpiry_) return Attempt(password, now, true);
  return Outcome::Shown;
}

COtpRefresh::Outcome COtpRefresh::Copy(const std::string& password, int64_t now) {
  const Outcome outcome = IsCurrent(password, now) ? Outcome::Shown : Attempt(password, now, false);
  // What lands on the clipboard is what the panel shows, counted from the press, not a tick later.
  if (!code_.empty()) Count(now);
  return outcome;
}

bool COtpRefresh::IsCurrent(const std::string& password, int64_t now) const {
  return !code_.empty() && otpExpiry_ - kStep <= now && now < otpExpiry_ &&
         Hash(password) == codeSecret_;
}

void COtpRefresh::WarningClosed() { warningOpen_ = false; }

void COtpRefresh::AutomaticTicked() { paused_ = false; }

void COtpRefresh::SecretApplied(const std::string& password) {
  if (otpExpiry_ != 0 && Hash(password) != codeSecret_) {
    Drop();
  } else if (Hash(password) != statusSecret_) {
    // "No password set" once the user has set one, or a count of a code no longer on show:
    // nothing on the line tells of the secret now in use.
    status_.clear();
    line_ = Line::Empty;
  }
}

COtpRefresh::Outcome COtpRefresh::Attempt(const std::string& password, int64_t now,
                                          bool automatic) {
  if (automatic && paused_) {
    if (Hash(password) == pausedFor_) return Outcome::Shown;
    paused_ = false;
  }

  code_.clear();
  std::string code;
  int64_t expiry = 0;
  switch (totp_generate(password, now, code, expiry)) {
    case TotpStatus::Ok:
      otpExpiry_ = expiry;
      codeSecret_ = Hash(password);
      code_ = code;
      // The line counts the new code from the moment it is made: not the old code's last second,
      // nor an older count, until the next tick.
      Count(now);
      return Outcome::Shown;
    case TotpStatus::NoPassword:
      status_ = "No password set - open settings!";
      line_ = Line::NoPassword;
      statusSecret_ = Hash(password);
      return Outcome::Shown;
    case TotpStatus::NotBase32:
      if (automatic) {
        paused_ = true;
        pausedFor_ = Hash(password);
      }
      if (warningOpen_) return Outcome::Shown;
      warningOpen_ = true;
      return Outcome::Warn;
  }
  return Outcome::Shown;
}

void COtpRefresh::Count(int64_t now) {
  statusSecret_ = codeSecret_;
  if (otpExpiry_ - now >= 0) {
    status_ = "OTP valid for " + std::to_string(otpExpiry_ - now) + " second(s)";
    line_ = Line::Valid;
    seconds_ = otpExpiry_ - now;
  } else {
    status_ = "OTP outdated " + std::to_string(now - otpExpiry_) + " second(s) ago";
    line_ = Line::Outdated;
    seconds_ = now - otpExpiry_;
  }
}

void COtpRefresh::Drop() {
  code_.clear();
  status_.clear();
  line_ = Line::Empty;
  otpExpiry_ = 0;
}
