// A keyring that is locked (and cannot be unlocked here: no display for the prompt) keeps the
// stored secret: it is neither lost nor replaced by a new key. Each case locks the keyring, so
// each starts with a daemon of its own, unlocked as at a log-in.
#include <gtest/gtest.h>

#include <string>

#include "platform/protect/Protect.h"
#include "settings/Settings.h"
#include "tests/settings/keyring_daemon.h"
#include "tests/settings/secret_checks.h"
#include "tests/support/TestFiles.h"

namespace {

class LockedKeyring : public testing::Test {
 protected:
  void SetUp() override { keyring_daemon::Restart(true); }

  TempFolder data;
  TempFolder files;
  ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
};

TEST_F(LockedKeyring, StoredSecretIsKeptAndItsKeyNeverReplaced) {
  const std::string path = files / "ventrask.json";

  Settings s;
  s.Default();
  s.Totp.Password = kSecret;
  s.Totp.StorePasswordInFile = true;
  ASSERT_EQ(s.Write(path), 0);
  const std::string stored = StoredPassword(ReadFile(path).value_or(""));
  ASSERT_EQ(stored.rfind("ventrask-protected:2:ss:", 0), 0u) << stored;

  keyring_daemon::LockDefaultKeyring();

  const UnprotectResult result = Unprotect(stored);
  EXPECT_EQ(result.status, UnprotectStatus::Unavailable);
  EXPECT_NE(result.reason.find("locked"), std::string::npos) << result.reason;

  Settings later;
  EXPECT_EQ(later.Read(path), 0);
  EXPECT_EQ(later.Totp.Password, "");
  ASSERT_EQ(later.Write(path), 0);
  EXPECT_EQ(StoredPassword(ReadFile(path).value_or("")), stored);

  // A new secret goes to the key file rather than to a new key in the locked keyring.
  later.Totp.Password = "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP";
  ASSERT_EQ(later.Write(path), 0);
  EXPECT_EQ(StoredPassword(ReadFile(path).value_or("")).rfind("ventrask-protected:1:kf:", 0), 0u);
  Settings back;
  ASSERT_EQ(back.Read(path), 0);
  EXPECT_EQ(back.Totp.Password, "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
}

// After a restart of the daemon the login keyring is locked, and every item in it with it. A new
// secret then goes to the key file; the key in the keyring is neither replaced nor joined by a
// second key under the same attributes, so the file written before the restart still opens.
TEST_F(LockedKeyring, KeyOfAFileWrittenBeforeADaemonRestartSurvivesANewSecret) {
  const std::string before = files / "before.json";
  const std::string after = files / "after.json";

  Settings first = WithSecret(kSecret);
  ASSERT_EQ(first.Write(before), 0);
  const std::string stored = StoredPassword(ReadFile(before).value_or(""));
  ASSERT_EQ(stored.rfind("ventrask-protected:2:ss:", 0), 0u) << stored;

  keyring_daemon::Restart(false);
  const UnprotectResult locked = Unprotect(stored);
  EXPECT_EQ(locked.status, UnprotectStatus::Unavailable);
  EXPECT_TRUE(locked.locked) << locked.reason;

  Settings second = WithSecret("JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
  ASSERT_EQ(second.Write(after), 0);
  const std::string newer = StoredPassword(ReadFile(after).value_or(""));
  EXPECT_EQ(newer.rfind("ventrask-protected:1:kf:", 0), 0u) << newer;

  keyring_daemon::Restart(true);
  for (const auto& [value, secret] :
       {std::pair{stored, kSecret},
        std::pair{newer, std::string("JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP")}}) {
    SCOPED_TRACE(value);
    const UnprotectResult opened = Unprotect(value);
    EXPECT_EQ(opened.status, UnprotectStatus::Unprotected) << opened.reason;
    EXPECT_EQ(opened.secret, secret);
  }
}

}  // namespace
