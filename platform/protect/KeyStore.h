// The places where the key that protects the secret is kept, behind one small interface: the
// Secret Service and the key file. Protect() and Unprotect() ask the stores in use, in order; a
// test or fuzzer puts a list of its own in their place (no store at all, the key file alone, or
// stores that count or refuse what they are asked).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/ScopedForTesting.h"
#include "platform/protect/Protect.h"

namespace protect_store {

inline constexpr size_t kKeySize = 32;  // crypto_secretbox_KEYBYTES

/// A key that wipes itself when it goes away.
class Key {
 public:
  Key() = default;
  ~Key();
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }

 private:
  std::array<unsigned char, kKeySize> bytes_{};
};

/// The outcome of asking a store for the key.
enum class KeyStatus {
  Found,   ///< the key is in `key`
  Absent,  ///< the store works but holds no such key
  Locked,  ///< the key may be there, but only behind a locked keyring
  Failed,  ///< the store cannot be used now; `reason` says why
};

struct KeyAnswer {
  KeyStatus status = KeyStatus::Failed;
  std::string reason;
};

}  // namespace protect_store

/// Which store a protected value names (its "ss" or "kf" tag).
enum class KeyStoreKind {
  Keyring,  ///< the Secret Service
  KeyFile,  ///< the key file
};

/// One place to keep keys. Calls may block, each for a few seconds at most; none prompts.
class KeyStore {
 public:
  virtual ~KeyStore() = default;

  virtual KeyStoreKind Kind() const = 0;
  /// "" when the store may be asked now; otherwise why not, for the log (no Secret Service on
  /// the bus, ...). Cheap enough to ask before every request.
  virtual std::string Refused() = 0;
  /// The key named `id` (a Secret Service id; "" for the Secret Service key made before keys had
  /// ids, and for the key file). Never creates a key.
  virtual protect_store::KeyAnswer LoadKey(const std::string& id, protect_store::Key& key) = 0;
  /// A key to seal with: one that is there, or else a new one; `id` receives the name that the
  /// protected value carries ("" for the key file). Never replaces a key.
  virtual protect_store::KeyAnswer SealingKey(protect_store::Key& key, std::string& id) = 0;
  /// Starts unlocking what holds key `id`, as UnlockKeyFor() says; a handle that is not
  /// Pending(), with `reason`, when no unlock can start.
  virtual PendingUnlock Unlock(const std::string& id, KeyringUnlockDone done,
                               std::string& reason) = 0;
};

/// The stores in use, in the order Protect() tries them.
using KeyStoreList = std::vector<KeyStore*>;

/// The stores Protect() and Unprotect() use: the Secret Service, then the key file, unless a
/// guard has put others in their place. User-interface thread only, like every seam.
const KeyStoreList& KeyStoresInUse();

/// The real stores, for lists of a test's own.
KeyStore& SecretServiceStore();
KeyStore& KeyFileStore();

/// Puts `stores` in place of the stores in use while the guard lives; what was in use before
/// comes back at its end. A value naming a store that is not in the list cannot be opened, and
/// an empty list leaves Protect() nothing to seal with.
class ScopedKeyStoresForTesting : public ScopedForTesting<KeyStoreList> {
 public:
  explicit ScopedKeyStoresForTesting(KeyStoreList stores);
};
