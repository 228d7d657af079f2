// Decoding on several threads from the very first call (also built with ThreadSanitizer): the
// decoder shares no state that a first use would set up.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "otp/base32.h"

namespace {

constexpr char kText[] = "mzxw6ytb";  // RFC 4648 "fooba", in lower case

TEST(Base32Threads, FirstCallsOnManyThreadsAgree) {
  constexpr int kThreads = 8;
  std::vector<int> results(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&results, t] {
      uint8_t out[5] = {};
      const int32_t n = base32_decode(out, sizeof out, kText, sizeof kText - 1);
      results[t] = n == 5 && std::memcmp(out, "fooba", 5) == 0 ? 1 : -1;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[t], 1) << "thread " << t;
}

}  // namespace
