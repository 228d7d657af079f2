// The phone export's payload read from messages built here field by field, the way the protocol
// buffer encoding lays them out.
#include "otp/migration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "otp/base32.h"
#include "tests/support/MigrationWriter.h"

namespace {

using namespace migration_writer;

// The length comes from size(), since encoded messages may contain zero bytes.
bool Read(const std::string& bytes, std::vector<MigrationEntry>& entries) {
  return ReadMigrationPayload(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                              entries);
}

// Ten bytes are 80 bits, exactly 16 base32 symbols, so the encoded form has no leftover bits. The
// tail is not valid UTF-8, which makes the tests notice a secret handled as text instead of raw
// bytes.
const std::string kKey = "Hello!\xde\xad\xbe\xef";  // JBSWY3DPEHPK3PXP

TEST(MigrationPayload, OneAccount) {
  std::vector<MigrationEntry> entries;
  ASSERT_TRUE(Read(Payload({{kKey, "Example:alice@example.com", "Example"}}), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].secret, kKey);
  EXPECT_EQ(base32_encode(reinterpret_cast<const uint8_t*>(entries[0].secret.data()),
                          entries[0].secret.size()),
            "JBSWY3DPEHPK3PXP");
  // The name is returned as stored, with the issuer prefix still in it.
  EXPECT_EQ(entries[0].name, "Example:alice@example.com");
  EXPECT_EQ(entries[0].issuer, "Example");
  EXPECT_TRUE(entries[0].IsSha1SixDigitTotp());
}

// An account of another kind is neither dropped nor a reason to refuse the payload. It keeps its
// place in the list, and only IsSha1SixDigitTotp() tells it apart.
TEST(MigrationPayload, ThreeAccountsOneOfThemHotp) {
  Account hotp{"counter-key", "bob", "Bank"};
  hotp.type = 1;
  std::vector<MigrationEntry> entries;
  ASSERT_TRUE(
      Read(Payload({{kKey, "alice", "Example"}, hotp, {"12345", "carol", "Mail"}}), entries));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].name, "bob");
  EXPECT_EQ(entries[1].type, 1);
  EXPECT_FALSE(entries[1].IsSha1SixDigitTotp());
  EXPECT_EQ(entries[2].secret, "12345");
  EXPECT_TRUE(entries[0].IsSha1SixDigitTotp());
  EXPECT_TRUE(entries[2].IsSha1SixDigitTotp());
}

TEST(MigrationPayload, WhichAccountsGiveOurCodes) {
  struct Row {
    const char* name;
    uint64_t algorithm, digits, type;
    bool ours;
  };
  // Zero counts as SHA-1 for the algorithm and as six for the digits, but a zero type is not taken
  // as TOTP. The value 1 << 40 has 32 zero low bits: cut to 32 bits it would become 0 and pass for
  // SHA-1, so the row fails if the reader narrows the number carelessly.
  const Row rows[] = {
      {"sha1_six_totp", 1, 1, 2, true},
      {"unspecified_means_sha1_six", 0, 0, 2, true},
      {"sha256", 2, 1, 2, false},
      {"sha512", 3, 1, 2, false},
      {"md5", 4, 1, 2, false},
      {"unknown_algorithm", 9, 1, 2, false},
      {"eight_digits", 1, 2, 2, false},
      {"hotp", 1, 1, 1, false},
      {"type_unspecified", 1, 1, 0, false},
      {"huge_enumeration", 1ull << 40, 1, 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Account a{kKey, "x", "y"};
    a.algorithm = row.algorithm;
    a.digits = row.digits;
    a.type = row.type;
    std::vector<MigrationEntry> entries;
    ASSERT_TRUE(Read(Payload({a}), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].IsSha1SixDigitTotp(), row.ours);
  }
}

// Fields this reader does not use, of every wire type, at both levels, are stepped over; a
// field given twice keeps its last value, as protocol buffers have it.
TEST(MigrationPayload, SkipsOtherFields) {
  // Covers the four wire types that can be skipped: varint, eight fixed bytes, four fixed bytes
  // and length-prefixed. Field number 1000 makes a key of 1000 * 8 = 8000, which needs a two-byte
  // varint.
  const std::string others = Number(7, 42) + Key(8, 1) + std::string(8, 'x') + Key(9, 5) +
                             std::string(4, 'y') + Bytes(10, "zz") + Number(1000, 1);
  // "old" has to come before the real entry, as the later field 1 is the one expected to win.
  const std::string entry =
      others + Bytes(1, "old") + Entry({kKey, "alice", "Example"}) + Number(7, 99) + others;
  std::vector<MigrationEntry> entries;
  ASSERT_TRUE(Read(others + Bytes(1, entry) + others + Bytes(6, "x"), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].secret, kKey);
  EXPECT_EQ(entries[0].name, "alice");
  EXPECT_TRUE(entries[0].IsSha1SixDigitTotp());
  // An empty payload is a valid message with no accounts, and reading it clears the entry left
  // from the call above.
  ASSERT_TRUE(Read("", entries));
  EXPECT_TRUE(entries.empty());
}

TEST(MigrationPayload, RefusesWhatIsNotSuchAMessage) {
  const std::string good = Payload({{kKey, "alice", "Example"}});
  const std::string entry = Entry({kKey, "alice", "Example"});
  std::string many;
  // The <= builds one account more than the limit.
  for (size_t i = 0; i <= kMigrationMaxEntries; ++i) many += Bytes(1, Entry({"k", "n", "i"}));
  struct Row {
    const char* name;
    std::string bytes;
  };
  // Rows that start with a good account check that it is discarded when a later part fails. Nine
  // varint bytes carry 63 bits, so the tenth may add only bit 63: 0x01 fits and 0x02 does not. The
  // huge length would wrap around if added to a read position. The last row's extra field would be
  // skipped in a shorter payload, so the total size alone causes the refusal.
  const std::vector<Row> rows = {
      {"cut_off", good.substr(0, good.size() / 2)},
      {"cut_off_varint", good + "\x80"},
      {"eleven_byte_varint", Key(2, 0) + std::string(10, '\xff') + "\x01"},
      {"tenth_byte_too_large", Key(2, 0) + std::string(9, '\xff') + "\x02"},
      {"length_past_the_end", Key(1, 2) + Varint(1000) + entry},
      {"huge_length", Key(1, 2) + Varint(~0ull) + entry},
      {"group_start", good + Key(7, 3)},
      {"group_end", good + Key(7, 4)},
      {"wire_type_6", good + Key(7, 6)},
      {"wire_type_7", Bytes(1, entry + Key(7, 7))},
      {"field_zero", Number(0, 1) + good},
      {"field_zero_in_account", Bytes(1, Number(0, 1) + entry)},
      {"cut_off_fixed64", good + Key(7, 1) + "1234567"},
      {"cut_off_fixed32", Bytes(1, entry + Key(7, 5) + "123")},
      {"account_cut_inside", Bytes(1, entry.substr(0, entry.size() - 1))},
      {"field_over_the_limit", Bytes(1, Bytes(2, std::string(kMigrationMaxField + 1, 'n')))},
      {"too_many_accounts", many},
      {"payload_over_the_limit", good + Bytes(9, std::string(kMigrationMaxPayload, 'p'))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts with an entry in place, so the check for an empty list proves that a refused read
    // clears the caller's vector.
    std::vector<MigrationEntry> entries = {{"left", "over", "", 0, 0, 0}};
    EXPECT_FALSE(Read(row.bytes, entries));
    EXPECT_TRUE(entries.empty());
  }
  // The limits themselves are still read.
  std::vector<MigrationEntry> entries;
  // An account with only a name, and no secret, is still accepted.
  EXPECT_TRUE(Read(Bytes(1, Bytes(2, std::string(kMigrationMaxField, 'n'))), entries));
  // All copies are identical, so rfind() lands on the last one and erase() removes it through to
  // the end, leaving exactly the maximum. The count below also shows that a read replaces the
  // entry from the previous one instead of adding to it.
  many.erase(many.rfind(Bytes(1, Entry({"k", "n", "i"}))));
  EXPECT_TRUE(Read(many, entries));
  EXPECT_EQ(entries.size(), kMigrationMaxEntries);
  WipeMigrationEntries(entries);
  EXPECT_TRUE(entries.empty());
}

TEST(Base32Encode, Rfc4648VectorsAndRoundTrip) {
  struct Row {
    const char* bytes;
    const char* text;
  };
  // RFC 4648 section 10, without the padding.
  const Row rows[] = {{"", ""},
                      {"f", "MY"},
                      {"fo", "MZXQ"},
                      {"foo", "MZXW6"},
                      {"foob", "MZXW6YQ"},
                      {"fooba", "MZXW6YTB"},
                      {"foobar", "MZXW6YTBOI"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    const std::string bytes = row.bytes;
    EXPECT_EQ(base32_encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              row.text);
  }
  // All 256 byte values are 2048 bits, so 410 symbols. Decoding rounds these up to 52 groups, or
  // 260 bytes, which fit the 261 available. That is why the result is compared with >= and only
  // the first 256 bytes are matched.
  std::vector<uint8_t> all(256);
  for (size_t i = 0; i < all.size(); ++i) all[i] = uint8_t(255 - i);
  const std::string text = base32_encode(all.data(), all.size());
  std::vector<uint8_t> back(all.size() + 5);
  const int32_t n =
      base32_decode(back.data(), int32_t(back.size()), text.data(), uint32_t(text.size()));
  ASSERT_GE(n, int32_t(all.size()));
  EXPECT_TRUE(std::equal(all.begin(), all.end(), back.begin()));
}

}  // namespace
