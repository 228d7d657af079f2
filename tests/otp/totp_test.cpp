#include "otp/totp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The RFC 6238 SHA-1 key "12345678901234567890" in base32.
const std::string kRfcKey = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";

struct VectorRow {
  const char* name;
  int64_t time;
  const char* code;  // last six digits of the RFC's eight
  int64_t expiry;
};

// Test vectors from RFC 6238, Appendix B (SHA-1 rows).
const VectorRow kRfc6238[] = {
    {"rfc6238_t59", 59, "287082", 60},
    {"rfc6238_t1111111109", 1111111109, "081804", 1111111110},
    {"rfc6238_t1111111111", 1111111111, "050471", 1111111140},
    {"rfc6238_t1234567890", 1234567890, "005924", 1234567920},
    {"rfc6238_t2000000000", 2000000000, "279037", 2000000010},
    // Past 2038: the clock is 64-bit, so the RFC's last row works too.
    {"rfc6238_t20000000000", 20000000000, "353130", 20000000010},
};

TEST(TotpGenerate, Rfc6238Vectors) {
  for (const auto& row : kRfc6238) {
    SCOPED_TRACE(row.name);
    std::string code;
    int64_t expiry = 0;
    ASSERT_EQ(totp_generate(kRfcKey, row.time, code, expiry), TotpStatus::Ok);
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(expiry, row.expiry);
  }
}

TEST(TotpGenerate, StepBoundaries) {
  // The code is a function of the counter alone, so two readings in one step agree and a
  // reading on a multiple of 30 starts the next step.
  struct Row {
    const char* name;
    int64_t time;
    int64_t expiry;
    int64_t sameStepAs;
  } rows[] = {
      {"zero", 0, 30, 29},
      {"t59", 59, 60, 30},
      {"t60_new_step", 60, 90, 89},
      {"t89_same_step", 89, 90, 60},
      // -1 widened with its sign is 2^64 - 1: counter 614891469123651720, expiry wraps to 14.
      {"minus_one", -1, 14, -2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string code, other;
    int64_t expiry = 0, otherExpiry = 0;
    ASSERT_EQ(totp_generate(kRfcKey, row.time, code, expiry), TotpStatus::Ok);
    ASSERT_EQ(totp_generate(kRfcKey, row.sameStepAs, other, otherExpiry), TotpStatus::Ok);
    EXPECT_EQ(expiry, row.expiry);
    EXPECT_EQ(code, other);
    EXPECT_EQ(expiry, otherExpiry);
  }
  std::string a, b;
  int64_t ea = 0, eb = 0;
  totp_generate(kRfcKey, 59, a, ea);
  totp_generate(kRfcKey, 60, b, eb);
  EXPECT_NE(a, b) << "60 must start a new step";
}

TEST(TotpGenerate, LastStepOfSigned32BitClock) {
  // 2147483640..2147483647 is the step that a 32-bit reading ends in; with 64-bit time its
  // expiry is simply the next multiple of 30 instead of wrapping negative.
  std::string first;
  int64_t firstExpiry = 0;
  ASSERT_EQ(totp_generate(kRfcKey, 2147483640, first, firstExpiry), TotpStatus::Ok);
  for (int64_t t = 2147483640; t <= 2147483647; ++t) {
    SCOPED_TRACE(t);
    std::string code;
    int64_t expiry = 0;
    ASSERT_EQ(totp_generate(kRfcKey, t, code, expiry), TotpStatus::Ok);
    EXPECT_EQ(expiry, 2147483670);
    EXPECT_EQ(code, first);
  }
}

TEST(TotpGenerate, FailuresLeaveOutputsAlone) {
  struct Row {
    const char* name;
    std::string password;
    TotpStatus status;
  } rows[] = {
      {"empty", "", TotpStatus::NoPassword},
      {"spaces", "   ", TotpStatus::NotBase32},
      {"leading_space", " " + kRfcKey, TotpStatus::NotBase32},
      {"trailing_space", kRfcKey + " ", TotpStatus::NotBase32},
      {"trailing_line_break", kRfcKey + "\n", TotpStatus::NotBase32},
      {"leading_line_break", "\n" + kRfcKey, TotpStatus::NotBase32},
      {"digit_one", "GEZDGNB1", TotpStatus::NotBase32},
      // Texts that decode but carry no key byte: there is nothing to make a code from.
      {"one_symbol", "A", TotpStatus::NotBase32},
      {"one_symbol_padded", "A=======", TotpStatus::NotBase32},
      {"padding_only", "=", TotpStatus::NotBase32},
      {"padding_group", "========", TotpStatus::NotBase32},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string code = "untouched";
    int64_t expiry = 12345;
    EXPECT_EQ(totp_generate(row.password, 59, code, expiry), row.status);
    EXPECT_EQ(code, "untouched");
    EXPECT_EQ(expiry, 12345);
  }
}

TEST(TotpGenerate, ShortestSecretsWithAKeyByte) {
  // Two symbols carry one byte, padded or not (RFC 4648: "ME======" is "a"); references computed
  // with Python's hmac over those bytes at T = 59.
  struct Row {
    const char* name;
    const char* password;
    const char* code;
  } rows[] = {
      {"one_byte", "ME", "892299"},
      {"one_byte_padded", "ME======", "892299"},
      {"two_bytes", "MFRA", "505350"},
      {"three_bytes_padded", "MFRGG===", "151739"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string code;
    int64_t expiry = 0;
    ASSERT_EQ(totp_generate(row.password, 59, code, expiry), TotpStatus::Ok);
    EXPECT_EQ(code, row.code);
  }
}

TEST(TotpGenerate, CaseDoesNotMatter) {
  std::string lower = kRfcKey;
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string a, b;
  int64_t ea = 0, eb = 0;
  ASSERT_EQ(totp_generate(kRfcKey, 1234567890, a, ea), TotpStatus::Ok);
  ASSERT_EQ(totp_generate(lower, 1234567890, b, eb), TotpStatus::Ok);
  EXPECT_EQ(a, b);
}

TEST(TotpGenerate, KeyLengthAroundTheHmacBlock) {
  // 96 symbols are exactly 60 bytes, used by HMAC as they are. 98 symbols carry 61 bytes, which
  // the decoder's whole groups pad to 65: above the 64-byte block HMAC hashes the key, so the
  // code must come from the 61 exact bytes ("520824" would be the padded key's). References
  // computed with Python's hmac over the RFC 4648 bytes.
  std::string s96;
  for (int i = 0; i < 96; ++i) s96 += "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"[i % 32];
  const std::string s98 = s96 + "77";
  struct Row {
    const char* name;
    std::string password;
    const char* code;
  } rows[] = {
      {"60_bytes", s96, "956422"},
      {"61_bytes_unpadded", s98, "674056"},
      {"61_bytes_rfc_padded", s98 + "======", "674056"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string code;
    int64_t expiry = 0;
    ASSERT_EQ(totp_generate(row.password, 59, code, expiry), TotpStatus::Ok);
    EXPECT_EQ(code, row.code);
  }
}

}  // namespace
