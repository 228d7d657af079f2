// Checks shared by the tests of the protected secret.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "otp/base32.h"
#include "settings/Settings.h"

// A 20-byte RFC 6238 style secret, long enough that its encodings are unmistakable.
inline const std::string kSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
// Another secret of the same length, for a secret the user changes.
inline const std::string kOtherSecret = "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP";

// A record with defaults that keeps `secret` in its file.
inline Settings WithSecret(const std::string& secret) {
  Settings s;
  s.Default();
  s.Totp.Password = secret;
  s.Totp.StorePasswordInFile = true;
  return s;
}

// The "Password" member of a written settings file, or "" when there is none.
inline std::string StoredPassword(const std::string& text) {
  const std::string key = "\"Password\" : \"";
  const size_t start = text.find(key);
  if (start == std::string::npos) return "";
  const size_t from = start + key.size();
  return text.substr(from, text.find('"', from) - from);
}

// Every way the secret could leak into a file in a readable form: as it is, in hex or base64,
// and the raw key bytes it stands for in hex or base64.
inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  return text;
}

inline std::string Base64(const std::string& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                       (unsigned char)bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) text += digits[(v >> s) & 63];
  }
  // The unpadded head is enough to find a leak; a padded tail depends on the neighbours.
  return text;
}

// The file holds the secret in none of the forms a careless writer would leave it in.
inline void ExpectNoTraceOf(const std::string& secret, const std::string& text) {
  uint8_t raw[64];
  const int32_t n =
      base32_decode(raw, sizeof raw, secret.data(), static_cast<uint32_t>(secret.size()));
  ASSERT_GT(n, 0);
  const std::string bytes(reinterpret_cast<const char*>(raw), static_cast<size_t>(n));
  for (const std::string& form :
       {secret, Hex(secret), Base64(secret), Hex(bytes), Base64(bytes), bytes}) {
    EXPECT_EQ(text.find(form), std::string::npos) << "found " << form << " in\n" << text;
  }
}
