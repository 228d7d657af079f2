// The helpers that the key stores share: the key's own wiping, random keys and the base64 form
// of keys (libsodium).
#include <sodium.h>

#include <string_view>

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
