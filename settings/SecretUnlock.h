// The unlock of the keyring that holds the key of the secret a settings read had to keep locked.
#pragma once

#include <functional>
#include <memory>

class PendingUnlock;
class Settings;

/// Owns one unlock for one settings record: whoever holds it (the main window) decides how long
/// its outcome may still be applied. Nothing reports after it is gone, so a prompt the user
/// answers after the window has closed writes into no record. Neither copyable nor movable: the
/// unlock refers to this object. User-interface thread only.
class SecretUnlock {
 public:
  SecretUnlock();
  ~SecretUnlock();
  SecretUnlock(const SecretUnlock&) = delete;
  SecretUnlock& operator=(const SecretUnlock&) = delete;

  /// Asks for the keyring that holds the key of the secret `record` keeps locked (see
  /// Settings::KeptSecretIsLocked) to be unlocked; the Secret Service may prompt the user, and
  /// nothing waits for that: this returns at once (after a few bounded calls). When the keyring
  /// is unlocked, the kept value is opened and, unless the record was read again or given a
  /// secret since, becomes its `Totp.Password` and counts as the one Read opened (Write puts it
  /// back as it was read); `done(true)` then. Dismissed, failed, or the service gone: the record
  /// keeps the value as it is for Write, and `done(false)`. An unanswered prompt never calls
  /// `done`. The log says each step. `record` must outlive this object; an unlock already under
  /// way is forgotten first. Returns false, never calling `done`, when no unlock can start
  /// (nothing locked, no display to prompt on, no Secret Service). `done` may be empty; it and
  /// the record's update run from the calling thread's GLib main context.
  bool Start(Settings& record, std::function<void(bool opened)> done = {});

  /// True from a successful Start until the unlock reports.
  bool Pending() const;

 private:
  Settings* record_ = nullptr;
  std::function<void(bool opened)> done_;
  std::unique_ptr<PendingUnlock> pending_;
};
