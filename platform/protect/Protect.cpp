/*
 * Seals a text under a key from one of the key stores and opens it again later with libsodium's
 * secretbox. Protect() goes through the stores until one gives a key, then puts the tag, the store
 * and the key's id in front of the base64 text, so that Unprotect() and UnlockKeyFor() find the
 * same key from the value alone. Both check IsProtected() before they call ParseValue(), then look
 * the store up in the shared list, which a guard can exchange. Sealing, opening and fingerprinting
 * each check SodiumReady() before they touch a key.
 */
#include "platform/protect/Protect.h"

#include <sodium.h>

#include <string_view>
#include <utility>
#include <vector>

#include "platform/protect/KeyStore.h"
#include "platform/protect/ProtectStore.h"

namespace {

using protect_store::Key;
using protect_store::KeyAnswer;
using protect_store::KeyStatus;

// Key::data() goes to secretbox as a bare pointer without a length, so a size mismatch would read
// past the key.
static_assert(protect_store::kKeySize == crypto_secretbox_KEYBYTES);

// These texts are part of values already stored; changing one makes those values unreadable.
constexpr std::string_view kTag = "ventrask-protected:";
constexpr std::string_view kSecretServiceV2 = "2:ss:";  // followed by the key's id and ":"
constexpr std::string_view kSecretServiceV1 = "1:ss:";  // the key without an id
constexpr std::string_view kKeyFileV1 = "1:kf:";

// Returned as a mutable reference so that the testing guard can exchange the list. The order
// matters: Protect() takes the first store that gives a key.
KeyStoreList& StoresInUse() {
  static KeyStoreList stores{&SecretServiceStore(), &KeyFileStore()};
  return stores;
}

KeyStore* StoreOfKind(KeyStoreKind kind) {
  for (KeyStore* store : StoresInUse()) {
    if (store->Kind() == kind) return store;
  }
  return nullptr;
}

// Where a protected value says its key is.
struct KeyName {
  KeyStoreKind kind = KeyStoreKind::KeyFile;
  std::string id;  // of the Secret Service key; "" for the key without one
};

std::string StoreName(KeyStoreKind kind) {
  if (kind == KeyStoreKind::Keyring) return "Secret Service";
  return "key file " + protect_store::KeyFilePath();
}

constexpr const char* kNotInUse = "not in use here";

// A store that is not in use or refuses gives Failed, not Absent, because Unprotect() reports
// Absent for the key file as a file that does not exist.
KeyAnswer FetchKey(const KeyName& name, Key& key) {
  KeyStore* store = StoreOfKind(name.kind);
  if (store == nullptr)
    return {KeyStatus::Failed, "the " + StoreName(name.kind) + " is " + kNotInUse};
  const std::string refused = store->Refused();
  if (!refused.empty()) return {KeyStatus::Failed, refused};
  return store->LoadKey(name.id, key);
}

// Splits a tagged value into the key it names and its base64 part; `problem` says what is wrong
// with one that cannot be read.
bool ParseValue(std::string_view value, KeyName& name, std::string_view& sealed,
                std::string& problem) {
  // Cuts by length without looking, so the caller must have checked IsProtected(). `sealed` ends
  // up as a view into the caller's string and must not outlive it.
  value.remove_prefix(kTag.size());
  if (value.starts_with(kKeyFileV1)) {
    value.remove_prefix(kKeyFileV1.size());
  } else if (value.starts_with(kSecretServiceV1)) {
    name.kind = KeyStoreKind::Keyring;
    value.remove_prefix(kSecretServiceV1.size());
  } else if (value.starts_with(kSecretServiceV2)) {
    name.kind = KeyStoreKind::Keyring;
    value.remove_prefix(kSecretServiceV2.size());
    // After the prefix, "ab12:QUJD" gives the id "ab12" and the sealed part "QUJD". An empty id is
    // refused, since "" names the key without an id, which has its own form.
    const size_t colon = value.find(':');
    if (colon == 0 || colon == std::string_view::npos) {
      problem = "the protected value is damaged";
      return false;
    }
    name.id = value.substr(0, colon);
    // Reached only when the known stores above did not match, so it must stay below them; it tells
    // an unknown store from an unknown format.
    value.remove_prefix(colon + 1);
  } else if (value.starts_with("1:") || value.starts_with("2:")) {
    problem = "protected with a key store this version does not know";
    return false;
  } else {
    problem = "protected with a format this version does not know";
    return false;
  }
  sealed = value;
  return true;
}

}  // namespace

bool IsProtected(const std::string& stored) { return std::string_view(stored).starts_with(kTag); }

std::string Protect(const std::string& plain, std::string* note) {
  auto tell = [note](const std::string& text) {
    if (note != nullptr) *note = text;
  };
  if (!protect_store::SodiumReady()) {
    tell("libsodium cannot be initialised");
    return "";
  }

  // Each store's problem, for the note; a store missing from the list is not in use.
  std::string problems[2] = {kNotInUse, kNotInUse};
  const auto problemOf = [&problems](KeyStoreKind kind) -> std::string& {
    return problems[kind == KeyStoreKind::Keyring ? 0 : 1];
  };
  Key key;
  std::string prefix;
  KeyStoreKind used = KeyStoreKind::KeyFile;
  for (KeyStore* store : StoresInUse()) {
    std::string& problem = problemOf(store->Kind());
    // Replaces "not in use here" for a store in the list; an empty text means that it may be
    // asked.
    problem = store->Refused();
    if (!problem.empty()) continue;
    std::string id;
    // This may create a key, so the loop stops at the first success and later stores are not
    // asked.
    const KeyAnswer answer = store->SealingKey(key, id);
    // A locked keyring counts as a failure here too, so sealing moves on to the next store instead
    // of waiting for an unlock.
    if (answer.status != KeyStatus::Found) {
      problem = answer.reason;
      continue;
    }
    used = store->Kind();
    prefix = std::string(kTag) + (used == KeyStoreKind::Keyring
                                      ? std::string(kSecretServiceV2) + id + ":"
                                      : std::string(kKeyFileV1));
    break;
  }
  const std::string& secretServiceProblem = problemOf(KeyStoreKind::Keyring);
  // The prefix is filled only once a store has given a key, so an empty one means that all failed
  // or the list was empty.
  if (prefix.empty()) {
    tell("no key store can be used (Secret Service: " + secretServiceProblem +
         "; key file: " + problemOf(KeyStoreKind::KeyFile) + ")");
    return "";
  }

  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                    plain.size());
  // A fresh nonce for each sealing, since one must not repeat under the same key. It is kept in
  // front of the sealed bytes, where Unprotect() reads it: 32 bytes of text give 24 + 16 + 32 = 72
  // bytes.
  randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                        sealed.data(), key.data());
  if (used == KeyStoreKind::Keyring) {
    tell(StoreName(used));
  } else {
    tell(StoreName(used) + " (Secret Service: " + secretServiceProblem + ")");
  }
  return prefix + protect_store::EncodeBase64(sealed.data(), sealed.size());
}

UnprotectResult Unprotect(const std::string& stored) {
  UnprotectResult result;
  if (!IsProtected(stored)) {
    result.status = UnprotectStatus::Plain;
    result.secret = stored;
    return result;
  }
  result.status = UnprotectStatus::Unavailable;
  KeyName name;
  std::string_view text;
  if (!ParseValue(stored, name, text, result.reason)) return result;
  result.store = StoreName(name.kind);

  // Three bytes for each full group of four characters and three more for a partial one: 96
  // characters give room for 75 bytes, of which 72 are used.
  std::vector<unsigned char> sealed(text.size() / 4 * 3 + 3);
  size_t size = 0;
  // The minimum of nonce plus authentication tag, 40 bytes, keeps the subtraction for `length`
  // below from wrapping around. Exactly 40 bytes is a sealed empty text.
  if (!protect_store::DecodeBase64(text, sealed.data(), sealed.size(), size) ||
      size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    result.reason = "the protected value is damaged";
    return result;
  }
  sealed.resize(size);
  if (!protect_store::SodiumReady()) {
    result.reason = "libsodium cannot be initialised";
    return result;
  }

  Key key;
  const KeyAnswer answer = FetchKey(name, key);
  if (answer.status == KeyStatus::Absent) {
    result.reason = name.kind == KeyStoreKind::Keyring ? answer.reason
                                                       : "the " + result.store + " does not exist";
    return result;
  }
  if (answer.status != KeyStatus::Found) {
    result.reason = answer.reason;
    // Only Locked sets this, as the other failures are not cured by unlocking a keyring.
    result.locked = answer.status == KeyStatus::Locked;
    return result;
  }
  const size_t length = sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
  // Opened straight into the result, so no stray copy of the secret is left behind.
  result.secret.assign(length, '\0');
  // Checks the authentication tag as well, so a wrong key or changed bytes fail here instead of
  // giving a garbled secret.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(result.secret.data()),
                                 sealed.data() + crypto_secretbox_NONCEBYTES,
                                 sealed.size() - crypto_secretbox_NONCEBYTES, sealed.data(),
                                 key.data()) != 0) {
    sodium_memzero(result.secret.data(), result.secret.size());
    result.secret.clear();
    result.reason = "the value was sealed with another key (another user, or a key made anew)";
    return result;
  }
  result.status = UnprotectStatus::Unprotected;
  return result;
}

std::array<unsigned char, 32> FingerprintOf(const std::string& secret) {
  static_assert(crypto_generichash_BYTES == 32);
  std::array<unsigned char, 32> digest{};
  if (!protect_store::SodiumReady()) return digest;
  struct ProcessKey {
    ProcessKey() { protect_store::RandomKey(key); }
    Key key;
  };
  // Made on the first call that gets past the SodiumReady() check and kept until the process ends,
  // so digests from different calls can be compared.
  static const ProcessKey process;
  static_assert(protect_store::kKeySize == crypto_generichash_KEYBYTES);
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                     process.key.data(), protect_store::kKeySize);
  return digest;
}

PendingUnlock UnlockKeyFor(const std::string& stored, KeyringUnlockDone done, std::string& reason) {
  KeyName name;
  std::string_view sealed;
  if (!IsProtected(stored) || !ParseValue(stored, name, sealed, reason)) {
    // ParseValue() gives its own reason when it fails, so an empty one here means that the tag was
    // missing.
    if (reason.empty()) reason = "the value is not protected";
    return {};
  }
  KeyStore* store = StoreOfKind(name.kind);
  if (store == nullptr) {
    reason = "the " + StoreName(name.kind) + " is " + kNotInUse;
    return {};
  }
  // An empty answer also clears `reason` before Unlock() gets it to fill.
  reason = store->Refused();
  if (!reason.empty()) return {};
  return store->Unlock(name.id, std::move(done), reason);
}

void WipeSecret(std::string& text) {
  // The whole buffer: bytes past the end may still hold a longer text that was there before.
  text.resize(text.capacity());
  // Growing to the capacity does not reallocate, so this clears the original buffer; unlike a
  // plain memset, sodium_memzero is not optimised away.
  sodium_memzero(text.data(), text.size());
  text.clear();
}

const KeyStoreList& KeyStoresInUse() { return StoresInUse(); }

ScopedKeyStoresForTesting::ScopedKeyStoresForTesting(KeyStoreList stores)
    : ScopedForTesting(StoresInUse(), std::move(stores)) {}
