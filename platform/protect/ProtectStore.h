// The key stores behind Protect.h; used only by the protection code in this folder.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"

namespace protect_store {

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
