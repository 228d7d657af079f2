// Differential test against oathtool, an independent TOTP implementation.
#include "otp/totp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Runs oathtool on `secret` at `time`; "" when it rejects the secret.
std::string Oathtool(const std::string& secret, int64_t time) {
  // The secret goes in through stdin, which the lone "-" selects, and printf '%s' adds no line
  // break. Single quotes are enough because the test builds secrets from letters, digits and "=".
  const std::string command = "printf '%s' '" + secret + "' | oathtool --totp -b -N '@" +
                              std::to_string(time) + "' - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  char line[64] = {};
  std::string out;
  if (fgets(line, sizeof line, pipe)) out = line;
  const int status = pclose(pipe);
  // Output already read is dropped on a non-zero exit, so a refused secret yields "" rather than a
  // partial code.
  if (status != 0) return {};
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST(TotpAgainstOathtool, RandomSecretsAndTimes) {
  // Without the tool each call would return "" and be skipped, leaving only the count at the end
  // to fail.
  ASSERT_EQ(std::system("command -v oathtool >/dev/null"), 0) << "oathtool is not installed";

  const char* seedText = std::getenv("VENTRASK_TEST_SEED");
  const uint32_t seed =
      seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed) +
               " (rerun with VENTRASK_TEST_SEED=" + std::to_string(seed) + ")");
  std::mt19937_64 rng(seed);
  const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

  int compared = 0;
  for (int i = 0; i < 300; ++i) {
    const size_t length = 1 + rng() % 130;
    // Lengths that leave 1, 3 or 6 symbols in the last block are not valid RFC 4648 text and
    // oathtool rejects them; they are not a comparison.
    const size_t rest = length % 8;
    if (rest == 1 || rest == 3 || rest == 6) continue;
    std::string secret;
    for (size_t k = 0; k < length; ++k) {
      char c = alphabet[rng() % 32];
      if (c >= 'A' && c <= 'Z' && rng() % 2) c = static_cast<char>(c - 'A' + 'a');
      secret += c;
    }
    // Fills the last block to eight symbols: a rest of 2 adds six "=", 7 adds one, and 0 adds none
    // because of the outer % 8.
    if (rng() % 2) secret.append((8 - rest) % 8, '=');
    const int64_t time = static_cast<int64_t>(rng() % (uint64_t(1) << 36));

    const std::string expected = Oathtool(secret, time);
    if (expected.empty()) continue;
    std::string code;
    int64_t expiry = 0;
    ASSERT_EQ(totp_generate(secret, time, code, expiry), TotpStatus::Ok) << secret;
    ASSERT_EQ(code, expected) << "secret " << secret << " at " << time;
    ASSERT_EQ(expiry, (time / 30 + 1) * 30);
    ++compared;
  }
  // Of the lengths 1 to 130, 81 have a valid rest, so about 187 of 300 rounds should be compared,
  // well above 100.
  EXPECT_GT(compared, 100) << "oathtool rejected most secrets";
}

}  // namespace
