// Protection of the TOTP secret in the settings file, with a key that only the current user can
// reach.
//
// A protected value reads "ventrask-protected:2:ss:<id>:<base64>" (the Secret Service key with
// that id) or "ventrask-protected:1:kf:<base64>" (the key in $XDG_DATA_HOME/ventrask/key), where
// <base64> is a libsodium crypto_secretbox nonce followed by the sealed secret. Values of the
// form "ventrask-protected:1:ss:<base64>", written before Secret Service keys had ids, still open
// with the one key stored without an id. The ":" can never occur in base32 text, so a protected
// value is never mistaken for a plain secret.
//
// Each key is 32 random bytes, made on first use and never replaced. The Secret Service is used
// when one answers on the session bus within about a second; no call here blocks for more than a
// few seconds, and none of them prompts: a locked keyring is unlocked only through
// UnlockKeyFor(), which does not wait. Nothing here ever stores the secret in plain text, and
// nothing here logs it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "platform/protect/UnlockJob.h"

/// Seals `plain` (any bytes, normally base32 text) for the current user. Returns the protected
/// text described above, or "" when no key store can be used (the Secret Service does not answer
/// or fails, and the key file is refused or cannot be made); it never falls back to plain text.
/// When `note` is given it receives, for the log, which store was used or why none could be;
/// it never contains the secret.
std::string Protect(const std::string& plain, std::string* note = nullptr);

/// What Unprotect() made of a stored value.
enum class UnprotectStatus {
  Plain,        ///< not in protected form: `secret` is the stored text as it is
  Unprotected,  ///< was protected and `secret` is the plain secret again
  Unavailable,  ///< protected, but cannot be turned back now: `secret` is empty, `reason` says why
};

/// The outcome of Unprotect(). `store` names the key store for the log ("Secret Service",
/// "key file <path>") when the value was protected.
struct UnprotectResult {
  UnprotectStatus status = UnprotectStatus::Plain;
  std::string secret;
  std::string store;
  std::string reason;
  /// Unavailable because the keyring that holds the key is locked: UnlockKeyFor() may help.
  bool locked = false;
};

/// Turns a stored value back into the plain secret. A value without the protected tag is
/// returned as it is (Plain). A tagged value is opened with the key of the store named in it;
/// a missing key, an unavailable or locked store, a damaged value or one sealed with another
/// user's key gives Unavailable with a reason. Never creates a key.
UnprotectResult Unprotect(const std::string& stored);

/// What became of an unlock started by UnlockKeyFor().
enum class KeyringUnlock {
  Unlocked,     ///< the keyring is unlocked now: Unprotect() may open the value
  Dismissed,    ///< the user dismissed the prompt
  Failed,       ///< the Secret Service refused or failed; the reason says how
  ServiceGone,  ///< the Secret Service left the session bus before it answered
};

/// Receives the outcome of an unlock and, for the log, a reason (never a secret).
using KeyringUnlockDone = std::function<void(KeyringUnlock, const std::string&)>;

/// An unlock started by UnlockKeyFor(), held by whoever receives its outcome. Once the handle is
/// gone (or Forget() ran), `done` never runs. The unlock itself is not cancelled: cancelling asks
/// the Secret Service to dismiss its prompt, and the gnome-keyring of Debian 12 aborts on that
/// dismissal (an assertion in gkd-secret-unlock.c), taking every keyring of the session with it.
/// An unanswered prompt therefore stays up until the keyring gives up on it. Move-only; user-
/// interface thread only.
class PendingUnlock {
 public:
  PendingUnlock() = default;
  explicit PendingUnlock(protect_store::UnlockJob* job) : job_(job) {}
  ~PendingUnlock() { Forget(); }
  PendingUnlock(PendingUnlock&& other) noexcept : job_(std::exchange(other.job_, nullptr)) {}
  PendingUnlock& operator=(PendingUnlock&& other) noexcept {
    if (this != &other) {
      Forget();
      job_ = std::exchange(other.job_, nullptr);
    }
    return *this;
  }
  PendingUnlock(const PendingUnlock&) = delete;
  PendingUnlock& operator=(const PendingUnlock&) = delete;

  /// True from the start of the unlock until it has reported or been forgotten.
  bool Pending() const { return job_ != nullptr && !job_->Finished(); }
  /// Makes sure `done` never runs; nothing is asked of the Secret Service.
  void Forget() {
    if (protect_store::UnlockJob* job = std::exchange(job_, nullptr)) job->Forget();
  }

 private:
  protect_store::UnlockJob* job_ = nullptr;
};

/// Starts unlocking the keyring that holds the key of `stored`, a value for which Unprotect()
/// said `locked`; the Secret Service may ask the user for the keyring's password. Returns at
/// once: `done` runs once, later, from the GLib main context of the calling thread (which that
/// thread must dispatch), when the user answers, the unlock fails or the Secret Service leaves
/// the bus, unless the returned handle is gone by then; a prompt nobody answers leaves it
/// pending, blocking nothing. Returns a handle that is not Pending(), never calling `done`, when
/// no unlock can start (no display to prompt on, no Secret Service, nothing locked, a value of
/// the key file); `reason` then says why.
PendingUnlock UnlockKeyFor(const std::string& stored, KeyringUnlockDone done, std::string& reason);

/// True when `stored` carries the protected tag (well formed or not).
bool IsProtected(const std::string& stored);

/// A keyed digest (BLAKE2b, 32 bytes) of `secret`, under a random key made once per process: tells
/// whether a secret is still the one seen earlier without keeping a second copy of it, and means
/// nothing outside this process. All zeros when libsodium cannot be used.
std::array<unsigned char, 32> FingerprintOf(const std::string& secret);

/// Overwrites the whole buffer of `text` (its capacity, not only its length) with zeros, then
/// empties it; for copies of a secret that are no longer needed.
void WipeSecret(std::string& text);
