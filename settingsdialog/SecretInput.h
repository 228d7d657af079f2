// What Apply makes of the text in the secret field: a base32 secret as services show it (in
// groups, in lower case) or an otpauth:// address that carries one.
#pragma once

#include <QString>
#include <string>

/// The outcome of reading the secret field: the secret to store, or why none can be taken.
struct SecretInput {
  /// True when `secret` is to be stored; false when `refusal` says why nothing may be applied.
  bool accepted = false;
  /// UTF-8; empty for an empty field. Not checked for base32: code generation reports that.
  std::string secret;
  /// A sentence for the user, empty when accepted. Made of the program's own words and of
  /// values it understood (a known algorithm name, a number in a sane range), never of the
  /// address's text, so neither the secret nor markup can reach the screen through it.
  QString refusal;
  /// Of an accepted address: the service and the account as the address names them (its
  /// "issuer" parameter or the label's part before ":", and the rest of the label), decoded;
  /// empty when absent or for plain text. Outside text: show it through ShownName only.
  QString issuer;
  QString account;
};

/// Reads `typed` (UTF-8). Blanks at both ends (bytes 0 to 32) go, and so do spaces and tabs
/// inside; case stays as typed. Text that starts with "otpauth:" is read as an address: a
/// "totp" address gives its `secret` parameter when `algorithm`, `digits` and `period` are absent
/// or SHA1, 6 and 30; any other value, a parameter named twice, another type of address, an
/// address without a secret or one that cannot be read is refused with a sentence that names
/// what is not supported. A phone export (text that starts with "otpauth-migration:") is refused
/// with a sentence that points to reading it from the clipboard.
SecretInput ReadSecretInput(const std::string& typed);

/// `text` fit for one line of a message or label: control, format and separator characters
/// become spaces, blanks at both ends go, and text longer than `max` characters is cut to `max`
/// with "…" at its end.
QString ShortPlainText(const QString& text, qsizetype max);

/// True when `text` writes `secret`: both are compared by their base32 symbols alone (letters in
/// any case, digits 2 to 7, after Unicode's compatibility folding, so that a full-width "Ｊ" is a
/// "J"), every other character dropped, so that no blank, dash or invisible character inside
/// hides it. A secret of fewer than 4 symbols is never looked for.
bool HoldsSecret(const QString& text, const std::string& secret);

/// An issuer or account name from outside, as every label and list shows it: ShortPlainText of
/// `name` cut to `max`, or "" when it holds `secret` (HoldsSecret).
QString ShownName(const QString& name, const std::string& secret, qsizetype max);
