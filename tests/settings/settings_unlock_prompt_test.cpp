// The unlock against the real gnome-keyring of this system, whose prompt (gcr-prompter) shows on
// the test's X server. The daemon aborts when a prompt is dismissed through the Secret Service
// (an assertion in gkd-secret-unlock.c), so the program never cancels an unlock: when the main
// window goes with the prompt up, the prompt stays until the user or the keyring ends it, and the
// keyring daemon stays with it. The second case shows the abort; should it start to fail, the
// daemon has been fixed, and the unlock may be cancelled when the window closes.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "settings/SecretUnlock.h"
#include "settings/Settings.h"
#include "tests/settings/keyring_daemon.h"
#include "tests/settings/secret_checks.h"
#include "tests/support/TestFiles.h"

namespace {

// Runs the thread's GLib main context until `done` or 20 s.
template <class F>
bool RunEventsUntil(F done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A window of the keyring's unlock prompt is on the screen.
bool PromptShown() {
  FILE* found = popen("xdotool search --onlyvisible --name 'Unlock' 2>/dev/null", "r");
  if (found == nullptr) return false;
  char line[64];
  const bool any = std::fgets(line, sizeof line, found) != nullptr;
  pclose(found);
  return any;
}

// Running, not ended (a daemon's parent is gone, so its end may leave a zombie for a while).
bool Alive(pid_t pid) {
  const std::optional<std::string> stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return false;
  const size_t close = stat->rfind(')');
  return close != std::string::npos && close + 2 < stat->size() && (*stat)[close + 2] != 'Z';
}

pid_t DaemonPid() {
  GVariant* answer = keyring_daemon::AskBus("GetConnectionUnixProcessID",
                                            g_variant_new("(s)", "org.freedesktop.secrets"), "(u)");
  if (answer == nullptr) return 0;
  guint32 pid = 0;
  g_variant_get(answer, "(u)", &pid);
  g_variant_unref(answer);
  return static_cast<pid_t>(pid);
}

class RealPrompt : public testing::Test {
 protected:
  void SetUp() override {
    // The bus starts the prompter with its own environment, which has no display yet.
    GVariantBuilder display;
    g_variant_builder_init(&display, G_VARIANT_TYPE("a{ss}"));
    g_variant_builder_add(&display, "{ss}", "DISPLAY", std::getenv("DISPLAY"));
    GVariant* done = keyring_daemon::AskBus("UpdateActivationEnvironment",
                                            g_variant_new("(a{ss})", &display), "()");
    ASSERT_NE(done, nullptr);
    g_variant_unref(done);

    // A secret sealed with a key in the login keyring, which a restart of the daemon locks.
    ASSERT_NO_FATAL_FAILURE(keyring_daemon::Start(true));
    Settings sealed = WithSecret(kSecret);
    ASSERT_EQ(sealed.Write(path), 0);
    ASSERT_NO_FATAL_FAILURE(keyring_daemon::Restart(false));
    ASSERT_EQ(record.Read(path), 0);
    ASSERT_TRUE(record.KeptSecretIsLocked());
    daemon = DaemonPid();
    ASSERT_NE(daemon, 0);
    // The prompt of an earlier case goes with its daemon.
    ASSERT_TRUE(RunEventsUntil([] { return !PromptShown(); }));
  }

  void TearDown() override {
    if (keyring_daemon::ServiceOwned()) keyring_daemon::Stop();
  }

  TempFolder data;
  TempFolder files;
  ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
  const std::string path = files / "ventrask.json";
  Settings record;
  pid_t daemon = 0;
};

TEST_F(RealPrompt, TheOwnersEndLeavesThePromptAndTheDaemon) {
  auto owner = std::make_unique<SecretUnlock>();
  bool reported = false;
  ASSERT_TRUE(owner->Start(record, [&](bool) { reported = true; }));
  ASSERT_TRUE(RunEventsUntil(PromptShown)) << "no unlock prompt on the screen";
  owner.reset();
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // A call answered after everything sent before it: a dismissal would have been handled.
  EXPECT_EQ(DaemonPid(), daemon);
  EXPECT_TRUE(Alive(daemon));
  EXPECT_TRUE(PromptShown());
  EXPECT_FALSE(reported);
  EXPECT_EQ(record.Totp.Password, "");
}

TEST_F(RealPrompt, TheDaemonAbortsWhenItsPromptIsDismissed) {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  ASSERT_NE(service, nullptr) << error->message;
  SecretCollection* login = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  ASSERT_NE(login, nullptr) << (error != nullptr ? error->message : "no default keyring");
  GCancellable* cancellable = g_cancellable_new();
  GList objects{login, nullptr, nullptr};
  secret_service_unlock(service, &objects, cancellable, nullptr, nullptr);
  ASSERT_TRUE(RunEventsUntil(PromptShown)) << "no unlock prompt on the screen";

  g_cancellable_cancel(cancellable);  // libsecret asks the prompt to be dismissed
  EXPECT_TRUE(RunEventsUntil([&] { return !Alive(daemon) && !keyring_daemon::ServiceOwned(); }))
      << "gnome-keyring survives the dismissal of its prompt now: the unlock may be cancelled "
         "when the main window goes";
  g_object_unref(cancellable);
  g_object_unref(login);
  g_object_unref(service);
}

}  // namespace
