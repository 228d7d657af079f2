// The test's own gnome-keyring, stopped and started again as a user's session would see it
// after a restart of the daemon. Only the daemon on the test's private session bus is touched.
#pragma once

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace keyring_daemon {

// The password isolated.sh made the test's login keyring with.
inline constexpr const char* kPassword = "ventrask-test";

inline GVariant* AskBus(const char* method, GVariant* arguments, const char* reply) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return nullptr;
  GVariant* answer = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
      arguments, G_VARIANT_TYPE(reply), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
  g_object_unref(bus);
  return answer;
}

inline bool ServiceOwned() {
  GVariant* answer = AskBus("NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), "(b)");
  gboolean owned = FALSE;
  if (answer != nullptr) {
    g_variant_get(answer, "(b)", &owned);
    g_variant_unref(answer);
  }
  return owned;
}

// Polls `done` every 50 ms for at most 20 s.
template <class F>
bool WaitFor(F done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Ends the daemon that owns the Secret Service name on the test's bus.
inline void Stop() {
  GVariant* answer =
      AskBus("GetConnectionUnixProcessID", g_variant_new("(s)", "org.freedesktop.secrets"), "(u)");
  ASSERT_NE(answer, nullptr) << "no Secret Service to stop";
  guint32 pid = 0;
  g_variant_get(answer, "(u)", &pid);
  g_variant_unref(answer);
  ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGTERM), 0);
  ASSERT_TRUE(WaitFor([] { return !ServiceOwned(); })) << "the daemon keeps its name";
}

// The environment for a daemon: the caller's, but with the keyrings in the data folder of the
// whole run (isolated.sh's), which lives as long as the daemon does. A test's own
// XDG_DATA_HOME is a folder that goes when the test ends, and a daemon that outlives it would
// keep its keyrings in a folder that is gone for the next test.
class DaemonEnvironment {
 public:
  DaemonEnvironment() {
    const char* scratch = std::getenv("VENTRASK_SCRATCH");
    if (scratch != nullptr && *scratch != '\0') {
      data_ = std::string("XDG_DATA_HOME=") + scratch + "/data";
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (!data_.empty() && std::string_view(*entry).starts_with("XDG_DATA_HOME=")) continue;
      entries_.push_back(*entry);
    }
    if (!data_.empty()) entries_.push_back(data_.data());
    entries_.push_back(nullptr);
  }
  DaemonEnvironment(const DaemonEnvironment&) = delete;
  DaemonEnvironment& operator=(const DaemonEnvironment&) = delete;
  char* const* get() const { return entries_.data(); }

 private:
  std::string data_;
  std::vector<char*> entries_;
};

// Starts a daemon for the test's keyring: with the password its login keyring is unlocked, as
// at a log-in; without, it stays locked, as after a restart of the daemon alone.
inline void Start(bool unlocked) {
  int in[2];
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"gnome-keyring-daemon", "--daemonize", "--components=secrets",
                        unlocked ? "--unlock" : nullptr, nullptr};
  pid_t pid = 0;
  const DaemonEnvironment environment;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv),
                                   environment.get());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  if (unlocked) {
    ASSERT_EQ(write(in[1], kPassword, std::char_traits<char>::length(kPassword)),
              static_cast<ssize_t>(std::char_traits<char>::length(kPassword)));
  }
  close(in[1]);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);  // the daemon itself goes on in the background
  ASSERT_TRUE(WaitFor(ServiceOwned)) << "the daemon does not take the Secret Service name";
}

/// Locks the default collection, as the keyring does after a time or when the user asks.
inline void LockDefaultKeyring() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  ASSERT_NE(service, nullptr) << error->message;
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  ASSERT_NE(collection, nullptr) << (error ? error->message : "no default collection");
  GList objects{collection, nullptr, nullptr};
  GList* locked = nullptr;
  EXPECT_EQ(secret_service_lock_sync(service, &objects, nullptr, &locked, &error), 1)
      << (error ? error->message : "");
  g_list_free_full(locked, g_object_unref);
  EXPECT_TRUE(secret_collection_get_locked(collection));
  g_object_unref(collection);
  g_object_unref(service);
}

inline void Restart(bool unlocked) {
  Stop();
  Start(unlocked);
}

}  // namespace keyring_daemon
