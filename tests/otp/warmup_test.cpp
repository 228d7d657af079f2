// A program of its own: the crypto library must not be set up yet when a warm-up starts, so that
// codes are made while its set-up is under way.
#include "otp/warmup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "otp/totp.h"

namespace {

// RFC 6238, Appendix B (SHA-1), key "12345678901234567890" in base32.
const std::string kRfcKey = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
const struct {
  int64_t time;
  const char* code;
} kRfc6238[] = {
    {59, "287082"},
    {1111111109, "081804"},
    {1234567890, "005924"},
    {20000000000, "353130"},
};

std::vector<std::string> Codes() {
  std::vector<std::string> codes;
  for (const auto& row : kRfc6238) {
    std::string code;
    int64_t expiry = 0;
    codes.push_back(totp_generate(kRfcKey, row.time, code, expiry) == TotpStatus::Ok ? code
                                                                                     : "failed");
  }
  return codes;
}

// The first codes of the process, on the main thread and on two others, race the warm-up's
// set-up of the library and are still the RFC's; a warm-up ended at once only waits for its
// thread.
TEST(HmacWarmUp, CodesMadeDuringTheSetUpAreRight) {
  std::vector<std::string> expected;
  for (const auto& row : kRfc6238) expected.emplace_back(row.code);
  {
    HmacWarmUp warmUp;
    std::vector<std::string> other[2];
    std::thread first([&] { other[0] = Codes(); });
    std::thread second([&] { other[1] = Codes(); });
    EXPECT_EQ(Codes(), expected);
    first.join();
    second.join();
    EXPECT_EQ(other[0], expected);
    EXPECT_EQ(other[1], expected);
  }
  { HmacWarmUp endedAtOnce; }
  EXPECT_EQ(Codes(), expected);
}

}  // namespace
