// Base32 (RFC 4648 alphabet) decoding of the shared TOTP secret.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Decodes base32 text into `out`, in whole groups of five bytes.
///
/// Each group of up to eight symbols becomes five bytes; a last group of fewer than eight symbols
/// is padded with zero bits to a whole group, so n symbols without "=" give 5 * ceil(n / 8)
/// bytes. Lower-case ASCII letters read as their capitals. "=" counts as the value 0 and closes
/// the group it stands in; after the first "=" every further byte closes a group of its own.
///
/// `out` receives at most `capacity` bytes (capacity >= 0); decoding stops as soon as the output
/// is full, without looking at the rest of the text. Nothing is written past the capacity and no
/// terminator is added. `text` need not be NUL-terminated and is never read past `length`.
///
/// Returns the number of bytes written (0 to capacity), or -1 when a byte that is neither a
/// symbol nor "=" is met before the output is full; bytes of groups closed before it may already
/// stand in `out`. Allocates nothing; any thread.
int32_t base32_decode(uint8_t* out, int32_t capacity, const char* text, uint32_t length);

/// Encodes `size` bytes as base32 symbols (RFC 4648 alphabet, capitals), without "=" padding:
/// ceil(8 * size / 5) symbols. The text a service shows for a key of raw bytes.
std::string base32_encode(const uint8_t* data, size_t size);
