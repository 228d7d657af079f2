// What becomes of the file's protected secret when the settings are written again.
#pragma once

#include <array>
#include <string>

/// What the last Settings::Read found in the file's "Password", kept with the record so that
/// Settings::Write can put a protected value back untouched instead of sealing the secret again.
struct StoredSecret {
  enum class Found {
    Nothing,   ///< no protected value: no "Password", or a plain secret
    Opened,    ///< a protected value that was opened; `fingerprint` is its secret's
    Unopened,  ///< a protected value that cannot be opened now (no key, locked keyring, ...)
  };
  Found found = Found::Nothing;
  std::string text;                             ///< the protected value as read (not Nothing)
  std::array<unsigned char, 32> fingerprint{};  ///< FingerprintOf(opened secret), for Opened
  bool locked = false;  ///< Unopened because the keyring that holds its key is locked
};

/// What Settings::Write puts into the file's "Password".
enum class SecretAtWrite {
  LeaveOut,  ///< no "Password" member
  Empty,     ///< "Password": ""
  AsRead,    ///< the protected value that Read found, byte for byte, without any key store
  Seal,      ///< the secret sealed anew; if no key store can seal it, LeaveOut (never an old value)
};

/// The rule for the stored secret at a write, from what the record holds now:
/// - nothing is stored unless `storeInFile`;
/// - the secret that Read opened (`secretIsTheOpenedOne`), still unchanged, goes back as read, so
///   a close asks no key store (a slow or locked keyring costs nothing);
/// - a value that could not be opened goes back as read while no secret has been set since
///   (`secretEmpty`), so an unavailable keyring never destroys the stored secret;
/// - otherwise an empty secret is written empty, and any other is sealed anew.
/// Once the user has set a different secret, the old protected value is never written again.
SecretAtWrite ChooseSecretAtWrite(bool storeInFile, bool secretEmpty, StoredSecret::Found found,
                                  bool secretIsTheOpenedOne);
