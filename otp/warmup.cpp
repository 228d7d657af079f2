#include "otp/warmup.h"

#include <cstdint>
#include <system_error>

// As in totp.cpp: libre's header stays inside this file.
extern "C" {
#include <re_hmac.h>
}

HmacWarmUp::HmacWarmUp() {
  try {
    thread_ = std::thread([] {
      const uint8_t zeros[20] = {};
      uint8_t digest[20];
      hmac_sha1(zeros, sizeof zeros, zeros, 8, digest, sizeof digest);
    });
  } catch (const std::system_error&) {
    // No thread to spare: the first code sets the library up itself.
  }
}

HmacWarmUp::~HmacWarmUp() {
  if (thread_.joinable()) thread_.join();
}
