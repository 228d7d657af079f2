// Checks the decoder's result bounds and that it never writes past its capacity.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "otp/base32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the capacity, so small and cut-off outputs are explored too.
  const int32_t capacity = static_cast<int32_t>((data[0] | (data[1] << 8)) % 1100);
  const char* text = reinterpret_cast<const char*>(data + 2);
  const auto length = static_cast<uint32_t>(size - 2);

  // An exact-size heap block: AddressSanitizer reports any write past it.
  std::vector<uint8_t> out(static_cast<size_t>(capacity) + 1, 0xAA);
  const int32_t n = base32_decode(out.data(), capacity, text, length);
  if (n < -1 || n > capacity) std::abort();
  if (out[static_cast<size_t>(capacity)] != 0xAA) std::abort();

  // Without "=" and without an invalid byte the size is fixed: 5 per started group of eight.
  if (n >= 0 && std::memchr(text, '=', length) == nullptr) {
    const uint64_t full = 5ull * ((uint64_t(length) + 7) / 8);
    const uint64_t expected = full < uint64_t(capacity) ? full : uint64_t(capacity);
    if (uint64_t(n) != expected) std::abort();
  }
  return 0;
}
