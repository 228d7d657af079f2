#include "otp/totp.h"

#include <string.h>  // explicit_bzero

#include <cstdint>

#include "otp/base32.h"

// libre's headers must not reach any other translation unit: without HAVE_STDBOOL_H they
// #define bool/true/false, and they export global names such as list, hash, MIN and MAX.
// re_hmac.h alone is enough here; it has no extern "C" of its own and needs <cstdint> first.
extern "C" {
#include <re_hmac.h>
}

namespace {

constexpr uint64_t kStep = 30;
constexpr int32_t kKeyCapacity = 1024;
constexpr size_t kDigestSize = 20;

// The compiler may drop a memset of a buffer that is about to die; explicit_bzero may not be
// elided, and is as fast as memset (a volatile byte loop costs a third of the whole call).
void Wipe(void* p, size_t n) { explicit_bzero(p, n); }

// The decoder works in whole five-byte groups, so a secret whose bit length is not a multiple of
// 40 decodes with zero bytes appended. HMAC pads keys of up to 64 bytes with zeros anyway, but a
// longer key is hashed first and those extra bytes would change the code. For text made only of
// symbols optionally followed by "=", the key is therefore cut to the bytes that the symbols
// really carry (RFC 4648: floor(5k / 8) for k symbols), which is what servers and every other
// authenticator use. Any other text keeps the decoder's full output.
size_t ExactKeyLength(const std::string& text, size_t decoded) {
  size_t symbols = 0;
  while (symbols < text.size() && text[symbols] != '=') ++symbols;
  for (size_t i = symbols; i < text.size(); ++i) {
    if (text[i] != '=') return decoded;
  }
  const size_t exact = symbols * 5 / 8;
  return exact < decoded ? exact : decoded;
}

}  // namespace

TotpStatus totp_generate(const std::string& password, int64_t now, std::string& code,
                         int64_t& expiry) {
  if (password.empty()) return TotpStatus::NoPassword;

  uint8_t key[kKeyCapacity];
  // Longer passwords than 2^32 - 1 bytes do not exist in practice; the decoder stops at its
  // capacity long before that length would matter.
  const auto length =
      static_cast<uint32_t>(password.size() > UINT32_MAX ? UINT32_MAX : password.size());
  const int32_t n = base32_decode(key, kKeyCapacity, password.data(), length);
  if (n < 0) {
    Wipe(key, sizeof key);
    return TotpStatus::NotBase32;
  }
  const size_t keyLength = ExactKeyLength(password, static_cast<size_t>(n));
  if (keyLength == 0) {
    // One symbol, or padding alone, carries no byte: no key, so no code (as oathtool refuses).
    Wipe(key, sizeof key);
    return TotpStatus::NotBase32;
  }

  const uint64_t counter = static_cast<uint64_t>(now) / kStep;
  const uint64_t next = (counter + 1) * kStep;  // wraps modulo 2^64 by design

  uint8_t message[8];
  for (int i = 0; i < 8; ++i) {
    message[i] = static_cast<uint8_t>(counter >> (8 * (7 - i)));
  }

  uint8_t digest[kDigestSize];
  hmac_sha1(key, keyLength, message, sizeof message, digest, sizeof digest);

  const unsigned offset = digest[kDigestSize - 1] & 0x0F;
  const uint32_t value = (static_cast<uint32_t>(digest[offset] & 0x7F) << 24) |
                         (static_cast<uint32_t>(digest[offset + 1]) << 16) |
                         (static_cast<uint32_t>(digest[offset + 2]) << 8) |
                         static_cast<uint32_t>(digest[offset + 3]);
  Wipe(key, sizeof key);
  Wipe(digest, sizeof digest);

  // Six digits with leading zeros ("%06d"), without the cost of a formatted print.
  char text[6];
  uint32_t rest = value % 1000000u;
  for (int i = 5; i >= 0; --i, rest /= 10) text[i] = static_cast<char>('0' + rest % 10);
  code.assign(text, 6);
  expiry = static_cast<int64_t>(next);
  return TotpStatus::Ok;
}
