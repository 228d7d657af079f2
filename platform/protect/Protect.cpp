#include "Protect.h"

#include <sodium.h>

#include <atomic>
#include <string_view>
#include <vector>

#include "ProtectStore.h"

namespace protect_store {

Key::~Key() { sodium_memzero(bytes_.data(), bytes_.size()); }

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

void RandomKey(Key& key) { randombytes_buf(key.data(), kKeySize); }

}  // namespace protect_store

namespace {

using protect_store::Key;
using protect_store::KeyAnswer;
using protect_store::KeyStatus;

static_assert(protect_store::kKeySize == crypto_secretbox_KEYBYTES);

constexpr std::string_view kTag = "ventrask-protected:";
constexpr std::string_view kVersion = "1:";
constexpr std::string_view kSecretService = "ss";
constexpr std::string_view kKeyFile = "kf";

std::atomic<KeyStores> allowedStores{KeyStores::Any};
std::atomic<unsigned long> keyStoreRequests{0};

std::string StoreName(std::string_view id) {
  if (id == kSecretService) return "Secret Service";
  return "key file " + protect_store::KeyFilePath();
}

KeyAnswer FetchKey(std::string_view id, Key& key, bool create) {
  keyStoreRequests.fetch_add(1, std::memory_order_relaxed);
  const KeyStores stores = allowedStores.load();
  if (stores == KeyStores::None) return {KeyStatus::Failed, "no key store may be used"};
  if (id == kSecretService) {
    if (stores == KeyStores::KeyFileOnly) return {KeyStatus::Failed, "Secret Service not used"};
    std::string why;
    if (!protect_store::SecretServiceAvailable(why)) return {KeyStatus::Failed, why};
    return protect_store::SecretServiceKey(key, create);
  }
  return protect_store::KeyFileKey(key, create);
}

std::string Base64(const std::vector<unsigned char>& bytes) {
  const int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
  text.resize(text.size() - 1);  // the encoder's terminating NUL
  return text;
}

bool FromBase64(std::string_view text, std::vector<unsigned char>& bytes) {
  bytes.assign(text.size() / 4 * 3 + 3, 0);
  size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return false;
  }
  bytes.resize(length);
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
  std::string_view id = kSecretService;
  KeyAnswer answer = FetchKey(kSecretService, key, true);
  std::string secretServiceProblem;
  if (answer.status != KeyStatus::Found) {
    secretServiceProblem = answer.reason;
    id = kKeyFile;
    answer = allowedStores.load() == KeyStores::None ? answer : FetchKey(kKeyFile, key, true);
  }
  if (answer.status != KeyStatus::Found) {
    tell("no key store can be used (Secret Service: " + secretServiceProblem +
         "; key file: " + answer.reason + ")");
    return "";
  }

  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                    plain.size());
  randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                        sealed.data(), key.data());
  std::string text =
      std::string(kTag) + std::string(kVersion) + std::string(id) + ":" + Base64(sealed);
  if (id == kSecretService) {
    tell("Secret Service");
  } else {
    tell(StoreName(id) + " (Secret Service: " + secretServiceProblem + ")");
  }
  return text;
}

UnprotectResult Unprotect(const std::string& stored) {
  UnprotectResult result;
  std::string_view rest(stored);
  if (!rest.starts_with(kTag)) {
    result.status = UnprotectStatus::Plain;
    result.secret = stored;
    return result;
  }
  result.status = UnprotectStatus::Unavailable;
  rest.remove_prefix(kTag.size());
  if (!rest.starts_with(kVersion)) {
    result.reason = "protected with a format this version does not know";
    return result;
  }
  rest.remove_prefix(kVersion.size());
  const size_t colon = rest.find(':');
  const std::string_view id = rest.substr(0, colon);
  if (colon == std::string_view::npos || (id != kSecretService && id != kKeyFile)) {
    result.reason = "protected with a key store this version does not know";
    return result;
  }
  result.store = StoreName(id);
  rest.remove_prefix(colon + 1);

  std::vector<unsigned char> sealed;
  if (!FromBase64(rest, sealed) ||
      sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    result.reason = "the protected value is damaged";
    return result;
  }
  if (!protect_store::SodiumReady()) {
    result.reason = "libsodium cannot be initialised";
    return result;
  }

  Key key;
  const KeyAnswer answer = FetchKey(id, key, false);
  if (answer.status == KeyStatus::Absent) {
    result.reason = id == kSecretService ? "the Secret Service holds no key"
                                         : "the " + result.store + " does not exist";
    return result;
  }
  if (answer.status != KeyStatus::Found) {
    result.reason = answer.reason;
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

void WipeSecret(std::string& text) {
  sodium_memzero(text.data(), text.size());
  text.clear();
}

ScopedKeyStoresForTesting::ScopedKeyStoresForTesting(KeyStores stores)
    : saved_(allowedStores.exchange(stores)) {}

ScopedKeyStoresForTesting::~ScopedKeyStoresForTesting() { allowedStores.store(saved_); }

unsigned long KeyStoreRequestsForTesting() { return keyStoreRequests.load(); }
