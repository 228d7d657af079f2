// The look at the session bus before the program connects to it: which sockets an address names,
// and which buses count as answering.
#include "platform/desktop/SessionBus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QString>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/desktop/Desktop.h"
#include "tests/support/TestFiles.h"

namespace {

// The second argument stands in for the runtime folder, which is how unix:runtime=yes becomes
// /run/user/7/bus. Escapes are decoded after the address is split, so %2c yields a comma inside
// the path instead of ending it.
TEST(ParseBusAddress, UnixSocketsInTheOrderAClientTriesThem) {
  struct Row {
    const char* name;
    const char* address;
    std::vector<BusSocket> sockets;
    // One entry that cannot be looked at makes the whole address not probeable, yet the sockets
    // named before it are still listed, as in tcp_after_unix.
    bool probeable;
  } rows[] = {
      {"path", "unix:path=/run/user/1000/bus", {{false, "/run/user/1000/bus"}}, true},
      {"abstract_with_guid",
       "unix:abstract=/tmp/dbus-Xy,guid=0123456789abcdef0123456789abcdef",
       {{true, "/tmp/dbus-Xy"}},
       true},
      {"escaped", "unix:path=/tmp/a%20b%2cc", {{false, "/tmp/a b,c"}}, true},
      {"broken_escape_kept", "unix:path=/tmp/a%2", {{false, "/tmp/a%2"}}, true},
      {"runtime", "unix:runtime=yes", {{false, "/run/user/7/bus"}}, true},
      {"list",
       "unix:path=/missing;unix:abstract=second",
       {{false, "/missing"}, {true, "second"}},
       true},
      {"tcp_is_not_looked_at", "tcp:host=localhost,port=1234", {}, false},
      {"tcp_after_unix", "unix:path=/a;tcp:host=x,port=1", {{false, "/a"}}, false},
      {"listening_address_only", "unix:tmpdir=/tmp", {}, false},
      {"empty_entries", ";;unix:path=/a;", {{false, "/a"}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const BusAddress parsed = ParseBusAddress(row.address, "/run/user/7");
    EXPECT_EQ(parsed.sockets, row.sockets);
    EXPECT_EQ(parsed.probeable, row.probeable);
  }
}

// A socket that accepts connections (the kernel queues them) and never says a word, as a stopped
// bus daemon does.
class MuteSocket {
 public:
  /// At `name` in the abstract namespace, or at the path `name` when `abstract` is false.
  explicit MuteSocket(const std::string& name, bool abstract = true) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address),
                  static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() +
                                         (abstract ? 0 : 1))) == 0 &&
             listen(fd_, 4) == 0;
  }
  ~MuteSocket() { close(fd_); }
  MuteSocket(const MuteSocket&) = delete;
  MuteSocket& operator=(const MuteSocket&) = delete;
  bool bound() const { return bound_; }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

TEST(CheckSessionBus, OnlyABusThatAnswersIsUsable) {
  const char* runner = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_NE(runner, nullptr) << "the test runner gives every test a session bus";
  // Copied because the rows below change this variable, after which the pointer from getenv may no
  // longer be valid.
  const std::string realBus = runner;
  TempFolder folder;
  // Abstract names are not tied to a folder, so the process id keeps test runs side by side from
  // claiming the same one.
  const std::string mute = "ventrask-test-mute-" + std::to_string(getpid());
  const MuteSocket silent(mute);
  ASSERT_TRUE(silent.bound());

  // A socket that is missing is passed over for the next entry, but one that accepts and stays
  // silent settles the result, even with the real bus listed after it. A tcp address counts as
  // usable without a look, and having no address and no runtime bus is not usable but gives no
  // reason.
  struct Row {
    const char* name;
    std::optional<std::string> address;
    std::optional<std::string> runtime;
    bool usable;
    const char* why;  // a part of the reason; "" for none
  } rows[] = {
      {"the_runners_bus", realBus, std::nullopt, true, ""},
      {"a_missing_socket_then_the_bus", "unix:path=" + folder / "missing;" + realBus, std::nullopt,
       true, ""},
      {"mute_socket", "unix:abstract=" + mute, std::nullopt, false, "does not answer"},
      {"mute_socket_before_the_bus", "unix:abstract=" + mute + ";" + realBus, std::nullopt, false,
       "does not answer"},
      {"nothing_listens", "unix:path=" + folder / "missing", std::nullopt, false,
       "no session bus listens"},
      {"another_transport", std::string("tcp:host=127.0.0.1,port=9"), std::nullopt, true, ""},
      {"no_address_no_runtime_bus", std::nullopt, folder.path(), false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", row.address);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", row.runtime);
    const SessionBusCheck check = CheckSessionBus(std::chrono::milliseconds(300));
    EXPECT_EQ(check.usable, row.usable);
    // Every string contains the empty one, so a row that expects no reason needs a comparison for
    // equality; a search would pass whatever was said.
    if (row.why[0] == '\0') {
      EXPECT_EQ(check.why, "");
    } else {
      EXPECT_NE(check.why.find(row.why), std::string::npos) << check.why;
    }
  }
}

// A bus that does not answer is replaced by an address that fails at once, so that nothing in the
// process waits on it later; a bus that answers is left as it is.
TEST(UseSessionBusOnlyIfItAnswers, ASilentBusIsTakenOutOfTheEnvironment) {
  const std::string mute = "ventrask-test-mute2-" + std::to_string(getpid());
  const MuteSocket silent(mute);
  ASSERT_TRUE(silent.bound());
  // Read before the guard below puts the silent socket in its place, so the first check runs
  // against the runner's own bus.
  const std::string realBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  {
    const SessionBusCheck check = UseSessionBusOnlyIfItAnswers();
    EXPECT_TRUE(check.usable);
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), realBus);
  }
  const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:abstract=" + mute);
  testing::internal::CaptureStderr();
  const SessionBusCheck check = UseSessionBusOnlyIfItAnswers();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(check.usable);
  EXPECT_NE(said.find("running without it"), std::string::npos) << said;
  // Read again because the call under test rewrites the variable. /dev/null is not a folder, so
  // connecting to a path beneath it fails at once instead of waiting.
  const std::string now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_NE(now.find("unix:path=/dev/null/"), std::string::npos) << now;
  // The silent socket is still listening here, so this looks at the replacement address and
  // confirms that it too counts as unusable.
  EXPECT_FALSE(CheckSessionBus(std::chrono::milliseconds(300)).usable);
}

// The replacement is this process's own: a program started from here (the browser, through the
// desktop's opener) gets the address the user had, or none when the user had none, and the
// process itself keeps the address that fails at once.
TEST(UseSessionBusOnlyIfItAnswers, ProgramsStartedFromHereGetTheUsersAddress) {
  TempFolder folder;
  const std::string mute = "ventrask-test-mute3-" + std::to_string(getpid());
  const MuteSocket silent(mute);
  ASSERT_TRUE(silent.bound());
  std::filesystem::create_directory(folder / "runtime");
  const MuteSocket silentRuntimeBus(folder / "runtime/bus", false);
  ASSERT_TRUE(silentRuntimeBus.bound());
  // The desktop's opener, which writes down the bus address it was started with.
  std::filesystem::create_directory(folder / "bin");
  const std::string seen = folder / "seen";
  WriteFile(folder / "bin/xdg-open",
            "#!/bin/sh\nprintf '%s' \"${DBUS_SESSION_BUS_ADDRESS-unset}\" > '" + seen +
                ".part'\nmv '" + seen + ".part' '" + seen + "'\n");
  ASSERT_EQ(chmod((folder / "bin/xdg-open").c_str(), 0755), 0);
  const ScopedEnv path("PATH", folder / "bin" + ":" + std::getenv("PATH"));

  struct Row {
    const char* name;
    std::optional<std::string> address;
    std::string childSees;
  } rows[] = {
      {"a_silent_bus_named", "unix:abstract=" + mute, "unix:abstract=" + mute},
      {"none_named_and_the_runtime_bus_silent", std::nullopt, "unset"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", row.address);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", folder / "runtime");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(UseSessionBusOnlyIfItAnswers().usable);
    testing::internal::GetCapturedStderr();
    ASSERT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/dev/null/no-session-bus");

    std::filesystem::remove(seen);
    OpenUrl(QStringLiteral("https://example.org/"));
    const QDeadlineTimer bound(10000);
    while (!Exists(seen) && !bound.hasExpired()) QTest::qWait(10);
    EXPECT_EQ(ReadFile(seen).value_or("(the opener did not run)"), row.childSees);
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/dev/null/no-session-bus");
  }
}

}  // namespace
