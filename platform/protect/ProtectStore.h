// The key stores behind Protect.h; used only by the protection code in this folder.
#pragma once

#include <array>
#include <cstddef>
#include <string>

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
  Absent,  ///< the store works but holds no key (only when not asked to create one)
  Failed,  ///< the store cannot be used now; `reason` says why
};

struct KeyAnswer {
  KeyStatus status = KeyStatus::Failed;
  std::string reason;
};

/// Fills `key` from the store, making and saving a new random key first when the store has none
/// and `create` is true.
KeyAnswer SecretServiceKey(Key& key, bool create);
KeyAnswer KeyFileKey(Key& key, bool create);

/// Whether a Secret Service can be reached on the session bus right now, found out with short
/// D-Bus timeouts and without ever starting a bus. `reason` tells why not.
bool SecretServiceAvailable(std::string& reason);

/// Where the key file lives: $XDG_DATA_HOME/ventrask/key (default ~/.local/share).
std::string KeyFilePath();

/// 32 fresh random bytes.
void RandomKey(Key& key);

/// Calls sodium_init() once; false when libsodium cannot be used.
bool SodiumReady();

}  // namespace protect_store
