#include "otp/base32.h"

#include <array>
#include <cstddef>

namespace {

constexpr char kAlphabet[32 + 1] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr uint8_t kInvalid = 0xFF;

// Symbol value of every byte: the alphabet's index, for lower-case letters that of their
// capital; kInvalid for anything else. Computed at compile time from the alphabet itself.
constexpr std::array<uint8_t, 256> MakeSymbolTable() {
  std::array<uint8_t, 256> table{};
  for (uint8_t& value : table) value = kInvalid;
  for (uint8_t i = 0; i < 32; ++i) {
    const auto symbol = static_cast<unsigned char>(kAlphabet[i]);
    table[symbol] = i;
    if (symbol >= 'A' && symbol <= 'Z') table[symbol - 'A' + 'a'] = i;
  }
  return table;
}

constexpr std::array<uint8_t, 256> kSymbolTable = MakeSymbolTable();

}  // namespace

int32_t base32_decode(uint8_t* out, int32_t capacity, const char* text, uint32_t length) {
  if (length == 0) return 0;
  if (capacity < 0) capacity = 0;  // a negative capacity is a caller's fault; write nothing
  const auto& table = kSymbolTable;

  uint8_t group[8] = {};
  int filled = 0;
  int pads = 0;
  int32_t written = 0;

  for (uint32_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    uint8_t value;
    if (byte == '=') {
      ++pads;
      value = 0;
    } else {
      value = table[byte];
      if (value == kInvalid) return -1;
    }
    group[filled++] = value;

    if (filled == 8 || pads > 0 || i + 1 == length) {
      for (int s = filled; s < 8; ++s) group[s] = 0;
      uint64_t bits = 0;
      for (uint8_t v : group) bits = (bits << 5) | v;
      for (int b = 4; b >= 0 && written < capacity; --b) {
        out[written++] = static_cast<uint8_t>(bits >> (8 * b));
      }
      filled = 0;
    }
    if (written == capacity) return written;
  }
  return written;
}

std::string base32_encode(const uint8_t* data, size_t size) {
  std::string text;
  text.reserve((size * 8 + 4) / 5);
  uint32_t buffer = 0;
  int bits = 0;
  for (size_t i = 0; i < size; ++i) {
    buffer = (buffer << 8) | data[i];
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      text.push_back(kAlphabet[(buffer >> bits) & 31]);
    }
  }
  if (bits > 0) text.push_back(kAlphabet[(buffer << (5 - bits)) & 31]);
  // The key's bits do not stay behind in a local the caller cannot wipe.
  *static_cast<volatile uint32_t*>(&buffer) = 0;
  return text;
}
