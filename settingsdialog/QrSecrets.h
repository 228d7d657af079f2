// What the texts of QR codes (or of the clipboard) give as secrets: otpauth:// addresses and
// phone exports (otpauth-migration://offline?data=...), through the rules Apply uses.
#pragma once

#include <QString>
#include <string>
#include <vector>

/// One account that gives Ventrask's codes (TOTP, SHA1, 6 digits, 30 s).
struct QrAccount {
  /// The base32 secret, as it goes into the secret field. Wipe it when done.
  std::string secret;
  /// Whose it is, as the code names it (outside text: show it as plain text only).
  QString issuer;
  QString account;
};

/// The accounts found, or why there is none.
struct QrSecrets {
  /// Each secret once, in the order the texts give them.
  std::vector<QrAccount> accounts;
  /// Accounts of phone exports left out because they make other codes (HOTP, SHA256, 8 digits).
  int leftOut = 0;
  /// When `accounts` is empty: the sentence for the user. The refusal of an otpauth address
  /// (ReadSecretInput's) when one was found, else "This QR code holds no authenticator secret."
  /// or a sentence on the export.
  QString refusal;
};

/// Reads the texts of the QR codes of one image (or the clipboard's text). Texts that are neither
/// kind of address are passed over, so a page with other QR codes beside the service's works.
/// Any thread: the Qt used here is Core only.
QrSecrets ReadQrSecrets(const std::vector<std::string>& texts);

/// Overwrites every account's secret with zeros and empties the list.
void WipeQrSecrets(QrSecrets& found);

/// "%1 account(s) of the export left out: ..." for `leftOut` > 0, else empty.
QString LeftOutNote(int leftOut);

/// Where a secret came from, for the label under the secret field: "Read from the QR code:
/// Example (alice@example.com)"; the names are cut short and never show the secret.
QString QrSourceText(const QrAccount& account);
