// `ventrask --print` against the real keyring: the secret opens as at a start, and a locked
// keyring is reported, not unlocked (the prompt would need a display and a user).
#include <gtest/gtest.h>

#include <string>

#include "app/PrintCode.h"
#include "otp/totp.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "settings/Settings.h"
#include "tests/settings/keyring_daemon.h"
#include "tests/settings/secret_checks.h"
#include "tests/support/TestFiles.h"

namespace {

struct Printed {
  int status;
  std::string out;
  std::string err;
};

// Runs PrintCode() with both streams captured. The braced initialiser evaluates left to right, so
// status is taken first and both captures have ended on return, which lets a test call this again.
Printed Print() {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = PrintCode();
  return {status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

// Adds the newline because the tests compare the whole of stdout, not just the digits.
std::string CodeAt(int64_t now) {
  std::string code;
  int64_t expiry = 0;
  EXPECT_EQ(totp_generate(kSecret, now, code, expiry), TotpStatus::Ok);
  return code + "\n";
}

class PrintCodeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Comes before the write below, which needs a running, unlocked keyring to store the secret.
    keyring_daemon::Restart(true);
    Settings s;
    s.Default();
    s.Totp.Password = kSecret;
    s.Totp.StorePasswordInFile = true;
    ASSERT_EQ(s.Write(SettingsFileName()), 0);
    stored = ReadFile(SettingsFileName()).value_or("");
    // rfind with position 0 matches only at the start, so this is a prefix test.
    ASSERT_EQ(StoredPassword(stored).rfind("ventrask-protected:2:ss:", 0), 0u) << stored;
  }

  TempFolder config;
  TempFolder data;
  // Declared after the folders whose paths they take, so destroyed before them.
  ScopedEnv configHome{"XDG_CONFIG_HOME", config.path()};
  ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
  ScopedFileLayoutForTesting layout{FileLayout::UserFolders};
  std::string stored;
};

TEST_F(PrintCodeTest, PrintsTheCodeOfTheSecretInTheKeyring) {
  const int64_t before = Now();
  const Printed printed = Print();
  EXPECT_EQ(printed.status, 0) << printed.err;
  // A step may end during the run: if before is second 29 of a 30-second step and the code is made
  // at second 30, only the later reading matches.
  EXPECT_TRUE(printed.out == CodeAt(before) || printed.out == CodeAt(Now())) << printed.out;
  EXPECT_EQ(printed.err, "");
  // Nothing is written back: the file is the one the program wrote.
  EXPECT_EQ(ReadFile(SettingsFileName()).value_or(""), stored);
}

TEST_F(PrintCodeTest, LockedKeyringIsReportedAndNotUnlocked) {
  // Locked only now, after SetUp has stored the secret.
  keyring_daemon::LockDefaultKeyring();
  const Printed printed = Print();
  EXPECT_EQ(printed.status, 1);
  EXPECT_EQ(printed.out, "");
  EXPECT_NE(printed.err.find("locked"), std::string::npos) << printed.err;
  EXPECT_EQ(printed.err.find(kSecret), std::string::npos);
  EXPECT_EQ(ReadFile(SettingsFileName()).value_or(""), stored);
}

}  // namespace
