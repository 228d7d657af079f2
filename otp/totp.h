// Time-based one-time passwords (RFC 6238): HMAC-SHA1, 30-second steps, six digits.
#pragma once

#include <cstdint>
#include <string>

enum class TotpStatus {
  Ok,          ///< code and expiry computed
  NoPassword,  ///< the password is empty
  NotBase32,   ///< the password holds a byte that is not base32, or gives no key byte ("A", "=")
};

/// Computes the six-digit TOTP code of `password` (base32 text, used exactly as given: not
/// trimmed) at the clock reading `now` (seconds since 1970-01-01 00:00:00 UTC).
///
/// The counter is `now` widened with its sign, taken as unsigned 64-bit and divided by 30; the
/// expiry is (counter + 1) * 30 modulo 2^64, read as signed: the first second of the next step
/// for any reading of 0 or more. The clock is a parameter so that callers and tests decide time.
///
/// Only with TotpStatus::Ok are `code` (exactly six digits, leading zeros kept) and `expiry`
/// written; with the other outcomes both keep what they held. Keeps no state between calls and
/// leaves no copy of the decoded key behind.
TotpStatus totp_generate(const std::string& password, int64_t now, std::string& code,
                         int64_t& expiry);
