// The key stores behind Protect.h; used only by the protection code in this folder.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"

namespace protect_store {

/// The Secret Service key named `id`; "" names the one key stored before keys had ids. Never
/// prompts, never creates a key; bounded to a few seconds in all.
KeyAnswer SecretServiceLoadKey(const std::string& id, Key& key);

/// A Secret Service key to seal with: an unlocked one that is there, or else a new random key
/// with a fresh id created in the default keyring when that keyring is unlocked. Sets `id`.
/// Never prompts, and never replaces or deletes an item; bounded to a few seconds in all.
KeyAnswer SecretServiceSealingKey(Key& key, std::string& id);

/// Starts unlocking what holds the Secret Service key `id` (its locked items, or the default
/// keyring when no item is seen), letting the keyring ask the user. The prompt is not waited
/// for: `done` runs once, later, from the calling thread's GLib main context, which that thread
/// must dispatch, unless the returned handle is gone by then. Returns a handle that is not
/// Pending() and never calls `done` when no unlock can start (no display for a prompt, no Secret
/// Service, nothing locked); `reason` then says why.
PendingUnlock SecretServiceUnlock(const std::string& id, KeyringUnlockDone done,
                                  std::string& reason);

/// Whether a Secret Service can be reached on the session bus right now, found out with short
/// D-Bus timeouts and without ever starting a bus. `reason` tells why not.
bool SecretServiceAvailable(std::string& reason);

/// Fills `key` from the key file, making and saving a new random key first when there is none
/// and `create` is true.
KeyAnswer KeyFileKey(Key& key, bool create);

/// Where the key file lives: $XDG_DATA_HOME/ventrask/key (default ~/.local/share).
std::string KeyFilePath();

/// Reads exactly `size` bytes from `fd` into `out`, going on after interruptions. On failure
/// `problem` says what went wrong: the system's error, or how early the data ended.
bool ReadExactly(int fd, unsigned char* out, size_t size, std::string& problem);

/// 32 fresh random bytes.
void RandomKey(Key& key);

/// Calls sodium_init() once; false when libsodium cannot be used.
bool SodiumReady();

/// Standard base64 with padding (libsodium's codec), the one text form of keys and sealed bytes.
std::string EncodeBase64(const unsigned char* bytes, size_t size);
/// Decodes the whole of `text` into `out` (at most `capacity` bytes); false unless every
/// character was taken. `size` receives the number of bytes.
bool DecodeBase64(std::string_view text, unsigned char* out, size_t capacity, size_t& size);

}  // namespace protect_store
