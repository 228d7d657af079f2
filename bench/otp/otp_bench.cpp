// One TOTP code from ventrask's engine, the HMAC-SHA1 call inside it alone, and liboath's code
// for the same secret and time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "otp/totp.h"

// libre's header stays in this file: it has no extern "C" and needs <cstdint> first.
extern "C" {
#include <re_hmac.h>
}
#include <liboath/oath.h>

namespace {

// RFC 6238's SHA-1 key and one of its times.
const char kKey[] = "12345678901234567890";
const std::string kBase32 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
constexpr int64_t kTime = 1111111109;

// The counter message that totp_generate hashes for kTime.
void Message(uint8_t (&message)[8]) {
  const uint64_t counter = static_cast<uint64_t>(kTime) / 30;
  for (int i = 0; i < 8; ++i) message[i] = static_cast<uint8_t>(counter >> (8 * (7 - i)));
}

void BM_totp_generate(benchmark::State& state) {
  std::string code;
  int64_t expiry = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(totp_generate(kBase32, kTime, code, expiry));
    benchmark::DoNotOptimize(code.data());
  }
}
BENCHMARK(BM_totp_generate);

void BM_hmac_sha1(benchmark::State& state) {
  uint8_t message[8];
  Message(message);
  uint8_t digest[20];
  for (auto _ : state) {
    hmac_sha1(reinterpret_cast<const uint8_t*>(kKey), std::strlen(kKey), message, sizeof message,
              digest, sizeof digest);
    benchmark::DoNotOptimize(digest);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_hmac_sha1);

void BM_oath_totp_generate(benchmark::State& state) {
  char otp[7];
  for (auto _ : state) {
    benchmark::DoNotOptimize(oath_totp_generate(kKey, std::strlen(kKey), static_cast<time_t>(kTime),
                                                OATH_TOTP_DEFAULT_TIME_STEP_SIZE,
                                                OATH_TOTP_DEFAULT_START_TIME, 6, otp));
    benchmark::DoNotOptimize(otp);
  }
}
BENCHMARK(BM_oath_totp_generate);

// liboath from the same base32 text that totp_generate starts from.
void BM_oath_base32_and_totp(benchmark::State& state) {
  char otp[7];
  for (auto _ : state) {
    char* key = nullptr;
    size_t length = 0;
    oath_base32_decode(kBase32.data(), kBase32.size(), &key, &length);
    benchmark::DoNotOptimize(oath_totp_generate(key, length, static_cast<time_t>(kTime),
                                                OATH_TOTP_DEFAULT_TIME_STEP_SIZE,
                                                OATH_TOTP_DEFAULT_START_TIME, 6, otp));
    free(key);
    benchmark::DoNotOptimize(otp);
  }
}
BENCHMARK(BM_oath_base32_and_totp);

// The three must compute the same thing, or the comparison means nothing.
bool SameCodes() {
  std::string code;
  int64_t expiry = 0;
  if (totp_generate(kBase32, kTime, code, expiry) != TotpStatus::Ok) return false;
  char otp[7] = {};
  if (oath_totp_generate(kKey, std::strlen(kKey), static_cast<time_t>(kTime), 30, 0, 6, otp) !=
      OATH_OK) {
    return false;
  }
  uint8_t message[8];
  Message(message);
  uint8_t d[20];
  hmac_sha1(reinterpret_cast<const uint8_t*>(kKey), std::strlen(kKey), message, sizeof message, d,
            sizeof d);
  const unsigned o = d[19] & 0x0F;
  const uint32_t value =
      (uint32_t{d[o]} & 0x7F) << 24 | uint32_t{d[o + 1]} << 16 | uint32_t{d[o + 2]} << 8 | d[o + 3];
  char bare[7];
  std::snprintf(bare, sizeof bare, "%06u", static_cast<unsigned>(value % 1000000u));
  return code == otp && code == bare;
}

}  // namespace

int main(int argc, char** argv) {
  if (oath_init() != OATH_OK || !SameCodes()) {
    std::fprintf(stderr, "otp_bench: the implementations disagree; nothing measured\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  oath_done();
  return 0;
}
