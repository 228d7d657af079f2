// What the HMAC module (ventrask-hmac.so, libre) offers the code computation: libre's HMAC-SHA1
// behind one C function. libre and the TLS libraries it links (OpenSSL) are the largest part of
// what the program would otherwise load and relocate at every start, and the first window needs
// them only once there is a secret to compute a code for. The number in the function's name
// changes whenever its meaning does.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr const char* kHmacModuleFile = "ventrask-hmac.so";
inline constexpr const char* kHmacSha1Symbol = "ventrask_hmac_sha1_1";

extern "C" {

/// libre's hmac_sha1: the HMAC-SHA1 (RFC 2104) of `message` under `key`, the first `digestSize`
/// bytes (at most 20) of it into `digest`.
using VentraskHmacSha1 = void (*)(const uint8_t* key, size_t keySize, const uint8_t* message,
                                  size_t messageSize, uint8_t* digest, size_t digestSize);
}
