// Phone-export payloads built field by field, the way the protocol buffer encoding lays them
// out, so that tests of the export reader feed exactly the bytes they mean.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace migration_writer {

inline std::string Varint(uint64_t value) {
  std::string out;
  while (value >= 0x80) {
    out.push_back(char(0x80 | (value & 0x7f)));
    value >>= 7;
  }
  out.push_back(char(value));
  return out;
}
inline std::string Key(uint64_t field, int wireType) {
  return Varint(field << 3 | uint64_t(wireType));
}
inline std::string Bytes(uint64_t field, const std::string& bytes) {
  return Key(field, 2) + Varint(bytes.size()) + bytes;
}
inline std::string Number(uint64_t field, uint64_t value) { return Key(field, 0) + Varint(value); }

/// One account: raw key bytes, label, issuer; algorithm 1 SHA1, digits 1 six, type 2 TOTP.
struct Account {
  std::string secret, name, issuer;
  uint64_t algorithm = 1, digits = 1, type = 2;
};
inline std::string Entry(const Account& a) {
  return Bytes(1, a.secret) + Bytes(2, a.name) + Bytes(3, a.issuer) + Number(4, a.algorithm) +
         Number(5, a.digits) + Number(6, a.type);
}
/// The payload as a phone writes it: the accounts, then version, batch size, index and id.
inline std::string Payload(const std::vector<Account>& accounts) {
  std::string out;
  for (const Account& a : accounts) out += Bytes(1, Entry(a));
  return out + Number(2, 1) + Number(3, 1) + Number(4, 0) + Number(5, 123456789);
}

}  // namespace migration_writer
