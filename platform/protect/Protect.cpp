#include "platform/protect/Protect.h"

#include <sodium.h>

#include <atomic>
#include <string_view>
#include <vector>

#include "platform/protect/ProtectStore.h"

namespace protect_store {

Key::~Key() { sodium_memzero(bytes_.data(), bytes_.size()); }

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

void RandomKey(Key& key) { randombytes_buf(key.data(), kKeySize); }

std::string EncodeBase64(const unsigned char* bytes, size_t size) {
  const int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string text(sodium_base64_ENCODED_LEN(size, variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size, variant);
  text.resize(text.size() - 1);  // the encoder's terminating NUL
  return text;
}

bool DecodeBase64(std::string_view text, unsigned char* out, size_t capacity, size_t& size) {
  const char* end = nullptr;
  size = 0;
  return sodium_base642bin(out, capacity, text.data(), text.size(), nullptr, &size, &end,
                           sodium_base64_VARIANT_ORIGINAL) == 0 &&
         end == text.data() + text.size();
}

}  // namespace protect_store

namespace {

using protect_store::Key;
using protect_store::KeyAnswer;
using protect_store::KeyStatus;

static_assert(protect_store::kKeySize == crypto_secretbox_KEYBYTES);

constexpr std::string_view kTag = "ventrask-protected:";
constexpr std::string_view kSecretServiceV2 = "2:ss:";  // followed by the key's id and ":"
constexpr std::string_view kSecretServiceV1 = "1:ss:";  // the key without an id
constexpr std::string_view kKeyFileV1 = "1:kf:";

std::atomic<KeyStores> allowedStores{KeyStores::Any};
std::atomic<unsigned long> keyStoreRequests{0};

// Where a protected value says its key is.
struct KeyName {
  bool secretService = false;
  std::string id;  // of the Secret Service key; "" for the key without one
};

std::string StoreName(const KeyName& name) {
  if (name.secretService) return "Secret Service";
  return "key file " + protect_store::KeyFilePath();
}

// Why the Secret Service may not be asked now, or "" when it may.
std::string SecretServiceRefused() {
  const KeyStores stores = allowedStores.load();
  if (stores == KeyStores::None) return "no key store may be used";
  if (stores == KeyStores::KeyFileOnly) return "Secret Service not used";
  std::string why;
  if (!protect_store::SecretServiceAvailable(why)) return why;
  return "";
}

KeyAnswer FetchKey(const KeyName& name, Key& key) {
  keyStoreRequests.fetch_add(1, std::memory_order_relaxed);
  if (name.secretService) {
    const std::string refused = SecretServiceRefused();
    if (!refused.empty()) return {KeyStatus::Failed, refused};
    return protect_store::SecretServiceLoadKey(name.id, key);
  }
  if (allowedStores.load() == KeyStores::None) {
    return {KeyStatus::Failed, "no key store may be used"};
  }
  return protect_store::KeyFileKey(key, false);
}

// Splits a tagged value into the key it names and its base64 part; `problem` says what is wrong
// with one that cannot be read.
bool ParseValue(std::string_view value, KeyName& name, std::string_view& sealed,
                std::string& problem) {
  value.remove_prefix(kTag.size());
  if (value.starts_with(kKeyFileV1)) {
    value.remove_prefix(kKeyFileV1.size());
  } else if (value.starts_with(kSecretServiceV1)) {
    name.secretService = true;
    value.remove_prefix(kSecretServiceV1.size());
  } else if (value.starts_with(kSecretServiceV2)) {
    name.secretService = true;
    value.remove_prefix(kSecretServiceV2.size());
    const size_t colon = value.find(':');
    if (colon == 0 || colon == std::string_view::npos) {
      problem = "the protected value is damaged";
      return false;
    }
    name.id = value.substr(0, colon);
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

  Key key;
  std::string prefix;
  keyStoreRequests.fetch_add(1, std::memory_order_relaxed);
  std::string secretServiceProblem = SecretServiceRefused();
  if (secretServiceProblem.empty()) {
    std::string id;
    const KeyAnswer answer = protect_store::SecretServiceSealingKey(key, id);
    if (answer.status == KeyStatus::Found) {
      prefix = std::string(kTag) + std::string(kSecretServiceV2) + id + ":";
    } else {
      secretServiceProblem = answer.reason;
    }
  }
  if (prefix.empty()) {
    const KeyAnswer answer = allowedStores.load() == KeyStores::None
                                 ? KeyAnswer{KeyStatus::Failed, "no key store may be used"}
                                 : protect_store::KeyFileKey(key, true);
    if (answer.status != KeyStatus::Found) {
      tell("no key store can be used (Secret Service: " + secretServiceProblem +
           "; key file: " + answer.reason + ")");
      return "";
    }
    prefix = std::string(kTag) + std::string(kKeyFileV1);
  }

  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                    plain.size());
  randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                        sealed.data(), key.data());
  if (secretServiceProblem.empty()) {
    tell("Secret Service");
  } else {
    tell(StoreName(KeyName{}) + " (Secret Service: " + secretServiceProblem + ")");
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
  result.store = StoreName(name);

  std::vector<unsigned char> sealed(text.size() / 4 * 3 + 3);
  size_t size = 0;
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
    result.reason = name.secretService ? answer.reason : "the " + result.store + " does not exist";
    return result;
  }
  if (answer.status != KeyStatus::Found) {
    result.reason = answer.reason;
    result.locked = answer.status == KeyStatus::Locked;
    return result;
  }
  const size_t length = sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
  // Opened straight into the result, so no stray copy of the secret is left behind.
  result.secret.assign(length, '\0');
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
    if (reason.empty()) reason = "the value is not protected";
    return {};
  }
  if (!name.secretService) {
    reason = "the key file has no keyring to unlock";
    return {};
  }
  reason = SecretServiceRefused();
  if (!reason.empty()) return {};
  return protect_store::SecretServiceUnlock(name.id, std::move(done), reason);
}

void WipeSecret(std::string& text) {
  // The whole buffer: bytes past the end may still hold a longer text that was there before.
  text.resize(text.capacity());
  sodium_memzero(text.data(), text.size());
  text.clear();
}

ScopedKeyStoresForTesting::ScopedKeyStoresForTesting(KeyStores stores)
    : saved_(allowedStores.exchange(stores)) {}

ScopedKeyStoresForTesting::~ScopedKeyStoresForTesting() { allowedStores.store(saved_); }

unsigned long KeyStoreRequestsForTesting() { return keyStoreRequests.load(); }
