#include "otp/hmacmodule/HmacModule.h"

#include <type_traits>

// libre's headers reach no other file: without HAVE_STDBOOL_H they #define bool/true/false, and
// they export global names such as list, hash, MIN and MAX. re_hmac.h alone is enough here; it
// has no extern "C" of its own and needs <cstdint> first.
extern "C" {
#include <re_hmac.h>
}

extern "C" __attribute__((visibility("default"))) void ventrask_hmac_sha1_1(
    const uint8_t* key, size_t keySize, const uint8_t* message, size_t messageSize, uint8_t* digest,
    size_t digestSize) {
  hmac_sha1(key, keySize, message, messageSize, digest, digestSize);
}

// The declaration above must stay the type the program calls through.
static_assert(std::is_same_v<decltype(&ventrask_hmac_sha1_1), VentraskHmacSha1>);
