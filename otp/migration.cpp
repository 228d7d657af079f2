#include "otp/migration.h"

#include <cstring>

namespace {

// Zeros that the compiler may not drop as dead stores.
void Wipe(std::string& text) {
  volatile char* p = text.data();
  for (size_t i = 0; i < text.capacity(); ++i) p[i] = 0;
  text.clear();
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

  bool AtEnd() const { return p_ == end_; }

  bool Varint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (p_ == end_) return false;
      const uint8_t byte = *p_++;
      // The tenth byte may carry only the top bit of a 64-bit value.
      if (shift == 63 && byte > 1) return false;
      value |= uint64_t(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return true;
    }
    return false;
  }

  // A length-delimited field's bytes, no longer than `limit`.
  bool Bytes(size_t limit, const uint8_t*& start, size_t& size) {
    uint64_t length = 0;
    if (!Varint(length) || length > limit || length > size_t(end_ - p_)) return false;
    start = p_;
    size = size_t(length);
    p_ += size;
    return true;
  }

  bool Skip(uint64_t wireType) {
    const uint8_t* ignored = nullptr;
    size_t size = 0;
    uint64_t value = 0;
    switch (wireType) {
      case 0:
        return Varint(value);
      case 1:
        return Fixed(8);
      case 2:
        return Bytes(kMigrationMaxPayload, ignored, size);
      case 5:
        return Fixed(4);
      default:
        return false;  // groups (3, 4) and the unused 6, 7
    }
  }

 private:
  bool Fixed(size_t n) {
    if (size_t(end_ - p_) < n) return false;
    p_ += n;
    return true;
  }

  const uint8_t* p_;
  const uint8_t* end_;
};

bool ReadEntry(const uint8_t* data, size_t size, MigrationEntry& entry) {
  Reader in(data, size);
  while (!in.AtEnd()) {
    uint64_t key = 0;
    if (!in.Varint(key) || (key >> 3) == 0) return false;
    const uint64_t field = key >> 3;
    const uint64_t wireType = key & 7;
    if (field >= 1 && field <= 3 && wireType == 2) {
      const uint8_t* start = nullptr;
      size_t length = 0;
      if (!in.Bytes(kMigrationMaxField, start, length)) return false;
      std::string& target = field == 1 ? entry.secret : field == 2 ? entry.name : entry.issuer;
      // A field given again replaces the earlier one, as protocol buffers have it.
      Wipe(target);
      target.assign(reinterpret_cast<const char*>(start), length);
    } else if (field >= 4 && field <= 6 && wireType == 0) {
      uint64_t value = 0;
      if (!in.Varint(value)) return false;
      // Enumerations are 32-bit: a larger number is some value we do not know.
      const int64_t number = value > 0x7fffffff ? -1 : int64_t(value);
      (field == 4 ? entry.algorithm : field == 5 ? entry.digits : entry.type) = number;
    } else if (!in.Skip(wireType)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool MigrationEntry::IsSha1SixDigitTotp() const {
  return type == 2 && (algorithm == 0 || algorithm == 1) && (digits == 0 || digits == 1);
}

bool ReadMigrationPayload(const uint8_t* data, size_t size, std::vector<MigrationEntry>& entries) {
  WipeMigrationEntries(entries);
  if (size > kMigrationMaxPayload) return false;
  // Two passes: the first counts the accounts, so that the list is never moved while it holds
  // secrets (a move would free short secrets' bytes unwiped).
  size_t count = 0;
  for (const bool fill : {false, true}) {
    if (fill) entries.reserve(count);
    Reader in(data, size);
    while (!in.AtEnd()) {
      uint64_t key = 0;
      bool ok = in.Varint(key) && (key >> 3) != 0;
      if (ok && key == ((1 << 3) | 2)) {
        const uint8_t* start = nullptr;
        size_t length = 0;
        ok = (fill || count < kMigrationMaxEntries) && in.Bytes(size, start, length);
        if (ok && fill) {
          entries.emplace_back();
          ok = ReadEntry(start, length, entries.back());
        } else if (ok) {
          ++count;
        }
      } else if (ok) {
        ok = in.Skip(key & 7);
      }
      if (!ok) {
        WipeMigrationEntries(entries);
        return false;
      }
    }
  }
  return true;
}

void WipeMigrationEntries(std::vector<MigrationEntry>& entries) {
  for (MigrationEntry& entry : entries) Wipe(entry.secret);
  entries.clear();
}
