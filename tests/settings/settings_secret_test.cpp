// The secret in the settings file, protected with the key file: the store used where no Secret
// Service can be reached. Also checks that no session bus is ever started to look for one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "log/Log.h"
#include "platform/base/Screen.h"
#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"
#include "platform/protect/ProtectStore.h"
#include "settings/Settings.h"
#include "tests/settings/secret_checks.h"
#include "tests/support/TestFiles.h"

namespace {

// The primary screen the reads keep the main window on.
constexpr ScreenSize kScreen{1280, 1024};

// No session bus address, but a display: the situation in which GLib would start a bus (and a
// keyring prompt behind it) by itself. A dbus-launch of our own on PATH tells if anything tried.
class KeyFileStore : public testing::Test {
 protected:
  void SetUp() override {
    const std::string launcher = tools / "dbus-launch";
    std::ofstream(launcher) << "#!/bin/sh\ntouch '" << marker << "'\nexit 1\n";
    chmod(launcher.c_str(), 0755);
  }
  void TearDown() override {
    EXPECT_FALSE(Exists(marker)) << "something tried to start a session bus";
  }

  std::string KeyPath() const { return data.path() + "/ventrask/key"; }

  TempFolder data;
  TempFolder tools;
  TempFolder files;
  const std::string marker = tools / "dbus-launch-ran";
  const std::string path = files / "ventrask.json";
  ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
  ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", files.path()};  // holds no "bus" socket
  ScopedEnv display{"DISPLAY", ":93"};
  ScopedEnv search{"PATH", tools.path() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "")};
};

TEST_F(KeyFileStore, RoundTripLeavesNoTraceOfTheSecret) {
  Settings s = WithSecret(kSecret);
  ASSERT_EQ(s.Write(path), 0);
  const std::string text = ReadFile(path).value_or("");
  EXPECT_EQ(StoredPassword(text).rfind("ventrask-protected:1:kf:", 0), 0u) << text;
  ExpectNoTraceOf(kSecret, text);

  // The key: 32 bytes that only the user may read, in a folder only the user may enter.
  EXPECT_EQ(ModeOf(KeyPath()), 0600u);
  EXPECT_EQ(ModeOf(data.path() + "/ventrask"), 0700u);
  EXPECT_EQ(std::filesystem::file_size(KeyPath()), 32u);

  Settings back;
  ASSERT_EQ(back.Read(path, kScreen), 0);
  EXPECT_EQ(back.Totp.Password, kSecret);
  EXPECT_TRUE(back.Totp.StorePasswordInFile);

  // The secret as read goes back as it was read; a changed one is sealed anew, under the same
  // key, so the earlier value still opens.
  ASSERT_EQ(back.Write(path), 0);
  EXPECT_EQ(StoredPassword(ReadFile(path).value_or("")), StoredPassword(text));
  back.Totp.Password = kOtherSecret;
  ASSERT_EQ(back.Write(path), 0);
  const std::string again = ReadFile(path).value_or("");
  EXPECT_NE(StoredPassword(again), StoredPassword(text));
  ExpectNoTraceOf(kOtherSecret, again);
  Settings third;
  ASSERT_EQ(third.Read(path, kScreen), 0);
  EXPECT_EQ(third.Totp.Password, kOtherSecret);
  EXPECT_EQ(Unprotect(StoredPassword(text)).secret, kSecret);
}

TEST_F(KeyFileStore, PlainSecretInTheFileIsProtectedAtTheNextWrite) {
  WriteFile(path, "{\"Totp\": {\"Password\": \"" + kSecret + "\", \"StorePasswordInFile\": true}}");
  Settings s;
  ASSERT_EQ(s.Read(path, kScreen), 0);
  EXPECT_EQ(s.Totp.Password, kSecret);
  ASSERT_EQ(s.Write(path), 0);
  const std::string text = ReadFile(path).value_or("");
  ExpectNoTraceOf(kSecret, text);
  EXPECT_TRUE(IsProtected(StoredPassword(text)));
}

TEST_F(KeyFileStore, ValueWhoseKeyIsGoneIsKeptUntilANewSecretIsSet) {
  Settings s = WithSecret(kSecret);
  ASSERT_EQ(s.Write(path), 0);
  const std::string stored = StoredPassword(ReadFile(path).value_or(""));
  ASSERT_EQ(std::remove(KeyPath().c_str()), 0);

  Settings later;
  EXPECT_EQ(later.Read(path, kScreen), 0);
  EXPECT_EQ(later.Totp.Password, "");
  EXPECT_TRUE(later.Totp.StorePasswordInFile);
  EXPECT_FALSE(Exists(KeyPath())) << "reading must not make a new key";

  // Closing writes the value back as it was, also through the dialog's copy of the record.
  Settings dialogCopy = later;
  later = dialogCopy;
  ASSERT_EQ(later.Write(path), 0);
  EXPECT_EQ(StoredPassword(ReadFile(path).value_or("")), stored);
  ASSERT_EQ(later.Write(path), 0);
  EXPECT_EQ(StoredPassword(ReadFile(path).value_or("")), stored);

  // A secret the user sets replaces it.
  const std::string fresh = "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP";
  later.Totp.Password = fresh;
  ASSERT_EQ(later.Write(path), 0);
  const std::string text = ReadFile(path).value_or("");
  EXPECT_NE(StoredPassword(text), stored);
  ExpectNoTraceOf(fresh, text);
  Settings back;
  ASSERT_EQ(back.Read(path, kScreen), 0);
  EXPECT_EQ(back.Totp.Password, fresh);
}

// A secret that was opened at the start must not be dropped from the file because no key store
// can be used when the window closes (key file refused, keyring gone with the session); but once
// the user has set another secret, the old value must never come back in its place.
TEST_F(KeyFileStore, OpenedSecretIsKeptWhenNoStoreAnswersAtClose) {
  struct Row {
    const char* name;
    std::optional<std::string> change;  // what the user sets as the secret before closing
    int status;
    bool keepsStored;
  };
  const Row rows[] = {
      {"secret unchanged", std::nullopt, 0, true},
      {"the same secret set again", kSecret, 0, true},
      {"a new secret that cannot be protected", "JBSWY3DPEHPK3PXP", 1, false},
      {"secret cleared by the user", "", 0, false},
  };
  const std::string folder = data.path() + "/ventrask";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(folder);
    Settings s = WithSecret(kSecret);
    ASSERT_EQ(s.Write(path), 0);
    const std::string stored = StoredPassword(ReadFile(path).value_or(""));

    Settings later;
    ASSERT_EQ(later.Read(path, kScreen), 0);
    ASSERT_EQ(later.Totp.Password, kSecret);
    Settings dialogCopy = later;  // the settings dialog's round trip
    if (row.change) dialogCopy.Totp.Password = *row.change;
    later = dialogCopy;

    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);  // the key file is refused from now on
    EXPECT_EQ(later.Write(path), row.status);
    const std::string text = ReadFile(path).value_or("");
    EXPECT_EQ(StoredPassword(text), row.keepsStored ? stored : "") << text;
    ExpectNoTraceOf(kSecret, text);
    EXPECT_EQ(text.find("JBSWY3DPEHPK3PXP"), std::string::npos) << text;

    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    Settings back;
    ASSERT_EQ(back.Read(path, kScreen), 0);
    EXPECT_EQ(back.Totp.Password, row.keepsStored ? kSecret : "");
  }
}

// Passes every request on to a real store and counts it, a refused one included.
class CountingStore final : public KeyStore {
 public:
  explicit CountingStore(KeyStore& real) : real_(real) {}
  KeyStoreKind Kind() const override { return real_.Kind(); }
  std::string Refused() override {
    ++requests;
    return real_.Refused();
  }
  protect_store::KeyAnswer LoadKey(const std::string& id, protect_store::Key& key) override {
    ++requests;
    return real_.LoadKey(id, key);
  }
  protect_store::KeyAnswer SealingKey(protect_store::Key& key, std::string& id) override {
    ++requests;
    return real_.SealingKey(key, id);
  }
  PendingUnlock Unlock(const std::string& id, KeyringUnlockDone done,
                       std::string& reason) override {
    ++requests;
    return real_.Unlock(id, std::move(done), reason);
  }

  int requests = 0;

 private:
  KeyStore& real_;
};

// A close with the secret that was opened at the start asks no key store: with a slow or locked
// keyring every close would otherwise wait for it.
TEST_F(KeyFileStore, ClosingWithTheOpenedSecretAsksNoKeyStore) {
  Settings s = WithSecret(kSecret);
  ASSERT_EQ(s.Write(path), 0);
  const std::string stored = StoredPassword(ReadFile(path).value_or(""));

  Settings later;
  ASSERT_EQ(later.Read(path, kScreen), 0);
  Settings dialogCopy = later;  // the settings dialog's round trip, other settings changed
  dialogCopy.frmMain.AlwaysOnTop = true;
  later = dialogCopy;
  CountingStore secretService(SecretServiceStore());
  CountingStore keyFile(::KeyFileStore());
  const ScopedKeyStoresForTesting counted({&secretService, &keyFile});
  ASSERT_EQ(later.Write(path), 0);
  ASSERT_EQ(later.Write(path), 0);
  EXPECT_EQ(secretService.requests + keyFile.requests, 0);
  EXPECT_EQ(StoredPassword(ReadFile(path).value_or("")), stored);

  // The count is real: a changed secret has to be sealed.
  later.Totp.Password = kOtherSecret;
  ASSERT_EQ(later.Write(path), 0);
  EXPECT_GT(secretService.requests + keyFile.requests, 0);
}

struct RefusedKeyCase {
  const char* name;
  bool needsRoot;
  std::function<void(const std::string& key, const std::string& folder)> spoil;
  const char* reason;  // part of the reason Unprotect gives
};

TEST_F(KeyFileStore, KeyFileOthersCouldReachIsRefused) {
  const RefusedKeyCase cases[] = {
      {"readable by the group", false,
       [](const std::string& key, const std::string&) { chmod(key.c_str(), 0640); },
       "the key file is open to other users (mode 640)"},
      {"readable by everyone", false,
       [](const std::string& key, const std::string&) { chmod(key.c_str(), 0644); },
       "the key file is open to other users (mode 644)"},
      {"writable by others", false,
       [](const std::string& key, const std::string&) { chmod(key.c_str(), 0602); },
       "the key file is open to other users (mode 602)"},
      {"folder writable by others", false,
       [](const std::string&, const std::string& folder) { chmod(folder.c_str(), 0777); },
       "/ventrask (mode 0777)"},
      {"owned by another user", true,
       [](const std::string& key, const std::string&) {
         ASSERT_EQ(chown(key.c_str(), 4242, 4242), 0);
       },
       "the key file is not owned by the user"},
      {"folder owned by another user", true,
       [](const std::string&, const std::string& folder) {
         ASSERT_EQ(chown(folder.c_str(), 4242, 4242), 0);
       },
       "/ventrask belongs to another user (uid 4242)"},
      {"a link to a key elsewhere", false,
       [](const std::string& key, const std::string& folder) {
         const std::string elsewhere = folder + "/../elsewhere";
         std::rename(key.c_str(), elsewhere.c_str());
         ASSERT_EQ(symlink(elsewhere.c_str(), key.c_str()), 0);
       },
       "the key file is not a regular file"},
      {"not 32 bytes long", false,
       [](const std::string& key, const std::string&) { ASSERT_EQ(truncate(key.c_str(), 16), 0); },
       "the key file does not hold a key"},
  };
  for (const RefusedKeyCase& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && geteuid() != 0) {
      std::cout << "skipped (needs root): " << row.name << "\n";
      continue;
    }
    std::filesystem::remove_all(data.path() + "/ventrask");
    std::filesystem::remove(data.path() + "/elsewhere");
    Settings s = WithSecret(kSecret);
    ASSERT_EQ(s.Write(path), 0);
    const std::string stored = StoredPassword(ReadFile(path).value_or(""));
    row.spoil(KeyPath(), data.path() + "/ventrask");

    const UnprotectResult result = Unprotect(stored);
    EXPECT_EQ(result.status, UnprotectStatus::Unavailable);
    EXPECT_EQ(result.secret, "");
    EXPECT_NE(result.reason.find(row.reason), std::string::npos) << result.reason;

    // No key can be had now, and the secret is never written in plain instead.
    std::string note;
    EXPECT_EQ(Protect(kSecret, &note), "");
    EXPECT_FALSE(note.empty());
    Settings later;
    EXPECT_EQ(later.Read(path, kScreen), 0);
    EXPECT_EQ(later.Totp.Password, "");
    later.Totp.Password = "JBSWY3DPEHPK3PXP";
    EXPECT_EQ(later.Write(path), 1);
    const std::string text = ReadFile(path).value_or("");
    EXPECT_EQ(text.find("\"Password\""), std::string::npos)
        << "the old value must not stand in for the secret the user set\n"
        << text;
    EXPECT_EQ(text.find("JBSWY3DPEHPK3PXP"), std::string::npos);
  }
}

TEST_F(KeyFileStore, DamagedOrForeignValuesAreNotOpened) {
  const std::string stored = Protect(kSecret);
  ASSERT_EQ(stored.rfind("ventrask-protected:1:kf:", 0), 0u);
  ASSERT_EQ(Unprotect(stored).secret, kSecret);

  std::string flipped = stored;
  flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
  constexpr const char* kDamaged = "the protected value is damaged";
  constexpr const char* kOtherKey = "sealed with another key";
  constexpr const char* kUnknownStore = "a key store this version does not know";
  const struct {
    const char* name;
    std::string value;
    const char* reason;  // part of the reason Unprotect gives
  } cases[] = {
      {"one sealed byte changed", flipped, kOtherKey},
      {"cut short", stored.substr(0, stored.size() - 8), kOtherKey},
      {"nothing sealed", "ventrask-protected:1:kf:", kDamaged},
      {"shorter than a nonce", "ventrask-protected:1:kf:AAAA", kDamaged},
      {"unknown store", "ventrask-protected:1:xx:" + stored.substr(24), kUnknownStore},
      {"key file in format 2", "ventrask-protected:2:kf:" + stored.substr(24), kUnknownStore},
      {"empty key id", "ventrask-protected:2:ss::" + stored.substr(24), kDamaged},
      {"no key id", "ventrask-protected:2:ss:" + stored.substr(24), kDamaged},
      {"tag alone", "ventrask-protected:", "a format this version does not know"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const UnprotectResult result = Unprotect(row.value);
    EXPECT_EQ(result.status, UnprotectStatus::Unavailable);
    EXPECT_EQ(result.secret, "");
    EXPECT_NE(result.reason.find(row.reason), std::string::npos) << result.reason;
  }

  // Another user's key (or one made anew) cannot open it either.
  std::ofstream(KeyPath(), std::ios::binary | std::ios::trunc) << std::string(32, 'k');
  const UnprotectResult foreign = Unprotect(stored);
  EXPECT_EQ(foreign.status, UnprotectStatus::Unavailable);
  EXPECT_NE(foreign.reason.find("another key"), std::string::npos) << foreign.reason;

  const UnprotectResult plain = Unprotect(kSecret);
  EXPECT_EQ(plain.status, UnprotectStatus::Plain);
  EXPECT_EQ(plain.secret, kSecret);
}

// A read that ends early sets no errno, so the reason must not be whatever errno held before.
TEST(KeyRead, EndOfDataIsReportedAsSuch) {
  struct Row {
    const char* name;
    size_t available;
    bool complete;
  };
  const Row rows[] = {
      {"nothing", 0, false}, {"part of a key", 10, false}, {"a whole key", 32, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string bytes(row.available, 'k');
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(ends[1]);
    unsigned char key[32];
    std::string problem;
    errno = EACCES;
    EXPECT_EQ(protect_store::ReadExactly(ends[0], key, sizeof key, problem), row.complete);
    close(ends[0]);
    if (!row.complete) {
      EXPECT_EQ(problem.find(std::strerror(EACCES)), std::string::npos) << problem;
      EXPECT_NE(problem.find(std::to_string(row.available) + " of 32 bytes"), std::string::npos)
          << problem;
    }
  }
}

// With a session bus but no usable Secret Service on it (gnome-keyring can be activated but
// has no keyring and cannot ask for one without a display), the key file is used.
TEST(SecretServiceUnusable, FallsBackToTheKeyFile) {
  TempFolder data;
  ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) GTEST_SKIP() << "no session bus";
  std::string note;
  const std::string stored = Protect(kSecret, &note);
  ASSERT_FALSE(stored.empty()) << note;
  EXPECT_EQ(stored.rfind("ventrask-protected:1:kf:", 0), 0u) << note;
  EXPECT_NE(note.find("Secret Service"), std::string::npos) << note;
  const UnprotectResult back = Unprotect(stored);
  EXPECT_EQ(back.status, UnprotectStatus::Unprotected) << back.reason;
  EXPECT_EQ(back.secret, kSecret);
}

}  // namespace

namespace {

// The log tells which store holds the key, when a stored value cannot be opened and when a copy
// of the old file is kept, and never shows the secret in any form.
TEST_F(KeyFileStore, LogNamesTheStoreAndNeverTheSecret) {
  const std::string logPath = files / "ventrask.log";
  ASSERT_EQ(CSingleton<CLog>::Instance()->SetFile(logPath), 0);

  WriteFile(path, "{\"frmMain\": {\"AppWidth\": \"wide\"}}");
  Settings s;
  ASSERT_EQ(s.Read(path, kScreen), 1);
  s.Totp.Password = kSecret;
  s.Totp.StorePasswordInFile = true;
  ASSERT_EQ(s.Write(path), 0);
  Settings back;
  ASSERT_EQ(back.Read(path, kScreen), 0);
  ASSERT_EQ(std::remove(KeyPath().c_str()), 0);
  Settings keyGone;
  ASSERT_EQ(keyGone.Read(path, kScreen), 0);
  // A new secret that no store can seal: the log says why it is missing from the file.
  const std::string folder = data.path() + "/ventrask";
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  keyGone.Totp.Password = kOtherSecret;
  EXPECT_EQ(keyGone.Write(path), 1);
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);

  CSingleton<CLog>::Instance()->SetFile("");
  const std::string log = ReadFile(logPath).value_or("");
  EXPECT_NE(log.find(".bak"), std::string::npos) << log;
  EXPECT_NE(log.find("key file " + KeyPath()), std::string::npos) << log;
  EXPECT_NE(log.find("cannot be turned back"), std::string::npos) << log;
  EXPECT_NE(log.find("cannot be protected, so it is not stored"), std::string::npos) << log;
  ExpectNoTraceOf(kSecret, log);
  ExpectNoTraceOf(kOtherSecret, log);
}

}  // namespace
