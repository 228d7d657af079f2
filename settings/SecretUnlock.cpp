#include "settings/SecretUnlock.h"

#include <string>
#include <utility>

#include "log/Log.h"
#include "platform/protect/Protect.h"
#include "settings/Settings.h"

namespace {

void LogLine(const std::string& line) {
  CSingleton<CLog>::Instance()->Write("Settings: %s\n", line.c_str());
}

// Opens `value` after an unlock when `record` still keeps it; true when it became the secret.
bool OpenKeptSecret(Settings::_Totp& totp, StoredSecret& stored, const std::string& value) {
  // The record may have moved on while the prompt was up: read again, or given another secret.
  if (stored.found != StoredSecret::Found::Unopened || !stored.locked || stored.text != value) {
    return false;
  }
  if (!totp.Password.empty()) {
    LogLine("the keyring was unlocked, but a new secret was set meanwhile; it stays in use");
    return false;
  }
  UnprotectResult secret = Unprotect(value);
  const bool opened = secret.status == UnprotectStatus::Unprotected;
  if (opened) {
    totp.Password = secret.secret;
    stored = {StoredSecret::Found::Opened, value, FingerprintOf(secret.secret)};
    LogLine("the keyring was unlocked; the stored secret was opened with the key from the " +
            secret.store + " and is used from now on");
  } else {
    stored.locked = secret.locked;
    LogLine("the keyring was unlocked, but the stored secret still cannot be turned back (" +
            secret.reason + "); it is kept in the file unchanged");
  }
  WipeSecret(secret.secret);
  return opened;
}

}  // namespace

SecretUnlock::SecretUnlock() : pending_(std::make_unique<PendingUnlock>()) {}

// The handle goes first (members end in reverse order), so no report reaches a half-gone object.
SecretUnlock::~SecretUnlock() = default;

bool SecretUnlock::Start(Settings& record, std::function<void(bool opened)> done) {
  pending_->Forget();
  if (!record.KeptSecretIsLocked()) return false;
  record_ = &record;
  done_ = std::move(done);
  const std::string value = record.storedSecret_.text;
  std::string reason;
  *pending_ = UnlockKeyFor(
      value,
      [this, value](KeyringUnlock outcome, const std::string& why) {
        bool opened = false;
        if (outcome == KeyringUnlock::Unlocked) {
          opened = OpenKeptSecret(record_->Totp, record_->storedSecret_, value);
        } else {
          LogLine("the keyring stays locked (" + why +
                  "); the stored secret is kept in the file unchanged");
        }
        if (done_) done_(opened);
      },
      reason);
  if (pending_->Pending()) {
    LogLine("asking for the keyring to be unlocked, to open the stored secret");
    return true;
  }
  LogLine("the keyring is not unlocked (" + reason +
          "); the stored secret is kept in the file unchanged");
  return false;
}

bool SecretUnlock::Pending() const { return pending_->Pending(); }
