// The accounts of a phone authenticator's export: the protocol-buffer payload that an
// otpauth-migration://offline?data=... address carries (base64 in the "data" parameter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// One account of an export, as the payload gives it. Enumerations keep the payload's numbers so
/// that a value this reader does not know stays distinguishable from the ones it does.
struct MigrationEntry {
  /// The key's raw bytes (not base32). A secret: wipe it when done.
  std::string secret;
  /// The account's label, often "Issuer:account", and the service's name; UTF-8 as sent.
  std::string name;
  std::string issuer;
  /// 0 unspecified, 1 SHA1, 2 SHA256, 3 SHA512, 4 MD5.
  int64_t algorithm = 0;
  /// 0 unspecified, 1 six digits, 2 eight digits.
  int64_t digits = 0;
  /// 0 unspecified, 1 HOTP (counter-based), 2 TOTP (time-based).
  int64_t type = 0;

  /// True for the codes Ventrask makes: TOTP, SHA1 and six digits (an unspecified algorithm or
  /// number of digits means SHA1 and six; the export has no period: every entry is 30 s).
  bool IsSha1SixDigitTotp() const;
};

/// The payload's limits: larger input is refused unread, as no QR code holds that much.
constexpr size_t kMigrationMaxPayload = 64 * 1024;
constexpr size_t kMigrationMaxEntries = 1000;
constexpr size_t kMigrationMaxField = 4096;

/// Reads the payload's accounts (field 1 of the message, each an OtpParameters message: secret 1,
/// name 2, issuer 3, algorithm 4, digits 5, type 6; the other fields, known or not, are skipped).
/// Returns false, with `entries` empty, for bytes that are not such a message: a cut-off or
/// over-long varint or field, a wire type that is not 0, 1, 2 or 5, a payload over
/// kMigrationMaxPayload, more than kMigrationMaxEntries accounts or a field of an account over
/// kMigrationMaxField bytes. Secrets of a refused payload are wiped. Any thread.
bool ReadMigrationPayload(const uint8_t* data, size_t size, std::vector<MigrationEntry>& entries);

/// Overwrites every entry's secret with zeros and empties the list.
void WipeMigrationEntries(std::vector<MigrationEntry>& entries);
