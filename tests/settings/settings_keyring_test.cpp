// The secret in the settings file, protected with a key kept in a real Secret Service (an
// unlocked gnome-keyring on the test's own session bus).
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <utility>

#include "platform/base/Screen.h"
#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"
#include "settings/Settings.h"
#include "tests/settings/key_schema.h"
#include "tests/settings/keyring_daemon.h"
#include "tests/settings/secret_checks.h"
#include "tests/support/TestFiles.h"

namespace {

// The primary screen the reads keep the main window on.
constexpr ScreenSize kScreen{1280, 1024};

bool KeyInKeyring() {
  GError* error = nullptr;
  gchar* key =
      secret_password_lookup_sync(&kKeySchema, nullptr, &error, "use", "settings-file", nullptr);
  g_clear_error(&error);
  const bool found = key != nullptr;
  secret_password_free(key);
  return found;
}

void ForgetKey() {
  GError* error = nullptr;
  secret_password_clear_sync(&kKeySchema, nullptr, &error, "use", "settings-file", nullptr);
  ASSERT_EQ(error, nullptr) << error->message;
}

// Items of the key schema: each key the program made, and the one an earlier version made.
int KeyItems() {
  GHashTable* attributes = secret_attributes_build(&kKeySchema, "use", "settings-file", nullptr);
  GError* error = nullptr;
  GList* items = secret_service_search_sync(nullptr, &kKeySchema, attributes, SECRET_SEARCH_ALL,
                                            nullptr, &error);
  g_hash_table_unref(attributes);
  g_clear_error(&error);
  const int count = static_cast<int>(g_list_length(items));
  g_list_free_full(items, g_object_unref);
  return count;
}

// A key and a value as the first format stored them: the key under {use} alone, and a value
// that names no key.
constexpr const char* kFirstFormatKey = "AwoRGB8mLTQ7QklQV15lbHN6gYiPlp2kq7K5wMfO1dw=";
constexpr const char* kFirstFormatValue =
    "ventrask-protected:1:ss:ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7pu9VqtAByoYjoleVSABFW+et52921rCd4DE6"
    "33AfH5+8x00luO5rcH3ekMyOIzQk";

void StoreFirstFormatKey() {
  GError* error = nullptr;
  ASSERT_TRUE(secret_password_store_sync(&kKeySchema, SECRET_COLLECTION_DEFAULT,
                                         "Ventrask settings key", kFirstFormatKey, nullptr, &error,
                                         "use", "settings-file", nullptr))
      << error->message;
}

class SecretServiceStore : public testing::Test {
 protected:
  void SetUp() override { ForgetKey(); }

  TempFolder data;
  TempFolder files;
  const std::string path = files / "ventrask.json";
  ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
};

TEST_F(SecretServiceStore, RoundTripLeavesNoTraceOfTheSecret) {
  Settings s = WithSecret(kSecret);
  ASSERT_EQ(s.Write(path), 0);
  const std::string text = ReadFile(path).value_or("");
  EXPECT_EQ(StoredPassword(text).rfind("ventrask-protected:2:ss:", 0), 0u) << text;
  ExpectNoTraceOf(kSecret, text);
  EXPECT_TRUE(KeyInKeyring());
  EXPECT_FALSE(Exists(data.path() + "/ventrask/key")) << "no key file beside the keyring";

  Settings back;
  ASSERT_EQ(back.Read(path, kScreen), 0);
  EXPECT_EQ(back.Totp.Password, kSecret);

  // The next write uses the key that is there, so the earlier value still opens.
  ASSERT_EQ(back.Write(path), 0);
  EXPECT_EQ(Unprotect(StoredPassword(text)).secret, kSecret);
}

TEST_F(SecretServiceStore, ValueWhoseKeyIsGoneIsKeptUntilANewSecretIsSet) {
  Settings s = WithSecret(kSecret);
  ASSERT_EQ(s.Write(path), 0);
  const std::string stored = StoredPassword(ReadFile(path).value_or(""));
  ForgetKey();

  Settings later;
  EXPECT_EQ(later.Read(path, kScreen), 0);
  EXPECT_EQ(later.Totp.Password, "");
  EXPECT_FALSE(KeyInKeyring()) << "reading must not make a new key";
  const UnprotectResult result = Unprotect(stored);
  EXPECT_EQ(result.status, UnprotectStatus::Unavailable);
  EXPECT_EQ(result.store, "Secret Service");

  ASSERT_EQ(later.Write(path), 0);
  EXPECT_EQ(StoredPassword(ReadFile(path).value_or("")), stored);

  later.Totp.Password = "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP";
  ASSERT_EQ(later.Write(path), 0);
  const std::string text = ReadFile(path).value_or("");
  EXPECT_NE(StoredPassword(text), stored);
  EXPECT_TRUE(KeyInKeyring());
  Settings back;
  ASSERT_EQ(back.Read(path, kScreen), 0);
  EXPECT_EQ(back.Totp.Password, "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
}

// Each new key is an item of its own, named by the values sealed with it; the key of the first
// format stays and still opens its values.
TEST_F(SecretServiceStore, FirstFormatValueOpensBesideKeysWithIds) {
  StoreFirstFormatKey();
  const UnprotectResult old = Unprotect(kFirstFormatValue);
  EXPECT_EQ(old.status, UnprotectStatus::Unprotected) << old.reason;
  EXPECT_EQ(old.secret, kSecret);

  Settings s = WithSecret(kSecret);
  ASSERT_EQ(s.Write(path), 0);
  const std::string stored = StoredPassword(ReadFile(path).value_or(""));
  ASSERT_EQ(stored.rfind("ventrask-protected:2:ss:", 0), 0u) << stored;
  EXPECT_EQ(KeyItems(), 2) << "a key with an id beside the first format's";
  // The next seal takes the key that is there rather than making another.
  Settings again = WithSecret("JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
  ASSERT_EQ(again.Write(path), 0);
  const std::string next = StoredPassword(ReadFile(path).value_or(""));
  EXPECT_EQ(next.substr(0, 57), stored.substr(0, 57)) << "the same key id";
  EXPECT_EQ(KeyItems(), 2);

  for (const auto& [value, secret] :
       {std::pair{std::string(kFirstFormatValue), kSecret}, std::pair{stored, kSecret},
        std::pair{next, std::string("JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP")}}) {
    SCOPED_TRACE(value);
    const UnprotectResult opened = Unprotect(value);
    EXPECT_EQ(opened.status, UnprotectStatus::Unprotected) << opened.reason;
    EXPECT_EQ(opened.secret, secret);
  }
  // A value naming a key that is not there is kept, never opened with another key.
  std::string elsewhere = stored;
  elsewhere[30] = elsewhere[30] == 'a' ? 'b' : 'a';
  const UnprotectResult missing = Unprotect(elsewhere);
  EXPECT_EQ(missing.status, UnprotectStatus::Unavailable);
  EXPECT_FALSE(missing.locked);
}

// A value sealed with the key file is still read with the key file when a Secret Service has
// appeared since.
TEST_F(SecretServiceStore, EachValueIsOpenedWithTheStoreThatSealedIt) {
  const std::string sealed = [] {
    const ScopedKeyStoresForTesting keyFileOnly({&KeyFileStore()});
    return Protect(kSecret);
  }();
  ASSERT_EQ(sealed.rfind("ventrask-protected:1:kf:", 0), 0u);
  const UnprotectResult back = Unprotect(sealed);
  EXPECT_EQ(back.status, UnprotectStatus::Unprotected) << back.reason;
  EXPECT_EQ(back.secret, kSecret);
  EXPECT_FALSE(KeyInKeyring());
}

}  // namespace

// The keyring daemon of the test's bus, stopped (SIGSTOP) while the guard lives: the bus still
// answers for it, the daemon itself says nothing, as a keyring that hangs.
class StoppedKeyring {
 public:
  StoppedKeyring() {
    GVariant* answer = keyring_daemon::AskBus(
        "GetConnectionUnixProcessID", g_variant_new("(s)", "org.freedesktop.secrets"), "(u)");
    if (answer == nullptr) return;
    guint32 pid = 0;
    g_variant_get(answer, "(u)", &pid);
    g_variant_unref(answer);
    if (pid != 0 && kill(static_cast<pid_t>(pid), SIGSTOP) == 0) pid_ = static_cast<pid_t>(pid);
  }
  ~StoppedKeyring() { Resume(); }
  StoppedKeyring(const StoppedKeyring&) = delete;
  StoppedKeyring& operator=(const StoppedKeyring&) = delete;
  bool Stopped() const { return pid_ != 0; }
  void Resume() {
    if (pid_ != 0) kill(std::exchange(pid_, 0), SIGCONT);
  }

 private:
  pid_t pid_ = 0;
};

// A keyring that has stopped answering gives no key and no new one, and the stored value stays
// in the file as it was, to open again once the keyring answers.
TEST_F(SecretServiceStore, AKeyringThatDoesNotAnswerKeepsTheStoredSecret) {
  Settings s = WithSecret(kSecret);
  ASSERT_EQ(s.Write(path), 0);
  const std::string stored = StoredPassword(ReadFile(path).value_or(""));
  ASSERT_NE(stored.find(":ss:"), std::string::npos) << "sealed with the key file instead";

  StoppedKeyring stopped;
  ASSERT_TRUE(stopped.Stopped());
  const auto start = std::chrono::steady_clock::now();
  const UnprotectResult result = Unprotect(stored);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // For the record only (the bound itself is measured, not asserted).
  RecordProperty("unprotect_ms", static_cast<int>(took.count()));
  EXPECT_EQ(result.status, UnprotectStatus::Unavailable);
  EXPECT_FALSE(result.locked) << "a silent keyring is no locked one: no unlock prompt follows";
  EXPECT_NE(result.reason.find("no answer in time"), std::string::npos) << result.reason;

  Settings later;
  EXPECT_EQ(later.Read(path, kScreen), 0);
  EXPECT_EQ(later.Totp.Password, "");
  ASSERT_EQ(later.Write(path), 0);
  EXPECT_EQ(StoredPassword(ReadFile(path).value_or("")), stored);

  stopped.Resume();
  Settings back;
  ASSERT_EQ(back.Read(path, kScreen), 0);
  EXPECT_EQ(back.Totp.Password, kSecret);
}
