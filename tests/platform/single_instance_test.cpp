// The names that keep one program per settings file, and the activation a later start sends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/SingleInstance.h"
#include "tests/support/DesktopChecks.h"
#include "tests/support/TestFiles.h"

namespace {

const QString kAppId = QStringLiteral("org.example.Ventrask");

TEST(InstanceServiceName, OneNamePerFileWhateverItsSpelling) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "a/b");
  std::filesystem::create_directory_symlink(folder / "a", folder / "link");
  // Links to a settings file that the first close will write: absolute, relative, in a chain.
  std::filesystem::create_symlink(folder / "a/b/ventrask.json", folder / "absolute.json");
  std::filesystem::create_symlink("a/b/ventrask.json", folder / "relative.json");
  std::filesystem::create_symlink("relative.json", folder / "chain.json");
  std::filesystem::create_symlink("../a/b/ventrask.json", folder / "a/up.json");
  const QString name = InstanceServiceName(kAppId, folder / "a/b/ventrask.json");
  // A bus name: dot-separated elements of letters, digits, '_' and '-', none starting with a
  // digit, at most 255 characters.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^org\\.example\\.Ventrask\\.i[0-9a-f]{16}$"))
                  .match(name)
                  .hasMatch())
      << name.toStdString();

  struct Row {
    const char* name;
    std::string path;
    bool same;
  } rows[] = {
      {"same_path", folder / "a/b/ventrask.json", true},
      {"dot_dot", folder / "a/b/../b/ventrask.json", true},
      {"through_a_link", folder / "link/b/ventrask.json", true},
      {"link_to_the_missing_file", folder / "absolute.json", true},
      {"relative_link_to_the_missing_file", folder / "relative.json", true},
      {"chain_of_links", folder / "chain.json", true},
      {"link_with_dot_dot_through_a_link", folder / "link/up.json", true},
      {"another_folder", folder / "a/ventrask.json", false},
      {"another_name", folder / "a/b/ventrask2.json", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(InstanceServiceName(kAppId, row.path) == name, row.same);
  }
}

// The lock file goes into the runtime folder only when the XDG rules allow it there: owned by
// this user, mode 0700; otherwise none is used, and the reason is given.
TEST(InstanceLockFile, OnlyInARuntimeFolderOfThisUserWithMode0700) {
  TempFolder folder;
  const std::string settings = "/opt/app/ventrask.json";
  const std::string digest =
      InstanceServiceName(kAppId, settings).section('.', -1).mid(1).toStdString();
  const auto makeFolder = [&](const char* name, mode_t mode) {
    const std::string path = folder / name;
    std::filesystem::create_directory(path);
    chmod(path.c_str(), mode);
    return path;
  };
  const std::string good = makeFolder("good", 0700);
  const std::string open = makeFolder("open", 0755);
  const std::string shared = makeFolder("shared", 01777);
  const std::string other = makeFolder("other", 0700);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(other.c_str(), 65534, 65534), 0);
  }
  WriteFile(folder / "file", "");

  struct Row {
    const char* name;
    std::optional<std::string> runtime;
    std::string lockFile;  // empty: none
    std::string why;       // a part of the reason
  } rows[] = {
      {"usable", good, good + "/ventrask-" + digest + ".lock", ""},
      {"unset", std::nullopt, "", ""},
      {"missing_folder", folder / "missing", "", "cannot be used"},
      {"a_file", folder / "file", "", "is not a folder"},
      {"readable_by_others", open, "", "has mode 0755, not 0700"},
      {"shared_folder", shared, "", "has mode 1777, not 0700"},
      {"relative", std::string("run/user"), "", "is not an absolute path"},
      {"another_users", root ? other : good, root ? "" : good + "/ventrask-" + digest + ".lock",
       root ? "is not owned by this user" : ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", row.runtime);
    std::string why;
    EXPECT_EQ(InstanceLockFile(settings, &why), row.lockFile);
    if (row.why.empty()) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(row.why), std::string::npos) << why;
      EXPECT_NE(why.find("XDG_RUNTIME_DIR"), std::string::npos) << why;
    }
  }
}

// Without the bus, the socket name and the lock file keep a second claim for the same file out,
// whatever the runtime folder is like, and nothing is left in the user's folders.
class SingleInstanceWithoutBus : public ::testing::Test {
 protected:
  TempFolder folder;
  const std::string settings = folder / "settings/ventrask.json";
  void SetUp() override { std::filesystem::create_directory(folder / "settings"); }
};

TEST_F(SingleInstanceWithoutBus, OneClaimPerFileAndNothingLeftBehind) {
  std::filesystem::create_directory(folder / "runtime");
  chmod((folder / "runtime").c_str(), 0700);
  WriteFile(folder / "runtime-file", "");
  struct Row {
    const char* name;
    std::optional<std::string> runtime;
    bool lockFile;  // a lock file is also used
  } rows[] = {
      {"runtime_folder", folder / "runtime", true},
      {"no_runtime_folder", std::nullopt, false},
      {"runtime_folder_missing", folder / "missing", false},
      {"runtime_folder_a_file", folder / "runtime-file", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", row.runtime);
    {
      SingleInstance first(kAppId, settings, false);
      ASSERT_TRUE(first.Claim());
      EXPECT_EQ(first.Note().empty(), row.runtime.has_value() == row.lockFile) << first.Note();
      SingleInstance second(kAppId, settings, false);
      testing::internal::CaptureStderr();
      EXPECT_FALSE(second.Claim());
      EXPECT_NE(testing::internal::GetCapturedStderr().find("already running"), std::string::npos);
      SingleInstance otherFile(kAppId, folder / "settings/other.json", false);
      EXPECT_TRUE(otherFile.Claim());
    }
    SingleInstance afterTheEnd(kAppId, settings, false);
    EXPECT_TRUE(afterTheEnd.Claim()) << "the claim goes with the program";
    EXPECT_TRUE(std::filesystem::is_empty(folder / "settings")) << "nothing beside the settings";
  }
}

// A link in the lock file's place is not followed: no file appears where it points.
TEST_F(SingleInstanceWithoutBus, LinkAtTheLockFileIsNotFollowed) {
  std::filesystem::create_directory(folder / "runtime");
  chmod((folder / "runtime").c_str(), 0700);
  const ScopedEnv runtime("XDG_RUNTIME_DIR", folder / "runtime");
  const std::string lockFile = InstanceLockFile(settings);
  std::filesystem::create_symlink(folder / "planted", lockFile);
  SingleInstance instance(kAppId, settings, false);
  EXPECT_TRUE(instance.Claim()) << "the socket name still keeps others out";
  EXPECT_FALSE(Exists(folder / "planted"));
  EXPECT_NE(instance.Note().find("cannot be opened"), std::string::npos) << instance.Note();
  SingleInstance second(kAppId, settings, false);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(second.Claim());
  testing::internal::GetCapturedStderr();
}

// A lock file of another user's at the lock file's name (the runtime folder is this user's, but
// root or a process of the user's that ran as another could leave one) is not ours: it neither
// keeps the program out while its owner holds it, nor is it taken and locked.
TEST_F(SingleInstanceWithoutBus, AnotherUsersLockFileIsNotTakenForOurs) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make another user's file";
  std::filesystem::create_directory(folder / "runtime");
  chmod((folder / "runtime").c_str(), 0700);
  const ScopedEnv runtime("XDG_RUNTIME_DIR", folder / "runtime");
  const std::string lockFile = InstanceLockFile(settings);
  WriteFile(lockFile, "");
  ASSERT_EQ(chown(lockFile.c_str(), 65534, 65534), 0);
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held by its owner" : "not held");
    const int theirs = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(theirs, 0);
    if (held) ASSERT_EQ(flock(theirs, LOCK_EX | LOCK_NB), 0);
    {
      SingleInstance instance(kAppId, settings, false);
      EXPECT_TRUE(instance.Claim()) << "the socket name keeps others out";
      EXPECT_NE(instance.Note().find("is not a file of this user"), std::string::npos)
          << instance.Note();
      if (!held) {
        EXPECT_EQ(flock(theirs, LOCK_EX | LOCK_NB), 0) << "the program locked another's file";
      }
    }
    close(theirs);
  }
}

// Any local user can bind any abstract name; another user's socket there is not taken for this
// user's running program.
TEST_F(SingleInstanceWithoutBus, AnotherUsersSocketNameDoesNotKeepTheProgramOut) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const std::string name = InstanceSocketName(settings);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte = 0;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        setuid(65534) == 0 &&
        bind(fd, reinterpret_cast<sockaddr*>(&address),
             static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())) == 0 &&
        listen(fd, 4) == 0;
    byte = bound ? 1 : 0;
    (void)!write(ready[1], &byte, 1);
    (void)!read(done[0], &byte, 1);
    _exit(0);
  }
  char bound = 0;
  ASSERT_EQ(read(ready[0], &bound, 1), 1);
  {
    SingleInstance instance(kAppId, settings, false);
    EXPECT_TRUE(bound);
    EXPECT_TRUE(instance.Claim());
    EXPECT_NE(instance.Note().find("taken by user 65534"), std::string::npos) << instance.Note();
  }
  ASSERT_EQ(write(done[1], &bound, 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

// Runs `body` in a child process while this one's event loop answers; the child's exit status,
// or -1 when it did not end within 10 s.
int RunBeside(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 10000);
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `ventrask --copy` beside the running program: the request reaches the copy handler, the answer
// decides the requester's status, and a request from another user is refused unheard.
TEST_F(SingleInstanceWithoutBus, CopyRequestIsHeardFromThisUserOnly) {
  const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  SingleInstance running(kAppId, settings, false);
  ASSERT_TRUE(running.Claim());
  int copies = 0;
  std::string why;
  running.SetCopyHandler([&] {
    ++copies;
    return why;
  });
  const auto request = [this] {
    SingleInstance requester(kAppId, settings, false);
    requester.AskToCopyInstead();
    return requester.Claim() ? 9 : requester.RequestStatus();
  };
  EXPECT_EQ(RunBeside(request), 0);
  EXPECT_EQ(copies, 1);
  why = "No password set - open settings!";
  EXPECT_EQ(RunBeside(request), 1);
  EXPECT_EQ(copies, 2);

  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::string name = InstanceSocketName(settings);
  // Another user sends the request itself: it is not answered, and nothing is copied.
  const int answered = RunBeside([&name] {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const timeval bound{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    if (setuid(65534) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&address),
                  static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())) != 0 ||
        send(fd, "copy\n", 5, MSG_NOSIGNAL) != 5) {
      return 100;
    }
    char answer[64];
    const ssize_t got = recv(fd, answer, sizeof answer, 0);
    // Closed unread: the end comes as a reset.
    if (got < 0) return errno == ECONNRESET ? 0 : 101;
    return static_cast<int>(got);
  });
  EXPECT_EQ(answered, 0) << "100: no request sent, 101: no end within 5 s, else bytes answered";
  EXPECT_EQ(copies, 2);
}

TEST(SingleInstance, TheFirstHoldsTheNameAndAnswersActivateUntilItEnds) {
  TempFolder folder;
  const std::string settings = folder / "ventrask.json";
  const QString service = InstanceServiceName(kAppId, settings);
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(bus.isConnected()) << "the test runner gives every test a session bus";
  int activations = 0;
  {
    SingleInstance instance(kAppId, settings);
    ASSERT_TRUE(instance.Claim());
    instance.SetActivateHandler([&activations] { ++activations; });
    // The name is taken on the event loop's first turn, once the window would be up.
    QDeadlineTimer taken(5000);
    while (!bus.interface()->isServiceRegistered(service) && !taken.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(bus.interface()->isServiceRegistered(service));

    // What a later start sends, from a connection of its own; answered on this thread's loop.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
    QDBusMessage call = QDBusMessage::createMethodCall(service, instance.ObjectPath(),
                                                       "org.freedesktop.Application", "Activate");
    call << QVariantMap{};
    ASSERT_TRUE(other.send(call));
    QDeadlineTimer deadline(5000);
    while (activations == 0 && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(activations, 1);
    QDBusConnection::disconnectFromBus("other");
  }
  EXPECT_FALSE(bus.interface()->isServiceRegistered(service)) << "the name goes with the program";
}

// A running program (it holds the socket name) whose bus name answers nothing useful is not said
// to have shown its window.
// The copy over the session bus (where the socket name cannot be used): ActivateAction("copy")
// runs the copy handler and answers an error with the reason when there is no code.
TEST(SingleInstance, CopyActionOverTheBusAnswersWithTheReason) {
  TempFolder folder;
  const std::string settings = folder / "ventrask.json";
  const QString service = InstanceServiceName(kAppId, settings);
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(bus.isConnected());
  SingleInstance instance(kAppId, settings);
  ASSERT_TRUE(instance.Claim());
  int copies = 0;
  std::string why;
  instance.SetCopyHandler([&] {
    ++copies;
    return why;
  });
  ASSERT_TRUE(WaitUntil([&] { return bus.interface()->isServiceRegistered(service).value(); }));
  QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
  const auto ask = [&](const QString& action) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, instance.ObjectPath(), "org.freedesktop.Application", "ActivateAction");
    call << action << QVariantList() << QVariantMap();
    QDBusPendingCall pending = other.asyncCall(call, 5000);
    EXPECT_TRUE(WaitUntil([&] { return pending.isFinished(); }, 10000));
    return pending.reply();
  };
  EXPECT_EQ(ask("copy").type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(copies, 1);
  why = "No password set - open settings!";
  const QDBusMessage failed = ask("copy");
  EXPECT_EQ(failed.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(failed.errorMessage(), "No password set - open settings!");
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(ask("quit").errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
  EXPECT_EQ(copies, 2);
  QDBusConnection::disconnectFromBus("other");
}

TEST(SingleInstance, AnOwnerThatDoesNotAnswerIsNotSaidToHaveComeForward) {
  TempFolder folder;
  const std::string settings = folder / "ventrask.json";
  SingleInstance running(kAppId, settings, false);
  ASSERT_TRUE(running.Claim());
  QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "squatter");
  ASSERT_TRUE(other.registerService(InstanceServiceName(kAppId, settings)));
  {
    SingleInstance instance(kAppId, settings);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(instance.Claim());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("brought to the front"), std::string::npos) << said;
    EXPECT_NE(said.find("did not answer"), std::string::npos) << said;
  }
  QDBusConnection::disconnectFromBus("squatter");
}

}  // namespace
