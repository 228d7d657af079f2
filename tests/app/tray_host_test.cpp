// The watch for a tray: a StatusNotifierWatcher with its host on the session bus, here the
// stand-in of tests/support, started after the watch and stopped and started again as a panel
// restarts.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/TrayIcon.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int kWaitMs = 10000;

// The stand-in watcher for the life of the object.
class Watcher {
 public:
  explicit Watcher(const std::string& items) {
    const std::string here = __FILE__;
    const std::string script =
        here.substr(0, here.rfind('/')) + "/../support/status_notifier_standin.py";
    process_.start("/usr/bin/python3", {QString::fromStdString(script), "watch", "--items",
                                        QString::fromStdString(items)});
    EXPECT_TRUE(process_.waitForStarted(kWaitMs));
  }
  ~Watcher() {
    process_.terminate();
    process_.waitForFinished(kWaitMs);
  }

 private:
  QProcess process_;
};

TEST(TrayHost, FollowsTheWatcherAndItsHost) {
  TempFolder folder;
  // No look by the clock: only the bus can tell here (the offscreen platform has no X11 tray).
  CTrayHost host(nullptr, 60000, 0);
  EXPECT_FALSE(host.Present());
  QSignalSpy changes(&host, &CTrayHost::changed);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "a panel starting after the program" : "the panel restarted");
    auto watcher = std::make_unique<Watcher>(folder / "items");
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.Present(); }, kWaitMs));
    watcher.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host.Present(); }, kWaitMs));
  }
  ASSERT_EQ(changes.count(), 4);
  EXPECT_TRUE(changes[0][0].toBool());
  EXPECT_FALSE(changes[1][0].toBool());
}

}  // namespace
