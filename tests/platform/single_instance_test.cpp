// The names that keep one program per settings file, and the activation a later start sends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/desktop/SingleInstance.h"
#include "tests/support/TestFiles.h"

namespace {

const QString kAppId = QStringLiteral("org.example.Ventrask");

TEST(InstanceServiceName, OneNamePerFileWhateverItsSpelling) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "a/b");
  std::filesystem::create_directory_symlink(folder / "a", folder / "link");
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
      {"another_folder", folder / "a/ventrask.json", false},
      {"another_name", folder / "a/b/ventrask2.json", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(InstanceServiceName(kAppId, row.path) == name, row.same);
  }
}

TEST(InstanceLockFile, InTheRuntimeFolderElseBesideTheSettings) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::optional<std::string> saved =
      runtime ? std::optional<std::string>(runtime) : std::nullopt;
  const std::string digest =
      InstanceServiceName(kAppId, "/opt/app/ventrask.json").section('.', -1).mid(1).toStdString();

  setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  EXPECT_EQ(InstanceLockFile("/opt/app/ventrask.json"),
            "/run/user/1000/ventrask-" + digest + ".lock");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(InstanceLockFile("/opt/app/ventrask.json"), "/opt/app/ventrask.json.lock");
  if (saved) setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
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

}  // namespace
